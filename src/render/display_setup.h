#pragma once
// The game's display: bringing it up at start-up with its fall-backs, the
// channel conversion and key colour of the back buffer's pixel layout,
// presenting a frame (with the lost-surface restore), and giving the display
// back at shutdown.
//
// Set-up first tries the full-screen device at the configured ColorDepth,
// retries once at 16 bits per pixel, then warns and falls back to window
// drawing on the window device; when that cannot draw at 32 or 16 bits either,
// the game ends through the orderly shutdown path.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/video/display_device.h"
#include "platform/video/draw_recorder.h"
#include "platform/video/surface.h"
#include "program/maker_info.h"

namespace pimbley {

// Converts an 8-bit red, green and blue into a pixel of a layout known by its
// channel masks: each channel is divided by its divisor (remainder dropped)
// and multiplied into place.
struct ChannelConversion {
    std::uint32_t redDivisor = 0;
    std::uint32_t redMultiplier = 0;
    std::uint32_t greenDivisor = 0;
    std::uint32_t greenMultiplier = 0;
    std::uint32_t blueDivisor = 0;
    std::uint32_t blueMultiplier = 0;

    // For each mask: s zero bits below its lowest one bit, then n one bits;
    // the divisor is 2^(8 - n) and the multiplier 2^s. A channel wider than 8
    // bits takes the 8 bits at its top; an empty mask takes nothing.
    static ChannelConversion FromMasks(const platform::PixelMasks& masks);
    // False until learned from a pixel format.
    bool Known() const { return redDivisor != 0 && greenDivisor != 0 && blueDivisor != 0; }
    // The pixel value; 0 while the conversion is not known.
    std::uint32_t Convert(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
};

enum class DisplaySetupResult {
    kNotSetUp,
    kFullScreen,     // the full-screen device draws; UseDirectX stays true
    kWindowDrawing,  // the window device draws; UseDirectX and FullScreen are false
    kNoDisplay,      // nothing can draw; the message was shown and shutdown requested
};

class GameDisplay {
  public:
    // `fullScreen` stands for the exclusive full-screen path, `window` for
    // window drawing. Either may be the same kind of device (headless runs
    // give two memory displays).
    GameDisplay(std::unique_ptr<platform::DisplayDevice> fullScreen,
                std::unique_ptr<platform::DisplayDevice> window, MakerInfo maker = {});
    ~GameDisplay();
    GameDisplay(const GameDisplay&) = delete;
    GameDisplay& operator=(const GameDisplay&) = delete;

    // The graphics step of start-up. Reads ColorDepth (never changes it); sets
    // UseDirectX and FullScreen false when it falls back to window drawing.
    // Runs once; a second call returns the first result.
    DisplaySetupResult SetUp();
    DisplaySetupResult Result() const { return result_; }

    // The device that draws, and its back buffer; null unless set up.
    platform::DisplayDevice* Device() { return active_; }
    platform::Surface* BackBuffer() { return active_ ? active_->BackBuffer() : nullptr; }
    // The back buffer's format; none unless set up.
    std::optional<platform::PixelFormat> Format() const;

    const ChannelConversion& Conversion() const { return conversion_; }
    std::uint32_t ConvertColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
        return conversion_.Convert(red, green, blue);
    }
    // RGB(200, 200, 200) in the back buffer's layout: transparent when drawing
    // in full-screen mode, empty when hit testing.
    std::uint32_t KeyColour() const { return keyColour_; }

    // Presents the back buffer. When the device reports its surfaces lost, the
    // back buffer and then the primary are restored and the frame is dropped
    // (the next tick draws a whole new one).
    platform::PresentResult PresentFrame();
    // As above, where the back buffer changed only as `changes` says since
    // the last presentation: the device may show just those rectangles, or
    // nothing. With the look inside shown the whole frame is presented.
    platform::PresentResult PresentFrame(const platform::FrameChanges& changes);

    // The look inside: while a source is set, each presented frame shows what
    // it returns drawn over the picture (not into the back buffer). An empty
    // source turns it off.
    void SetOverlaySource(std::function<platform::Overlay()> source);
    bool OverlayShown() const { return static_cast<bool>(overlaySource_); }

    // Shutdown: in full-screen mode (UseDirectX) the graphics objects are
    // released and the display returns with them; in window drawing the
    // display's former state is restored. Both devices end closed.
    void RestoreDisplay();

    const MakerInfo& Maker() const { return maker_; }

  private:
    // Learns the pixel layout of `device`'s back buffer; false when unreadable.
    bool LearnPixelFormat(platform::DisplayDevice& device);
    DisplaySetupResult FallBackToWindowDrawing();
    DisplaySetupResult SetUpWindowDrawing();

    std::unique_ptr<platform::DisplayDevice> fullScreen_;
    std::unique_ptr<platform::DisplayDevice> window_;
    MakerInfo maker_;
    platform::DisplayDevice* active_ = nullptr;
    DisplaySetupResult result_ = DisplaySetupResult::kNotSetUp;
    ChannelConversion conversion_;
    std::uint32_t keyColour_ = 0;
    std::function<platform::Overlay()> overlaySource_;
};

// The two messages of the fall-backs, with the maker's support address.
std::string DirectXWarningText(const MakerInfo& maker);
std::string NoGraphicsText(const MakerInfo& maker);

}  // namespace pimbley
