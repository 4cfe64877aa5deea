#pragma once
// The two SDL display devices of a real run.
//
// AcceleratedDisplay stands for the full-screen path: an SDL window (full
// screen on the desktop unless a window is asked for), a renderer and a
// streaming texture the back buffer is uploaded to each frame, scaled as large
// as the window's real drawable size allows with its aspect kept (or by whole
// multiples only, when asked), letterbox bars around it. SoftwareDisplay stands for window drawing:
// a plain window whose SDL window surface receives the back buffer.
//
// Neither changes the desktop's display mode; SetMode picks the back buffer's
// pixel format. The game window is captioned "Pimbley: Doctor Poppy's clinic".
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "platform/video/display_device.h"
#include "platform/video/picture_scaler.h"
#include "platform/video/surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace pimbley::platform {

inline constexpr const char* kGameWindowCaption = "Pimbley: Doctor Poppy's clinic";

// Where the picture goes in an output of `outputWidth` x `outputHeight` pixels:
// centred, aspect kept; the largest whole multiple of the picture size when
// `integerScale` is set and at least 1x fits, otherwise the largest size that
// fits. Empty for an empty output.
Rect FitPicture(int outputWidth, int outputHeight, bool integerScale,
                int pictureWidth = kPictureWidth, int pictureHeight = kPictureHeight);

// Maps a window point onto the picture shown in `placement` (output pixels).
// The window may measure differently from its output (high-density displays),
// so the point is first scaled from window units to output pixels.
PicturePoint MapWindowToPicture(int windowX, int windowY, int windowWidth, int windowHeight,
                                int outputWidth, int outputHeight, Rect placement,
                                int pictureWidth = kPictureWidth,
                                int pictureHeight = kPictureHeight);

// Owners of the SDL objects; the deleters live in sdl_display.cpp so that this
// header needs no SDL header.
namespace sdl {
struct WindowDeleter {
    void operator()(SDL_Window* window) const;
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const;
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const;
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Without a graphics device, OpenGL would be a software rasteriser that maps
// some 60 MB of LLVM into the game to copy a picture; this steers every later
// renderer and window surface to SDL's own software path instead. Call it
// before a window's first renderer or surface. An explicit SDL_RENDER_DRIVER
// in the environment still wins.
void AvoidSoftwareOpenGl();

// SDL's video subsystem, initialised for the owner's lifetime (SDL counts
// initialisations, so several owners may hold it at once).
class VideoSubsystem {
  public:
    VideoSubsystem() = default;
    ~VideoSubsystem() { Reset(); }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    // Initialises it unless held already; false when SDL cannot.
    bool Acquire();
    void Reset();
    bool Held() const { return held_; }

  private:
    bool held_ = false;
};

// Hides the system cursor while held; shows it again on Reset or destruction.
class HiddenCursor {
  public:
    HiddenCursor() = default;
    ~HiddenCursor() { Reset(); }
    HiddenCursor(const HiddenCursor&) = delete;
    HiddenCursor& operator=(const HiddenCursor&) = delete;
    void Hide();
    void Reset();
    bool Hidden() const { return hidden_; }

  private:
    bool hidden_ = false;
};
}  // namespace sdl

// What SDL_RENDER_TARGETS_RESET / SDL_RENDER_DEVICE_RESET mean to a renderer
// that keeps a texture: the event pump hands event types here.
bool IsRenderResetEvent(std::uint32_t sdlEventType);

class AcceleratedDisplay final : public DisplayDevice {
  public:
    struct Options {
        bool windowed = false;      // a window instead of full screen on the desktop
        bool integerScale = false;  // whole-multiple scaling only, where it fits
    };
    AcceleratedDisplay() : AcceleratedDisplay(Options{}) {}
    explicit AcceleratedDisplay(Options options);
    ~AcceleratedDisplay() override;
    AcceleratedDisplay(const AcceleratedDisplay&) = delete;
    AcceleratedDisplay& operator=(const AcceleratedDisplay&) = delete;

    bool Create() override;
    bool SetMode(int width, int height, int bitsPerPixel) override;
    bool SetCooperativeLevel() override;
    bool CreatePrimary() override;
    bool CreateBackBuffer() override;
    bool GetPixelFormat(PixelMasks& masks) override;
    bool TestMode(int width, int height, int bitsPerPixel) override;

