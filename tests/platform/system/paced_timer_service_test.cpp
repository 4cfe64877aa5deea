/*
 * Tests PacedTimerService, whose game time moves only when the caller calls Advance, by steps
 * measured off the wall clock it is given as a tick source. StepMs reports how far game time may
 * move now. Advance moves it and fires timers at their due instants. WaitBudgetMs caps a wait at
 * the next due time. A step is capped at kLongestStepMs, and the rest of a longer gap is never
 * made up.
 */
#include "platform/system/paced_timer_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace pimbley::platform {
namespace {

using Firing = std::pair<std::int32_t, std::int64_t>;  // (id, game time during the callback)

// A wall clock the test moves by hand, started far from 0.
struct Wall {
    // Starting far from 0 shows that game time counts from the service's creation, not from the
    // wall clock's own zero.
    std::uint64_t now = 5'000'000;
    PacedTimerService::TickSource Source() {
        return [this] { return now; };
    }
};

TEST(PacedTimerService, GameTimeFollowsTheWallClockInStepsFiringAtDueInstants) {
    Wall wall;
    PacedTimerService clock(wall.Source());
    std::vector<Firing> fired;
    clock.SetTimer(20, [&](std::int32_t id) { fired.emplace_back(id, clock.NowMs()); });
    EXPECT_EQ(clock.NowMs(), 0);
    EXPECT_EQ(clock.StepMs(), 0) << "no wall time has passed";
    // The 20 ms timer is due at game time 20, so a 100 ms wait is cut to 20.
    EXPECT_EQ(clock.WaitBudgetMs(100), 20);

    wall.now += 45;
    EXPECT_EQ(clock.WaitBudgetMs(100), 0) << "a timer is due";
    const std::int64_t step = clock.StepMs();
    EXPECT_EQ(step, 45);
    EXPECT_EQ(clock.StepMs(), 45) << "asking again changes nothing";
    clock.Advance(step);
    EXPECT_EQ(clock.NowMs(), 45);
    // Moving 45 ms fires the timer at 20 and at 40, with NowMs reading each due instant. The next
    // one is due at 60, which leaves 15 ms of budget.
    EXPECT_EQ(fired, (std::vector<Firing>{{1, 20}, {1, 40}}));
    EXPECT_EQ(clock.StepMs(), 0);
    EXPECT_EQ(clock.WaitBudgetMs(100), 15);
    EXPECT_EQ(clock.WaitBudgetMs(10), 10);
}

TEST(PacedTimerService, ALongBusySpellMovesOneStepAndFallsBehindForGood) {
    Wall wall;
    PacedTimerService clock(wall.Source());
    int ticks = 0;
    clock.SetTimer(50, [&](std::int32_t) { ++ticks; });

    wall.now += 2000;  // a screen that took two seconds to load
    const std::int64_t step = clock.StepMs();
    // 2000 ms of wall time yields a single step of kLongestStepMs, and StepMs is 0 again
    // afterwards.
    EXPECT_EQ(step, PacedTimerService::kLongestStepMs);
    clock.Advance(step);
    EXPECT_EQ(ticks, 1) << "no burst of catch-up ticks";
    EXPECT_EQ(clock.StepMs(), 0) << "the rest of the gap is dropped";

    wall.now += 30;
    EXPECT_EQ(clock.StepMs(), 30) << "from there on it keeps up again";
}

}  // namespace
}  // namespace pimbley::platform
