/*
 * Checks how GameDisplay sets up the screen. It tries a full-screen device first and retries once
 * at 16 bits. If that fails it draws in a window after a warning box, and when neither device
 * works it shows a second box and ends the game. A table of SetupCase rows drives two FakeDisplay
 * devices that refuse chosen steps. Each row checks the recorded calls, the result, the settings
 * flags, the message boxes and the back buffer's format and key colour. Other tests cover running
 * set-up twice, presenting with lost surfaces, giving the display back, ChannelConversion's mask
 * arithmetic and a full set-up on the real SDL devices.
 */
#include "render/display_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/message_box_service.h"
#include "platform/video/sdl_display.h"
#include "program/program_state.h"
#include "support/fake_display.h"
#include "support/process_support.h"

namespace pimbley {
namespace {

using platform::DisplayStep;
using platform::FakeDisplay;
using platform::PixelFormat;
using platform::PresentResult;

// The key colour is grey 200,200,200 in the 565 layout, traced through the divisors and
// multipliers tested below: (200/8)*2048 + (200/4)*32 + (200/8) = 51200 + 1600 + 25.
constexpr std::uint32_t kKey565 = 52825;
// The same grey in the 888 layout: 200*65536 + 200*256 + 200 = 13107200 + 51200 + 200.
constexpr std::uint32_t kKey888 = 13158600;

// The static_cast assumes the current program state's message box service is a
// RecordingMessageBoxService; the result lists every box shown so far, in order.
const std::vector<platform::RecordedMessageBox>& Shown() {
    return static_cast<platform::RecordingMessageBoxService&>(*Program().services.messageBoxes)
        .Shown();
}

// A program state as the hand-over leaves it, and a display over two fakes.
class DisplaySetupTest : public ::testing::Test {
  protected:
    // Both flags start on, so set-up begins with the full-screen attempt. shutDownGame only counts
    // calls, so a total failure can be checked by the count.
    DisplaySetupTest() {
        program->settings.UseDirectX = true;
        program->settings.FullScreen = true;
        program->shutDownGame = [this] { ++shutdowns; };
    }

    // Builds a fresh GameDisplay that takes ownership of both fakes. It keeps raw pointers to them
    // so a test can arm failures and read calls after the move. Each call replaces the display and
    // both pointers.
    GameDisplay& MakeDisplay(MakerInfo maker = {}) {
        auto full = std::make_unique<FakeDisplay>();
        auto window = std::make_unique<FakeDisplay>();
        fullScreen = full.get();
        windowed = window.get();
        display =
            std::make_unique<GameDisplay>(std::move(full), std::move(window), std::move(maker));
        return *display;
    }