    Surface* BackBuffer() override { return back_.get(); }
    PresentResult Present() override;
    PresentResult PresentChanges(const std::vector<Rect>& rects) override;
    void SetOverlay(Overlay overlay) override { overlay_ = std::move(overlay); }
    bool IsLost() const override { return lost_; }
    bool RestoreBackBuffer() override;
    bool RestorePrimary() override;
    bool ToggleFullScreen() override;
    void ShowSystemCursor(bool show) override;
    PicturePoint WindowToPicture(int windowX, int windowY) const override;

    void RestoreMode() override;
    void Close() override;

    // The renderer lost its targets or its device (the event pump saw one of
    // the reset events): the texture must be rebuilt, the next frame is dropped.
    void ReportRenderReset() { lost_ = true; }
    // The game window, for message boxes and the event pump; null when closed.
    SDL_Window* Window() const { return window_.get(); }
    SDL_Window* NativeWindow() const override { return Window(); }
    // Where the picture was last placed on the output (pixels).
    Rect Placement() const;

  private:
    bool CreateTexture();
    // The pixels the picture may be placed in: the window's real drawable
    // size, within the renderer's output.
    void OutputSize(int& width, int& height) const;

    Options options_;
    sdl::VideoSubsystem video_;
    sdl::HiddenCursor cursor_;
    // Declared in release order's reverse: the texture goes before the
    // renderer, the renderer before the window.
    sdl::WindowPtr window_;
    sdl::RendererPtr renderer_;
    sdl::TexturePtr texture_;
    std::optional<PixelFormat> mode_;
    std::unique_ptr<Surface> back_;
    bool lost_ = false;
    Overlay overlay_;
    std::unique_ptr<Surface> composed_;  // the back buffer with the overlay
    // Whether the texture holds the last frame presented whole, and where it went.
    bool presented_ = false;
    bool showedOverlay_ = false;
    Rect lastPlacement_;

    // Draws the texture at `placement` and shows it.
    PresentResult Show(Rect placement);
};

class SoftwareDisplay final : public DisplayDevice {
  public:
    struct Options {
        bool fullScreen = false;    // window drawing is a normal window unless asked
        bool integerScale = false;  // whole-multiple scaling only, where it fits
    };
    SoftwareDisplay() : SoftwareDisplay(Options{}) {}
    explicit SoftwareDisplay(Options options);
    ~SoftwareDisplay() override;
    SoftwareDisplay(const SoftwareDisplay&) = delete;
    SoftwareDisplay& operator=(const SoftwareDisplay&) = delete;

    bool Create() override;
    bool SetMode(int width, int height, int bitsPerPixel) override;
    bool SetCooperativeLevel() override;
    bool CreatePrimary() override;
    bool CreateBackBuffer() override;
    bool GetPixelFormat(PixelMasks& masks) override;
    bool TestMode(int width, int height, int bitsPerPixel) override;

    Surface* BackBuffer() override { return back_.get(); }
    PresentResult Present() override;
    PresentResult PresentChanges(const std::vector<Rect>& rects) override;
    void SetOverlay(Overlay overlay) override { overlay_ = std::move(overlay); }
    bool IsLost() const override { return false; }
    bool RestoreBackBuffer() override { return back_ != nullptr; }
    bool RestorePrimary() override { return CreatePrimary(); }
    bool ToggleFullScreen() override;
    void ShowSystemCursor(bool show) override;
    PicturePoint WindowToPicture(int windowX, int windowY) const override;

    void RestoreMode() override;
    void Close() override;

    SDL_Window* Window() const { return window_.get(); }
    SDL_Window* NativeWindow() const override { return Window(); }

  private:
    Options options_;
    sdl::VideoSubsystem video_;
    sdl::HiddenCursor cursor_;
    sdl::WindowPtr window_;
    std::optional<PixelFormat> mode_;
    std::unique_ptr<Surface> back_;
    // The back buffer's pixels seen as an SDL surface (no copy), the source of
    // each presentation's blit.
    sdl::SurfacePtr backView_;
    Overlay overlay_;
    std::unique_ptr<Surface> composed_;  // the back buffer with the overlay
    sdl::SurfacePtr composedView_;
    // Scaling: the picture in the window surface's own format when the back
    // buffer's differs, and the scaler that both whole and partial
    // presentations use, so that their pixels agree.
    sdl::SurfacePtr staged_;
    PictureScaler scaler_;
    // What the last presentation showed on, to know when it must be whole again.
    SDL_Surface* lastScreen_ = nullptr;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    bool showedOverlay_ = false;
    bool presented_ = false;

    // Copies the picture's rectangle `area` (or all of it) onto `screen`;
    // the scaled output is `target`.
    int ShowArea(SDL_Surface* source, SDL_Surface* screen, Rect target, const Rect* area);
};

}  // namespace pimbley::platform
