// The game's window events (input, activation, screenshots, display
// changes) reaching the fixture game, in-process on a virtual clock with a
// fake full-screen display: no screen or real time needed.
#include "app/windowed_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_fixture_support.h"
#include "app/game_session.h"
#include "app/runtime.h"
#include "platform/system/services.h"
#include "platform/video/memory_display.h"
#include "platform/video/png_writer.h"
#include "platform/video/sdl_events.h"
#include "platform/video/surface.h"
#include "program/program_state.h"
#include "screens/game_logic_layer.h"
#include "support/fake_display.h"

namespace pimbley {
namespace {

using platform::WindowEvent;
using testing::GameFolder;
using Kind = WindowEvent::Kind;

// Drives GameWindowEvents::Dispatch with hand-built window events against the fixture game started
// in-process, and checks what each event leaves behind: trace lines, the fake full-screen
// display's recorded calls, files in the game folder and the report stream. Time moves only
// through GameSession::AdvanceClock, so every frame and timer tick comes from an explicit Wait.
// The fixture sets the program's settings and trace hook before the session exists, starts the
// game, and only then attaches the report stream.
WindowEvent Event(Kind kind, int x = 0, int y = 0) {
    WindowEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    return event;
}

// The fixture game started in-process on a virtual clock, its full-screen
// display a fake that records what is asked of it, and the trace collected.
class GameWindowEventsTest : public ::testing::Test {
  protected:
    GameWindowEventsTest() : program_(Services()) {
        program_->settings.AppPath = game_.str();
        program_->settings.UseDirectX = true;
        program_->settings.FullScreen = true;
        // Each trace call becomes one line, "kind text", or just "kind" when the text is empty;
        // for example ("screen", "floor1hall1") becomes "screen floor1hall1", the form Count looks
        // for.
        program_->diagnostics.trace = [this](const std::string& kind, const std::string& text) {
            trace_.push_back(kind + (text.empty() ? "" : " " + text));
        };
        auto fullScreen = std::make_unique<platform::FakeDisplay>();
        // The raw pointer is kept before ownership moves into the session, so it stays usable only
        // while session_ lives.
        display_ = fullScreen.get();
        session_ = std::make_unique<GameSession>(game_.str(), std::move(fullScreen),
                                                 std::make_unique<platform::MemoryDisplay>());
        // The render-reset callback counts its calls and makes the fake display lose its surfaces,
        // so a test can see them restored afterwards.
        events_ = std::make_unique<GameWindowEvents>(*session_, game_.str(), [this] {
            ++renderResets_;
            display_->LoseSurfaces();
        });
        session_->StartGame();
        events_->report = &report_;
    }

    // Message boxes are not printed, which keeps the test output to gtest's own.
    static platform::Services Services() {
        RuntimeParts parts;
        parts.printMessageBoxes = false;
        return BuildServices(parts);
    }

    // Advances only the virtual clock; nothing sleeps in real time.
    void Wait(int ms) { session_->AdvanceClock(ms); }
    // Counts whole trace lines that match exactly, not substrings.
    long Count(const std::string& line) const {
        return std::count(trace_.begin(), trace_.end(), line);
    }