    // Program state for the fixture; tests that need other flags open their own ScopedProgramState
    // inside the test.
    ScopedProgramState program;
    FakeDisplay* fullScreen = nullptr;
    FakeDisplay* windowed = nullptr;
    std::unique_ptr<GameDisplay> display;
    // Counts calls to the fixture's shutDownGame hook.
    int shutdowns = 0;
};

using Calls = std::vector<std::string>;

// Call order of a clean full-screen set-up at 32 bits.
const Calls kFullScreenAt32 = {"Create",        "SetMode 32",       "SetCooperativeLevel",
                               "CreatePrimary", "CreateBackBuffer", "GetPixelFormat"};
// Window drawing tests the mode before it creates anything; after that the steps match full
// screen.
const Calls kWindowAt32 = {"TestMode 32",         "Create",        "SetMode 32",
                           "SetCooperativeLevel", "CreatePrimary", "CreateBackBuffer",
                           "GetPixelFormat"};

// One fall-back scenario: which steps each fake refuses, at which colour depth, and every effect
// the run must show.
struct SetupCase {
    const char* name;
    int colorDepth;
    // Each pair of step and colour depth is passed to FakeDisplay::Fail; kAnyDepth refuses the
    // step at every depth.
    std::vector<std::pair<DisplayStep, int>> fullScreenFails;
    std::vector<std::pair<DisplayStep, int>> windowFails;
    DisplaySetupResult result;
    PixelFormat format;  // of the drawing back buffer (ignored without one)
    bool warned;         // the DirectX warning was shown
    Calls fullScreenCalls;
    Calls windowCalls;
};

// In each failing row the full-screen calls end with Close before the window is tried, and every
// window list starts with TestMode. A refused SetMode 32 is retried as SetMode 16, while a refused
// later step at 32 lets set-up go on for at least one more step.
const SetupCase kSetupCases[] = {
    {"AllStepsWorkAt32",
     32,
     {},
     {},
     DisplaySetupResult::kFullScreen,
     PixelFormat::XRGB8888,
     false,
     kFullScreenAt32,
     {}},
    {"ModeRefusedAt32RunsFullScreenAt16",
     32,
     {{DisplayStep::kSetMode, 32}},
     {},
     DisplaySetupResult::kFullScreen,
     PixelFormat::RGB565,
     false,
     {"Create", "SetMode 32", "SetMode 16", "SetCooperativeLevel", "CreatePrimary",
      "CreateBackBuffer", "GetPixelFormat"},
     {}},
    {"NoFullScreenModeFallsBackToWindowDrawing",
     32,
     {{DisplayStep::kSetMode, FakeDisplay::kAnyDepth}},
     {},
     DisplaySetupResult::kWindowDrawing,
     PixelFormat::XRGB8888,
     true,
     {"Create", "SetMode 32", "SetMode 16", "Close"},
     kWindowAt32},
    // Nothing exists to set a mode on, so both depths are refused.
    {"CreateFailsFallsBack",
     32,
     {{DisplayStep::kCreate, FakeDisplay::kAnyDepth}},
     {},
     DisplaySetupResult::kWindowDrawing,
     PixelFormat::XRGB8888,
     true,
     {"Create", "SetMode 32", "SetMode 16", "Close"},
     kWindowAt32},
    // The mode is not set again: the rest runs in the 32-bit mode already set.
    {"CooperativeLevelRefusedAt32GoesOn",
     32,
     {{DisplayStep::kSetCooperativeLevel, 32}},
     {},
     DisplaySetupResult::kFullScreen,
     PixelFormat::XRGB8888,
     false,
     kFullScreenAt32,
     {}},
    // The first refusal used up the retry; the second is at 16 bits.
    {"CooperativeLevelThenPrimaryRefusedFallsBack",
     32,
     {{DisplayStep::kSetCooperativeLevel, 32}, {DisplayStep::kCreatePrimary, 32}},
     {},
     DisplaySetupResult::kWindowDrawing,
     PixelFormat::XRGB8888,
     true,
     {"Create", "SetMode 32", "SetCooperativeLevel", "CreatePrimary", "Close"},
     kWindowAt32},
    {"PrimaryRefusedAt32FallsBack",
     32,
     {{DisplayStep::kCreatePrimary, 32}},
     {},
     DisplaySetupResult::kWindowDrawing,
     PixelFormat::XRGB8888,
     true,
     {"Create", "SetMode 32", "SetCooperativeLevel", "CreatePrimary", "CreateBackBuffer", "Close"},
     kWindowAt32},
    {"BackBufferRefusedAt32FallsBack",
     32,
     {{DisplayStep::kCreateBackBuffer, 32}},
     {},
     DisplaySetupResult::kWindowDrawing,
     PixelFormat::XRGB8888,
     true,
     {"Create", "SetMode 32", "SetCooperativeLevel", "CreatePrimary", "CreateBackBuffer",
      "GetPixelFormat", "Close"},
     kWindowAt32},
    // An unreadable format leaves the key colour step to fail at 16 bits.
    {"PixelFormatUnreadableFallsBack",
     32,
     {{DisplayStep::kGetPixelFormat, 32}},
     {},
     DisplaySetupResult::kWindowDrawing,
     PixelFormat::XRGB8888,
     true,
     {"Create", "SetMode 32", "SetCooperativeLevel", "CreatePrimary", "CreateBackBuffer",
      "GetPixelFormat", "Close"},
     kWindowAt32},
    {"ColorDepth16Works",
     16,
     {},
     {},
     DisplaySetupResult::kFullScreen,
     PixelFormat::RGB565,
     false,
     {"Create", "SetMode 16", "SetCooperativeLevel", "CreatePrimary", "CreateBackBuffer",
      "GetPixelFormat"},
     {}},
    // At 16 bits there is no retry; window drawing still tries 32 bits first.
    {"ColorDepth16RefusedWarnsAtOnce",
     16,
     {{DisplayStep::kSetMode, 16}},
     {},
     DisplaySetupResult::kWindowDrawing,
     PixelFormat::XRGB8888,
     true,
     {"Create", "SetMode 16", "Close"},
     kWindowAt32},
    {"WindowDrawingAt16WhenTheWindowCannotDo32",
     32,
     {{DisplayStep::kSetMode, FakeDisplay::kAnyDepth}},
     {{DisplayStep::kTestMode, 32}},
     DisplaySetupResult::kWindowDrawing,
     PixelFormat::RGB565,
     true,
     {"Create", "SetMode 32", "SetMode 16", "Close"},
     {"TestMode 32", "TestMode 16", "Create", "SetMode 16", "SetCooperativeLevel", "CreatePrimary",
      "CreateBackBuffer", "GetPixelFormat"}},
    {"NoModeAnywhereEndsTheGame",
     32,
     {{DisplayStep::kSetMode, FakeDisplay::kAnyDepth}},
     {{DisplayStep::kTestMode, FakeDisplay::kAnyDepth}},
     DisplaySetupResult::kNoDisplay,
     PixelFormat::XRGB8888,
     true,
     {"Create", "SetMode 32", "SetMode 16", "Close"},
     {"TestMode 32", "TestMode 16", "Close"}},
    // The mode passed the test but the window cannot be made: nothing can draw.
    {"WindowThatCannotBeMadeEndsTheGame",
     32,
     {{DisplayStep::kCreate, FakeDisplay::kAnyDepth}},
     {{DisplayStep::kCreate, FakeDisplay::kAnyDepth}},
     DisplaySetupResult::kNoDisplay,
     PixelFormat::XRGB8888,
     true,
     {"Create", "SetMode 32", "SetMode 16", "Close"},
     {"TestMode 32", "Create", "Close"}},
};

// For each row this builds a fresh program state and display, arms the failures, runs SetUp once
// and checks every visible effect.
TEST_F(DisplaySetupTest, EveryFallBackPath) {
    const std::string warning =
        "Warning: Could not initialize DirectX. Trying to initialize in normal window mode. "
        "Contact support@pimbley.example if it does not work properly.";
    const std::string noGraphics =
        "Could not initialize graphics. E-mail support@pimbley.example for help.";
    for (const SetupCase& c : kSetupCases) {
        SCOPED_TRACE(c.name);
        ScopedProgramState state;  // fresh flags and message boxes per case
        state->settings.UseDirectX = true;
        state->settings.FullScreen = true;
        // The row's depth is stored so the check after SetUp can show that ColorDepth is never
        // rewritten, even when the device drops to 16 bits.
        state->settings.ColorDepth = static_cast<std::int16_t>(c.colorDepth);
        int caseShutdowns = 0;
        state->shutDownGame = [&] { ++caseShutdowns; };

        GameDisplay& d = MakeDisplay();
        // Failures are armed before SetUp, since a fake only refuses the steps it was told to.
        for (auto [step, depth] : c.fullScreenFails) fullScreen->Fail(step, depth);
        for (auto [step, depth] : c.windowFails) windowed->Fail(step, depth);

        EXPECT_EQ(d.SetUp(), c.result);
        EXPECT_EQ(fullScreen->Calls(), c.fullScreenCalls);
        EXPECT_EQ(windowed->Calls(), c.windowCalls);
        EXPECT_EQ(state->settings.ColorDepth, c.colorDepth) << "the settings are never changed";

        // The warning comes first and the no-graphics box second; a full-screen success shows
        // neither.
        std::vector<std::string> expectedMessages;
        if (c.warned) expectedMessages.push_back(warning);
        if (c.result == DisplaySetupResult::kNoDisplay) expectedMessages.push_back(noGraphics);
        std::vector<std::string> messages;
        for (const auto& box : Shown()) {
            messages.push_back(box.text);
            EXPECT_EQ(box.title, "Pimbley");
        }
        EXPECT_EQ(messages, expectedMessages);

        // UseDirectX and FullScreen both stay set only when full screen succeeds; any fall-back
        // clears both.
        const bool fullScreenRuns = c.result == DisplaySetupResult::kFullScreen;
        EXPECT_EQ(state->settings.UseDirectX, fullScreenRuns);
        EXPECT_EQ(state->settings.FullScreen, fullScreenRuns);

        // A total failure must ask for shutdown exactly once and leave no device, no back buffer
        // and no known channel layout.
        if (c.result == DisplaySetupResult::kNoDisplay) {
            EXPECT_EQ(caseShutdowns, 1);
            EXPECT_TRUE(state->shutdownRequested);
            EXPECT_TRUE(state->fatalEnd);
            EXPECT_EQ(d.Device(), nullptr);
            EXPECT_EQ(d.BackBuffer(), nullptr);
            EXPECT_FALSE(d.Conversion().Known());
            continue;
        }
        EXPECT_EQ(caseShutdowns, 0);
        EXPECT_FALSE(state->shutdownRequested);
        EXPECT_FALSE(state->fatalEnd);
        ASSERT_NE(d.BackBuffer(), nullptr);
        // The device kept is the one whose set-up succeeded.
        EXPECT_EQ(d.Device(),
                  fullScreenRuns ? static_cast<platform::DisplayDevice*>(fullScreen) : windowed);
        // The back buffer is 800 by 600 on every successful path. Its format, the display's format
        // and the key colour agree: a 565 row expects kKey565 and every other row kKey888.
        EXPECT_EQ(d.BackBuffer()->Width(), 800);
        EXPECT_EQ(d.BackBuffer()->Height(), 600);
        EXPECT_EQ(d.BackBuffer()->Format(), c.format);
        EXPECT_EQ(d.Format(), c.format);
        EXPECT_EQ(d.KeyColour(), c.format == PixelFormat::RGB565 ? kKey565 : kKey888);
    }
}

// The support address in both boxes comes from the MakerInfo given to the display.
TEST_F(DisplaySetupTest, SupportAddressComesFromTheMakerSettings) {
    ScopedProgramState state;
    state->shutDownGame = [] {};
    MakerInfo maker;
    maker.supportEmail = "help@example.org";
    GameDisplay& d = MakeDisplay(maker);
    // With no depth given, these two refusals fail both devices, so both boxes appear.
    fullScreen->Fail(DisplayStep::kCreate);
    windowed->Fail(DisplayStep::kTestMode);
    EXPECT_EQ(d.SetUp(), DisplaySetupResult::kNoDisplay);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text,
              "Warning: Could not initialize DirectX. Trying to initialize in normal window mode. "
              "Contact help@example.org if it does not work properly.");
    EXPECT_EQ(Shown()[1].text, "Could not initialize graphics. E-mail help@example.org for help.");
}

// A second SetUp returns the first result without touching the device again. It makes no calls and
// keeps the 16-bit format left by the retry.
TEST_F(DisplaySetupTest, RunsOnce) {
    GameDisplay& d = MakeDisplay();
    fullScreen->Fail(DisplayStep::kSetMode, 32);
    ASSERT_EQ(d.SetUp(), DisplaySetupResult::kFullScreen);
    fullScreen->ClearCalls();
    EXPECT_EQ(d.SetUp(), DisplaySetupResult::kFullScreen);
    EXPECT_TRUE(fullScreen->Calls().empty());
    EXPECT_EQ(d.Format(), PixelFormat::RGB565);
}

TEST_F(DisplaySetupTest, LostSurfacesAreRestoredAndTheFrameDropped) {
    GameDisplay& d = MakeDisplay();
    // With no device set up yet, PresentFrame reports kFailed.
    EXPECT_EQ(d.PresentFrame(), PresentResult::kFailed) << "nothing to present before set-up";
    ASSERT_EQ(d.SetUp(), DisplaySetupResult::kFullScreen);
    fullScreen->ClearCalls();

    // A lost surface drops that frame and restores the back buffer and then the primary; the next
    // frame is presented normally.
    EXPECT_EQ(d.PresentFrame(), PresentResult::kPresented);
    fullScreen->LoseSurfaces();
    EXPECT_EQ(d.PresentFrame(), PresentResult::kSurfaceLost);
    // The dropped frame is not counted as presented, and the device is no longer lost after the
    // restore.
    EXPECT_EQ(fullScreen->FramesPresented(), 1);
    EXPECT_FALSE(fullScreen->IsLost());
    EXPECT_EQ(d.PresentFrame(), PresentResult::kPresented);
    EXPECT_EQ(fullScreen->FramesPresented(), 2);
    EXPECT_EQ(fullScreen->Calls(),
              (Calls{"Present", "Present", "RestoreBackBuffer", "RestorePrimary", "Present"}));
}

// RestoreDisplay only closes a full-screen device. After window drawing it also restores the mode
// and shows the system cursor before closing, and both paths leave no device or back buffer.
TEST_F(DisplaySetupTest, ShutdownGivesTheDisplayBackInEitherMode) {
    {
        GameDisplay& d = MakeDisplay();
        ASSERT_EQ(d.SetUp(), DisplaySetupResult::kFullScreen);
        fullScreen->ClearCalls();
        d.RestoreDisplay();
        EXPECT_EQ(fullScreen->Calls(), (Calls{"Close"}));
        EXPECT_FALSE(fullScreen->Created());
        EXPECT_EQ(d.Device(), nullptr);
    }
    {
        ScopedProgramState state;
        // Only UseDirectX is set here; a refused Create still ends in window drawing.
        state->settings.UseDirectX = true;
        GameDisplay& d = MakeDisplay();
        fullScreen->Fail(DisplayStep::kCreate);
        ASSERT_EQ(d.SetUp(), DisplaySetupResult::kWindowDrawing);
        windowed->ClearCalls();
        d.RestoreDisplay();
        EXPECT_EQ(windowed->Calls(), (Calls{"RestoreMode", "Close"}));
        EXPECT_TRUE(windowed->SystemCursorShown());
        EXPECT_FALSE(windowed->Created());
        EXPECT_EQ(d.BackBuffer(), nullptr);
    }
}

// One set of channel masks and the conversion FromMasks should derive from it.
struct ConversionCase {
    const char* name;
    platform::PixelMasks masks;
    ChannelConversion expected;
};

// Each divisor narrows the 8-bit value to the channel's width, and each multiplier moves it to the
// mask's lowest bit. For 565 red, 0xF800 is 5 bits starting at bit 11, so the divisor is 256/32 =
// 8 and the multiplier is 2^11 = 2048.
TEST(ChannelConversionTest, LearnsDivisorsAndMultipliersFromMasks) {
    const ConversionCase cases[] = {
        {"565", {0xF800, 0x07E0, 0x001F}, {8, 2048, 4, 32, 8, 1}},
        {"888", {0xFF0000, 0x00FF00, 0x0000FF}, {1, 65536, 1, 256, 1, 1}},
        {"555", {0x7C00, 0x03E0, 0x001F}, {8, 1024, 8, 32, 8, 1}},
        {"BGR888", {0x0000FF, 0x00FF00, 0xFF0000}, {1, 1, 1, 256, 1, 65536}},
        // Channels wider than 8 bits take the colour into their top 8 bits.
        {"101010", {0x3FF00000, 0x000FFC00, 0x000003FF}, {1, 1u << 22, 1, 1u << 12, 1, 1u << 2}},
        {"NoBlue", {0xF800, 0x07E0, 0}, {8, 2048, 4, 32, 256, 1}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelConversion got = ChannelConversion::FromMasks(c.masks);
        EXPECT_EQ(got.redDivisor, c.expected.redDivisor);
        EXPECT_EQ(got.redMultiplier, c.expected.redMultiplier);
        EXPECT_EQ(got.greenDivisor, c.expected.greenDivisor);
        EXPECT_EQ(got.greenMultiplier, c.expected.greenMultiplier);
        EXPECT_EQ(got.blueDivisor, c.expected.blueDivisor);
        EXPECT_EQ(got.blueMultiplier, c.expected.blueMultiplier);
        EXPECT_TRUE(got.Known());
    }
    // A zero mask gets divisor 256, so any 8-bit value, even 255, becomes 0 in that channel.
    const ChannelConversion noBlue = ChannelConversion::FromMasks({0xF800, 0x07E0, 0});
    EXPECT_EQ(noBlue.Convert(0, 0, 255), 0u);
    // A default ChannelConversion is not Known and converts every colour to 0.
    EXPECT_EQ(ChannelConversion{}.Convert(200, 200, 200), 0u) << "unknown layout";
}

TEST(ChannelConversionTest, KeyColourAndAgreementWithTheSurfaceFormats) {
    const auto c565 = ChannelConversion::FromMasks(platform::MasksOf(PixelFormat::RGB565));
    const auto c888 = ChannelConversion::FromMasks(platform::MasksOf(PixelFormat::XRGB8888));
    EXPECT_EQ(c565.Convert(200, 200, 200), kKey565);
    EXPECT_EQ(c888.Convert(200, 200, 200), kKey888);
    // 200*65536 + 100*256 + 50 shows red in the top byte, green in the middle and blue in the low
    // byte of the 888 layout.
    EXPECT_EQ(c888.Convert(200, 100, 50), 200u * 65536 + 100u * 256 + 50u);
    // Pictures are converted by the surface code; both must give the same pixel
    // or the key colour would stop matching.
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 3) {
            for (int b = 0; b < 256; b += 7) {
                const auto R = static_cast<std::uint8_t>(r), G = static_cast<std::uint8_t>(g),
                           B = static_cast<std::uint8_t>(b);
                ASSERT_EQ(c565.Convert(R, G, B), platform::MapRGB(PixelFormat::RGB565, R, G, B));
                ASSERT_EQ(c888.Convert(R, G, B), platform::MapRGB(PixelFormat::XRGB8888, R, G, B));
            }
        }
    }
}

