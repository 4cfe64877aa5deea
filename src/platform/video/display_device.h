#pragma once
// A display the game draws on: an 800 x 600 back buffer that the game's own
// blitting fills, and the steps that bring it up and present it. Each set-up
// step can fail on its own, so the set-up logic above can fall back step by
// step (full screen at 32 bits, then 16 bits, then window drawing).
//
// The game never changes the desktop's display mode. "Setting a mode" chooses
// the back buffer's pixel format (32 bits: XRGB8888, 16 bits: RGB565);
// "exclusive full screen" is the game window's full-screen state.
//
// Every step reports failure by its result; nothing throws. A step whose
// prerequisite is missing (no device, no mode, no back buffer) fails.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/video/overlay.h"
#include "platform/video/surface.h"

struct SDL_Window;

namespace pimbley::platform {

inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 600;

// The red, green and blue bit masks of a pixel format.
struct PixelMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};

inline PixelMasks MasksOf(PixelFormat format) {
    if (format == PixelFormat::RGB565) return PixelMasks{0xF800u, 0x07E0u, 0x001Fu};
    return PixelMasks{0x00FF0000u, 0x0000FF00u, 0x000000FFu};
}

// The back buffer format of a colour depth; none for depths the game cannot draw at.
inline std::optional<PixelFormat> FormatForDepth(int bitsPerPixel) {
    if (bitsPerPixel == 32) return PixelFormat::XRGB8888;
    if (bitsPerPixel == 16) return PixelFormat::RGB565;
    return std::nullopt;
}

enum class PresentResult {
    kPresented,
    // The surfaces behind the picture were lost (a device reset, a lost render
    // target): nothing was shown; restore the back buffer and the primary.
    kSurfaceLost,
    kFailed,
};

// A point of the 800 x 600 picture. `inside` is false when the window point
// lay outside the picture (on a letterbox bar); x and y are then clamped to
// the nearest picture edge.
struct PicturePoint {
    int x = 0;
    int y = 0;
    bool inside = true;
};

class DisplayDevice {
  public:
    virtual ~DisplayDevice() = default;

    // The device's native window (message boxes belong to it), or null for a
    // device without one.
    virtual SDL_Window* NativeWindow() const { return nullptr; }

    // --- Set-up, in the order the full-screen path runs them ---
    // Creates the device (the video system and the game window, still hidden).
    virtual bool Create() = 0;
    // Chooses the back buffer's format for `width` x `height` at `bitsPerPixel`.
    virtual bool SetMode(int width, int height, int bitsPerPixel) = 0;
    // Takes the game window for the game alone: shows it in the device's window
    // state (full screen on the desktop unless asked otherwise) and hides the
    // system cursor.
    virtual bool SetCooperativeLevel() = 0;
    // Creates the visible target the back buffer is presented on.
    virtual bool CreatePrimary() = 0;
    // Creates the 800 x 600 back buffer in the current mode's format.
    virtual bool CreateBackBuffer() = 0;
    // The back buffer's channel masks; false without a back buffer.
    virtual bool GetPixelFormat(PixelMasks& masks) = 0;

    // Whether `width` x `height` at `bitsPerPixel` could be set, without setting
    // it (window drawing asks this before it switches).
    virtual bool TestMode(int width, int height, int bitsPerPixel) = 0;

    // --- Running ---
    // The back buffer; null before CreateBackBuffer succeeded.
    virtual Surface* BackBuffer() = 0;
    // Shows the back buffer.
    virtual PresentResult Present() = 0;
    // Shows the back buffer where only `rects` of it changed since the last
    // presentation (none: nothing changed). A device shows at least those
    // rectangles, and the whole picture whenever what it showed before may be
    // gone (a new window size, a rebuilt surface, the overlay's end).
    virtual PresentResult PresentChanges(const std::vector<Rect>& rects) {
        (void)rects;
        return Present();
    }
    // The look inside: drawn over the picture each Present shows, never into
    // the back buffer. An empty overlay shows the picture alone. Devices that
    // show nothing on a screen ignore it.
    virtual void SetOverlay(Overlay overlay) { (void)overlay; }
    // Whether the surfaces are lost (the next Present reports it).
    virtual bool IsLost() const = 0;
    // Rebuild what a loss destroyed; the back buffer's pixels are kept.
    virtual bool RestoreBackBuffer() = 0;
    virtual bool RestorePrimary() = 0;
    // Switches between full screen on the desktop and a window; false when the
    // device has no window or the switch failed.
    virtual bool ToggleFullScreen() = 0;
    virtual void ShowSystemCursor(bool show) = 0;
    // Maps a point in window coordinates (as mouse events give them) onto the
    // picture, accounting for scaling and letterbox bars.
    virtual PicturePoint WindowToPicture(int windowX, int windowY) const = 0;

    // --- Ending ---
    // Gives the display back as it was before SetCooperativeLevel: leaves full
    // screen and shows the system cursor. The device stays usable.
    virtual void RestoreMode() = 0;
    // Releases everything; afterwards the device is as newly constructed.
    // Closing releases the mode as well. Closing twice does nothing more.
    virtual void Close() = 0;
};

}  // namespace pimbley::platform