    // Declaration order makes session_ and events_ be destroyed before program_ and the game
    // folder they use.
    GameFolder game_;
    ScopedProgramState program_;
    std::vector<std::string> trace_;
    platform::FakeDisplay* display_ = nullptr;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<GameWindowEvents> events_;
    std::ostringstream report_;
    int renderResets_ = 0;
};

TEST_F(GameWindowEventsTest, TheGamesInputReachesItAndCloseEndsItCleanly) {
    ASSERT_EQ(session_->phase(), GameSession::Phase::kPlaying);
    Wait(100);
    events_->Dispatch(Event(Kind::kMouseMove, 400, 300));
    // (400, 300) lies inside the door's square, so this click moves to the first hall.
    events_->Dispatch(Event(Kind::kMouseDown, 400, 300));  // the intro screen's door
    EXPECT_EQ(Count("screen floor1hall1"), 1);
    events_->Dispatch(Event(Kind::kEscape));
    EXPECT_EQ(Count("message exitondemand"), 1);

    // Activation follows the application's state; a repeated focus event
    // changes nothing (the music does not start over again).
    const long musicStarts = Count("sound \\info\\doodle.wma");
    events_->Dispatch(Event(Kind::kActivated));
    EXPECT_EQ(Count("sound \\info\\doodle.wma"), musicStarts) << "already active";
    events_->Dispatch(Event(Kind::kDeactivated));
    EXPECT_FALSE(program_->settings.AppActive);
    const std::int64_t frames = session_->Layer()->FramesDrawn;
    Wait(500);
    EXPECT_EQ(session_->Layer()->FramesDrawn, frames) << "no frames while inactive";
    // Two deactivations then two activations: only the first change of state counts, so the music
    // starts exactly once more.
    events_->Dispatch(Event(Kind::kDeactivated));
    events_->Dispatch(Event(Kind::kActivated));
    events_->Dispatch(Event(Kind::kActivated));
    EXPECT_TRUE(program_->settings.AppActive);
    EXPECT_EQ(Count("sound \\info\\doodle.wma"), musicStarts + 1);
    Wait(100);
    // Drawing resumes once active again: the 100 ms that follow draw two frames.
    EXPECT_EQ(session_->Layer()->FramesDrawn, frames + 2);

    events_->Dispatch(Event(Kind::kClose));
    EXPECT_TRUE(session_->Ended());
    EXPECT_EQ(game_.File("GameRunning.txt"), "Off\r\n");
    EXPECT_NE(game_.File("userdata.txt").find("floor1hall1"), std::string::npos);

    // After the end nothing reaches the game.
    const std::size_t traced = trace_.size();
    // Every kind of event is tried after the end; none may add a trace line or write a screenshot.
    for (Kind kind : {Kind::kMouseDown, Kind::kEscape, Kind::kActivated, Kind::kScreenshot,
                      Kind::kToggleFullScreen, Kind::kExposed, Kind::kClose}) {
        events_->Dispatch(Event(kind, 120, 220));
    }
    EXPECT_EQ(trace_.size(), traced);
    EXPECT_FALSE(game_.Has("screenshots/screenshot-0001.png"));
}

TEST_F(GameWindowEventsTest, F1TurnsTheLookInsideOnAndOffWithoutTouchingTheFrame) {
    Wait(100);
    const platform::Surface& frame = *session_->Layer()->BackBuffer;
    // A byte copy of the whole back buffer, to compare after the overlay toggle.
    const std::vector<std::uint8_t> before(frame.Row(0), frame.Row(0) + frame.SizeInBytes());
    events_->Dispatch(Event(Kind::kToggleOverlay));
    EXPECT_TRUE(session_->Display().OverlayShown());
    // Shown at once, over the picture: the frame itself is as it was.
    EXPECT_EQ(std::vector<std::uint8_t>(frame.Row(0), frame.Row(0) + frame.SizeInBytes()), before);
    Wait(100);
    events_->Dispatch(Event(Kind::kToggleOverlay));
    EXPECT_FALSE(session_->Display().OverlayShown());
}

TEST_F(GameWindowEventsTest, ScreenshotsTakeTheNextFreeNumberAndHoldTheLastFrame) {
    Wait(100);
    // An existing file at number 0002 makes the second screenshot skip to 0003 and leave this file
    // untouched.
    game_.Write("screenshots/screenshot-0002.png", "an older one");
    events_->Dispatch(Event(Kind::kScreenshot));
    // Clicking the door between the shots makes the two pictures differ.
    events_->Dispatch(Event(Kind::kMouseDown, 400, 300));
    Wait(100);
    events_->Dispatch(Event(Kind::kScreenshot));

    EXPECT_EQ(game_.File("screenshots/screenshot-0002.png"), "an older one");
    ASSERT_TRUE(game_.Has("screenshots/screenshot-0003.png"));
    EXPECT_NE(report_.str().find("screenshot-0001.png"), std::string::npos) << report_.str();
    EXPECT_NE(report_.str().find("screenshot-0003.png"), std::string::npos) << report_.str();

    const platform::Surface& frame = *session_->Layer()->BackBuffer;
    const std::unique_ptr<platform::Surface> first =
        platform::DecodePng(game_.File("screenshots/screenshot-0001.png"), frame.Format());
    const std::unique_ptr<platform::Surface> last =
        platform::DecodePng(game_.File("screenshots/screenshot-0003.png"), frame.Format());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // Counts, for each screenshot, the pixels equal to the current back buffer.
    long long sameAsLast = 0, sameAsFirst = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            sameAsLast += last->GetPixel(x, y) == frame.GetPixel(x, y);
            sameAsFirst += first->GetPixel(x, y) == frame.GetPixel(x, y);
        }
    }
    // The pixel count is taken in long long, as are the two sums it is compared with.
    const long long all = static_cast<long long>(frame.Width()) * frame.Height();
    EXPECT_EQ(sameAsLast, all) << "the last screenshot is the frame on screen";
    // The first shot shows the intro screen, so at least one pixel differs from the hall now
    // drawn.
    EXPECT_LT(sameAsFirst, all) << "the first was taken on the intro screen";
}

TEST_F(GameWindowEventsTest, DisplayEventsGoToTheDevice) {
    Wait(100);
    display_->ClearCalls();
    events_->Dispatch(Event(Kind::kToggleFullScreen));
    // A full-screen toggle is followed at once by a present of the current frame.
    EXPECT_EQ(display_->Calls(), (std::vector<std::string>{"ToggleFullScreen", "Present"}));

    // A render reset: the texture is rebuilt and that frame is dropped; the
    // next tick presents again.
    display_->ClearCalls();
    events_->Dispatch(Event(Kind::kRenderReset));
    EXPECT_EQ(renderResets_, 1);
    // The reset presents, then restores back buffer and primary surface, after which the display
    // is no longer lost.
    EXPECT_EQ(display_->Calls(),
              (std::vector<std::string>{"Present", "RestoreBackBuffer", "RestorePrimary"}));
    EXPECT_FALSE(display_->IsLost());
    const int presented = display_->FramesPresented();
    Wait(50);
    // The next 50 ms of clock present exactly one frame.
    EXPECT_EQ(display_->FramesPresented(), presented + 1);

    // While inactive no tick draws: an exposed window is shown the last frame.
    events_->Dispatch(Event(Kind::kDeactivated));
    display_->ClearCalls();
    Wait(200);
    // While inactive, 200 ms of ticks make no calls at all on the display.
    EXPECT_TRUE(display_->Calls().empty());
    events_->Dispatch(Event(Kind::kExposed));
    // An expose only re-presents the last frame; nothing is drawn.
    EXPECT_EQ(display_->Calls(), (std::vector<std::string>{"Present"}));
}

}  // namespace
}  // namespace pimbley