// The real devices under SDL's dummy video driver and software renderer.
TEST(GameDisplaySdlTest, SetsUpFullScreenOnTheRealDevices) {
    // Drivers are only set when the environment names none, so a driver chosen outside the test is
    // kept.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        pimbley::testing::SetEnvironment("SDL_VIDEODRIVER", "dummy");
    if (std::getenv("SDL_RENDER_DRIVER") == nullptr)
        pimbley::testing::SetEnvironment("SDL_RENDER_DRIVER", "software");
    ScopedProgramState state;
    state->settings.UseDirectX = true;
    state->settings.FullScreen = true;
    state->shutDownGame = [] {};
    GameDisplay d(std::make_unique<platform::AcceleratedDisplay>(),
                  std::make_unique<platform::SoftwareDisplay>());
    const DisplaySetupResult result = d.SetUp();
    // Skips instead of failing where SDL cannot create a window at all.
    if (result == DisplaySetupResult::kNoDisplay) {
        GTEST_SKIP() << "the SDL video driver here cannot create a window";
    }
    EXPECT_EQ(result, DisplaySetupResult::kFullScreen);
    EXPECT_TRUE(state->settings.UseDirectX);
    EXPECT_EQ(d.KeyColour(), kKey888);
    ASSERT_NE(d.BackBuffer(), nullptr);
    // Fills the frame with the key colour, then presents it and gives the display back, which must
    // leave no back buffer.
    d.BackBuffer()->Fill(d.KeyColour());
    EXPECT_EQ(d.PresentFrame(), PresentResult::kPresented);
    d.RestoreDisplay();
    EXPECT_EQ(d.BackBuffer(), nullptr);
}

}  // namespace
}  // namespace pimbley
