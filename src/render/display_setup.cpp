#include "render/display_setup.h"

#include <bit>
#include <utility>

#include "program/message_box.h"
#include "program/program_state.h"
#include "program/shutdown.h"

namespace pimbley {

namespace {

using platform::kPictureHeight;
using platform::kPictureWidth;

// The key colour's channels.
constexpr std::uint8_t kKeyChannel = 200;

void LearnChannel(std::uint32_t mask, std::uint32_t& divisor, std::uint32_t& multiplier) {
    if (mask == 0) {
        // Nothing of the colour lands in such a channel.
        divisor = 256;
        multiplier = 1;
        return;
    }
    int shift = std::countr_zero(mask);
    int bits = std::countr_one(mask >> shift);
    if (bits > 8) {
        shift += bits - 8;
        bits = 8;
    }
    divisor = 1u << (8 - bits);
    multiplier = 1u << shift;
}

}  // namespace

ChannelConversion ChannelConversion::FromMasks(const platform::PixelMasks& masks) {
    ChannelConversion c;
    LearnChannel(masks.red, c.redDivisor, c.redMultiplier);
    LearnChannel(masks.green, c.greenDivisor, c.greenMultiplier);
    LearnChannel(masks.blue, c.blueDivisor, c.blueMultiplier);
    return c;
}

std::uint32_t ChannelConversion::Convert(std::uint8_t red, std::uint8_t green,
                                         std::uint8_t blue) const {
    if (!Known()) return 0;
    return (red / redDivisor) * redMultiplier + (green / greenDivisor) * greenMultiplier +
           (blue / blueDivisor) * blueMultiplier;
}

std::string DirectXWarningText(const MakerInfo& maker) {
    return "Warning: Could not initialize DirectX. Trying to initialize in normal window mode. "
           "Contact " +
           maker.supportEmail + " if it does not work properly.";
}

std::string NoGraphicsText(const MakerInfo& maker) {
    return "Could not initialize graphics. E-mail " + maker.supportEmail + " for help.";
}

GameDisplay::GameDisplay(std::unique_ptr<platform::DisplayDevice> fullScreen,
                         std::unique_ptr<platform::DisplayDevice> window, MakerInfo maker)
    : fullScreen_(std::move(fullScreen)), window_(std::move(window)), maker_(std::move(maker)) {}

GameDisplay::~GameDisplay() = default;

std::optional<platform::PixelFormat> GameDisplay::Format() const {
    if (active_ == nullptr || active_->BackBuffer() == nullptr) return std::nullopt;
    return active_->BackBuffer()->Format();
}

bool GameDisplay::LearnPixelFormat(platform::DisplayDevice& device) {
    platform::PixelMasks masks;
    if (!device.GetPixelFormat(masks)) return false;
    conversion_ = ChannelConversion::FromMasks(masks);
    return true;
}

DisplaySetupResult GameDisplay::SetUp() {
    if (result_ != DisplaySetupResult::kNotSetUp) return result_;
    platform::DisplayDevice& device = *fullScreen_;
    const int configuredDepth = Program().settings.ColorDepth;

    // Every step runs under one rule: a failure above 16 bits per pixel drops
    // the working depth by 16 and goes on after the failed step; a failure at
    // 16 or below gives up on full screen.
    int depth = configuredDepth;
    bool modeSet = false;
    auto givesUp = [&] {
        if (depth > 16) {
            depth -= 16;
            modeSet = false;
            return false;
        }
        return true;
    };

    if (!device.Create() && givesUp()) return FallBackToWindowDrawing();

    depth = configuredDepth;
    modeSet = false;
    // A refused mode clears the flag and the loop asks again, 16 bits lower.
    while (depth >= 16 && !modeSet) {
        modeSet = true;
        if (!device.SetMode(kPictureWidth, kPictureHeight, depth) && givesUp()) {
            return FallBackToWindowDrawing();
        }
    }
    // The later steps do not set the mode again: after a refusal here the
    // set-up goes on with the next step in the mode already set.
    if (!device.SetCooperativeLevel() && givesUp()) return FallBackToWindowDrawing();
    if (!device.CreatePrimary() && givesUp()) return FallBackToWindowDrawing();
    if (!device.CreateBackBuffer() && givesUp()) return FallBackToWindowDrawing();
    conversion_ = ChannelConversion{};
    if (!LearnPixelFormat(device) && givesUp()) return FallBackToWindowDrawing();
    // Without a pixel layout the key colour cannot be computed: that step
    // fails under the same rule.
    if (!conversion_.Known() && givesUp()) return FallBackToWindowDrawing();

    // A failure above 16 bits may have let the steps run on to here with
    // nothing to draw on (a back buffer refused at 32 bits followed by an
    // unreadable format at 48, say); that is no display either.
    if (device.BackBuffer() == nullptr || !conversion_.Known()) return FallBackToWindowDrawing();

    keyColour_ = conversion_.Convert(kKeyChannel, kKeyChannel, kKeyChannel);
    active_ = &device;
    result_ = DisplaySetupResult::kFullScreen;
    return result_;
}

DisplaySetupResult GameDisplay::FallBackToWindowDrawing() {
    // Whatever the full-screen device got as far as is let go first, so the
    // warning is not hidden behind a full-screen window and only one game
    // window exists.
    fullScreen_->Close();
    conversion_ = ChannelConversion{};
    ShowMessageBox(DirectXWarningText(maker_));
    ProgramState& program = Program();
    program.settings.UseDirectX = false;
    program.settings.FullScreen = false;
    result_ = SetUpWindowDrawing();
    return result_;
}

DisplaySetupResult GameDisplay::SetUpWindowDrawing() {
    platform::DisplayDevice& device = *window_;
    int depth = 32;
    while (depth > 15) {
        if (device.TestMode(kPictureWidth, kPictureHeight, depth)) break;
        depth -= 16;
    }
    // The mode passed the test; switching to it and preparing the window
    // drawing can still fail on a real device, and then nothing can draw.
    if (depth > 15 && device.Create() && device.SetMode(kPictureWidth, kPictureHeight, depth) &&
        device.SetCooperativeLevel() && device.CreatePrimary() && device.CreateBackBuffer() &&
        LearnPixelFormat(device) && conversion_.Known()) {
        // Window drawing copies pictures opaquely; the key colour still marks
        // the empty parts of pictures for hit testing.
        keyColour_ = conversion_.Convert(kKeyChannel, kKeyChannel, kKeyChannel);
        active_ = &device;
        return DisplaySetupResult::kWindowDrawing;
    }
    device.Close();
    conversion_ = ChannelConversion{};
    ShowMessageBox(NoGraphicsText(maker_));
    RequestFatalEnd();
    return DisplaySetupResult::kNoDisplay;
}

platform::PresentResult GameDisplay::PresentFrame() {
    platform::FrameChanges whole;
    whole.whole = true;
    return PresentFrame(whole);
}

platform::PresentResult GameDisplay::PresentFrame(const platform::FrameChanges& changes) {
    if (active_ == nullptr) return platform::PresentResult::kFailed;
    platform::PresentResult result;
    if (overlaySource_) {
        active_->SetOverlay(overlaySource_());
        result = active_->Present();
    } else {
        result = changes.whole ? active_->Present() : active_->PresentChanges(changes.rects);
    }
    if (result == platform::PresentResult::kSurfaceLost) {
        active_->RestoreBackBuffer();
        active_->RestorePrimary();
    }
    return result;
}

void GameDisplay::SetOverlaySource(std::function<platform::Overlay()> source) {
    overlaySource_ = std::move(source);
    if (!overlaySource_ && active_ != nullptr) active_->SetOverlay({});
}

void GameDisplay::RestoreDisplay() {
    // Full screen: the display returns with the released graphics objects.
    // Window drawing: its display state is given back first.
    if (!Program().settings.UseDirectX) window_->RestoreMode();
    fullScreen_->Close();
    window_->Close();
    active_ = nullptr;
}

}  // namespace pimbley
