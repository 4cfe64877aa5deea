/*
 * Tests the layer between SDL and the game window. TranslateEvent turns flat SdlEventFacts into
 * optional WindowEvents and maps mouse points through a display. WaitBudgetMs caps how long the
 * loop sleeps by the next timer. SdlEventPump opens SDL video, waits for events and can drop
 * queued input. The translation cases use a letterboxed display whose picture is 1920 - 2 * 560 =
 * 800 by 1080 - 2 * 240 = 600. The pump tests pick the driver through the environment, use the
 * dummy driver to open without a screen, and drain start-up events with a zero wait before they
 * check anything.
 */
#include "platform/video/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/real_timer_service.h"
#include "platform/video/memory_display.h"
#include "support/scoped_environment.h"

namespace pimbley::platform {
namespace {

// A display shown full screen on a 1920 x 1080 desktop: the picture at 1x in
// the middle, bars of 560 and 240 pixels around it.
class LetterboxedDisplay final : public MemoryDisplay {
  public:
    // Window and output are both the full 1920 x 1080 desktop, so the bars of 560 and 240 are the
    // only offset between window and picture points, and the cases below rely on that.
    PicturePoint WindowToPicture(int x, int y) const override {
        return MapWindowToPicture(x, y, 1920, 1080, 1920, 1080, FitPicture(1920, 1080, true));
    }
};

using Kind = WindowEvent::Kind;
using testing::ScopedEnvironment;
using Type = SdlEventFacts::Type;
using Key = SdlEventFacts::Key;

SdlEventFacts Mouse(Type type, int x, int y) {
    SdlEventFacts facts;
    facts.type = type;
    facts.x = x;
    facts.y = y;
    return facts;
}

// repeat marks an auto-repeat from a held key, which every shortcut case expects to be ignored.
SdlEventFacts KeyDown(Key key, bool alt = false, bool repeat = false) {
    SdlEventFacts facts;
    facts.type = Type::kKeyDown;
    facts.key = key;
    facts.alt = alt;
    facts.repeat = repeat;
    return facts;
}

SdlEventFacts Plain(Type type) {
    SdlEventFacts facts;
    facts.type = type;
    return facts;
}

struct TranslateCase {
    const char* name;
    SdlEventFacts facts;
    std::optional<WindowEvent> expected;
};

// Returns an optional so a case can put an expected event or std::nullopt in the same field.
std::optional<WindowEvent> Event(Kind kind, int x = 0, int y = 0) {
    WindowEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    return event;
}

TEST(SdlEventsTest, TranslatesWhatTheGameWindowAnswers) {
    // A press outside the picture gives nothing, but a move is clamped: (1900, 500) becomes x 799,
    // the last column, and y 500 - 240 = 260. Enter counts only with Alt, and both window close
    // and quit become kClose.
    const TranslateCase cases[] = {
        {"press in the picture", Mouse(Type::kMouseButtonDown, 560 + 400, 240 + 300),
         Event(Kind::kMouseDown, 400, 300)},
        {"press in the far corner", Mouse(Type::kMouseButtonDown, 1359, 839),
         Event(Kind::kMouseDown, 799, 599)},
        {"press on the left bar", Mouse(Type::kMouseButtonDown, 100, 500), std::nullopt},
        {"press on the top bar", Mouse(Type::kMouseButtonDown, 900, 239), std::nullopt},
        {"move in the picture", Mouse(Type::kMouseMotion, 561, 241), Event(Kind::kMouseMove, 1, 1)},
        {"move on the right bar", Mouse(Type::kMouseMotion, 1900, 500),
         Event(Kind::kMouseMove, 799, 260)},
        {"escape", KeyDown(Key::kEscape), Event(Kind::kEscape)},
        {"escape held", KeyDown(Key::kEscape, false, true), std::nullopt},
        {"F11", KeyDown(Key::kF11), Event(Kind::kToggleFullScreen)},
        {"F11 held", KeyDown(Key::kF11, false, true), std::nullopt},
        {"Alt+Enter", KeyDown(Key::kEnter, true), Event(Kind::kToggleFullScreen)},
        {"Enter alone", KeyDown(Key::kEnter), std::nullopt},
        {"F1", KeyDown(Key::kF1), Event(Kind::kToggleOverlay)},
        {"F1 held", KeyDown(Key::kF1, false, true), std::nullopt},
        {"F12", KeyDown(Key::kF12), Event(Kind::kScreenshot)},
        {"F12 held", KeyDown(Key::kF12, false, true), std::nullopt},
        {"another key", KeyDown(Key::kOther), std::nullopt},
        {"focus gained", Plain(Type::kFocusGained), Event(Kind::kActivated)},
        {"focus lost", Plain(Type::kFocusLost), Event(Kind::kDeactivated)},
        {"window close", Plain(Type::kWindowClose), Event(Kind::kClose)},
        {"quit", Plain(Type::kQuit), Event(Kind::kClose)},
        {"render reset", Plain(Type::kRenderReset), Event(Kind::kRenderReset)},
        {"exposed", Plain(Type::kExposed), Event(Kind::kExposed)},
        {"anything else", Plain(Type::kOther), std::nullopt},
    };
    const LetterboxedDisplay display;
    for (const TranslateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WindowEvent> got = TranslateEvent(c.facts, &display);
        // ASSERT returns from the test on a presence mismatch, so the dereferences below never
        // touch an empty optional.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_EQ(got->kind, c.expected->kind);
        EXPECT_EQ(got->x, c.expected->x);
        EXPECT_EQ(got->y, c.expected->y);
    }

    // Without a device, window points are picture points.
    const std::optional<WindowEvent> direct =
        TranslateEvent(Mouse(Type::kMouseButtonDown, 12, 34), nullptr);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->x, 12);
    EXPECT_EQ(direct->y, 34);
    // With a null display the picture still has 800 columns, so x 800, one past the last, drops
    // the press.
    EXPECT_FALSE(TranslateEvent(Mouse(Type::kMouseButtonDown, 800, 10), nullptr));
}

TEST(SdlEventsTest, TheLoopSleepsUntilTheNextTimerAtMost) {
    // The timer service reads the clock through this lambda, so the test moves time just by
    // assigning to now.
    std::uint64_t now = 1000;
    RealTimerService timers([&now] { return now; });
    EXPECT_EQ(WaitBudgetMs(timers, 100), 100) << "no timer: the longest wait";
    const std::int32_t tick = timers.SetTimer(50, [](std::int32_t) {});
    // Set at 1000 for 50, the timer is due at 1050: the budget is 50 now, 1050 - 1030 = 20 at
    // 1030, and 0 once it is overdue at 1080.
    EXPECT_EQ(WaitBudgetMs(timers, 100), 50);
    now = 1030;
    EXPECT_EQ(WaitBudgetMs(timers, 100), 20);
    now = 1080;
    EXPECT_EQ(WaitBudgetMs(timers, 100), 0) << "overdue: no wait";
    timers.KillTimer(tick);
    timers.SetTimer(5000, [](std::int32_t) {});
    EXPECT_EQ(WaitBudgetMs(timers, 100), 100) << "a far timer: the longest wait";
    // A negative longest wait gives zero, not a negative budget.
    EXPECT_EQ(WaitBudgetMs(timers, -5), 0);
}

TEST(SdlEventsTest, WithoutADisplayThePumpSaysWhy) {
    ScopedEnvironment environment;
    // With no driver named and neither display variable set, Open must fail, leave the pump closed
    // and mention DISPLAY in problem.
    environment.Unset("SDL_VIDEODRIVER");
    environment.Unset("DISPLAY");
    environment.Unset("WAYLAND_DISPLAY");
    SdlEventPump pump;
    std::string problem;
    EXPECT_FALSE(pump.Open(problem));
    EXPECT_FALSE(pump.IsOpen());
    EXPECT_NE(problem.find("DISPLAY"), std::string::npos) << problem;
    // A pump that failed to open still answers Wait, with no events.
    EXPECT_TRUE(pump.Wait(10, nullptr).empty());

    environment.Set("SDL_VIDEODRIVER", "no_such_driver");
    problem.clear();
    EXPECT_FALSE(pump.Open(problem));
    EXPECT_NE(problem.find("no display"), std::string::npos) << problem;
}

TEST(SdlEventsTest, ThePumpWaitsForTheTimeGiven) {
    ScopedEnvironment environment;
    environment.Set("SDL_VIDEODRIVER", "dummy");
    SdlEventPump pump;
    std::string problem;
    ASSERT_TRUE(pump.Open(problem)) << problem;
    pump.Wait(0, nullptr);  // whatever start-up queued
    const auto start = std::chrono::steady_clock::now();
    const std::vector<WindowEvent> events = pump.Wait(60, nullptr);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(events.empty());
    // The lower bound allows 10 ms of timer slack; the upper one only catches a wait that runs far
    // too long.
    EXPECT_GE(waited, std::chrono::milliseconds(50));
    EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST(SdlEventsTest, GameInputWaitingInTheQueueIsDroppedAndTheWindowsOwnEventsKept) {
    ScopedEnvironment environment;
    environment.Set("SDL_VIDEODRIVER", "dummy");
    SdlEventPump pump;
    std::string problem;
    ASSERT_TRUE(pump.Open(problem)) << problem;
    pump.Wait(0, nullptr);  // whatever start-up queued

    // The mouse points lie inside the 800 x 600 picture, so with no display both translate instead
    // of being dropped, and the first round yields all five.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.x = 400;
    press.button.y = 300;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 10;
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event screenshot{};
    screenshot.type = SDL_KEYDOWN;
    screenshot.key.keysym.sym = SDLK_F12;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const std::vector<SDL_Event*> queued{&press, &move, &escape, &screenshot, &quit};
    // SDL_PushEvent copies each event into the queue, so the same structures can be pushed again
    // for the second round.
    for (SDL_Event* event : queued) ASSERT_EQ(SDL_PushEvent(event), 1);
    // Without the drop the queue holds all five, in order.
    ASSERT_EQ(pump.Wait(0, nullptr).size(), 5u);

    for (SDL_Event* event : queued) ASSERT_EQ(SDL_PushEvent(event), 1);
    // DropInput removes the mouse press, the motion and the escape key, while the screenshot key
    // and quit stay, in their queued order.
    pump.DropInput();
    const std::vector<WindowEvent> left = pump.Wait(0, nullptr);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].kind, WindowEvent::Kind::kScreenshot);
    EXPECT_EQ(left[1].kind, WindowEvent::Kind::kClose);
}

}  // namespace
}  // namespace pimbley::platform
