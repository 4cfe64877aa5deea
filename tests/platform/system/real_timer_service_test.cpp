/*
 * Tests RealTimerService against a clock the fixture holds and the test sets by hand. FireDue runs
 * every timer due at the current clock value. A timer a whole period or more late fires once and
 * is then due a period after now, while a slightly late one keeps its phase. A kill made inside a
 * callback takes effect within the same FireDue, and a timer set from a callback waits a full
 * period.
 */
#include "platform/system/real_timer_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace pimbley::platform {
namespace {

class RealTimerServiceTest : public ::testing::Test {
  protected:
    // The clock starts at 1000, so due times read as 1000 plus the interval.
    std::uint64_t clock = 1000;
    RealTimerService timers{[this] { return clock; }};
    std::vector<std::pair<std::int32_t, std::int64_t>> fired;
    TimerCallback Record() {
        return [this](std::int32_t id) { fired.emplace_back(id, timers.NowMs()); };
    }
};

TEST_F(RealTimerServiceTest, AfterALongStallATimerFiresOnceAndReArmsFromNow) {
    const auto id = timers.SetTimer(50, Record());
    EXPECT_EQ(timers.NextDueMs(), 1050);
    // 1507 is ten periods and 7 ms past the start. Both FireDue calls together still fire the
    // timer once, and it is next due at 1557.
    clock = 1000 + 50 * 10 + 7;  // ten periods late
    timers.FireDue();
    timers.FireDue();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].first, id);
    EXPECT_EQ(timers.NextDueMs(), 1507 + 50);
}

TEST_F(RealTimerServiceTest, ASlightlyLateTimerKeepsItsPhase) {
    timers.SetTimer(50, Record());
    // At 1063 the timer is 13 ms late, under a period, so it is next due at 1100 and not 1113. At
    // 1099 it is not yet due.
    clock = 1063;
    timers.FireDue();
    EXPECT_EQ(timers.NextDueMs(), 1100);
    clock = 1099;
    timers.FireDue();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(RealTimerServiceTest, DueTimersFireInOrderOfDueTimeThenIdAndKillsTakeEffectAtOnce) {
    std::int32_t victim = 0;
    const auto killer = timers.SetTimer(30, [&](std::int32_t id) {
        fired.emplace_back(id, timers.NowMs());
        timers.KillTimer(victim);
    });
    const auto early = timers.SetTimer(20, Record());
    victim = timers.SetTimer(30, Record());
    const auto other = timers.SetTimer(30, Record());
    clock = 1040;
    timers.FireDue();
    // early is due first; the three due at 1030 go by id, and the victim is
    // killed before its turn.
    const std::vector<std::pair<std::int32_t, std::int64_t>> expected{
        {early, 1040}, {killer, 1040}, {other, 1040}};
    EXPECT_EQ(fired, expected);
    // Three timers remain because the kill removes the victim for good, while early, killer and
    // other stay armed.
    EXPECT_EQ(timers.ActiveTimers(), 3u);
}

TEST_F(RealTimerServiceTest, TimersSetByACallbackWaitForTheirPeriod) {
    int inner = 0;
    timers.SetTimer(10, [&](std::int32_t id) {
        timers.KillTimer(id);
        timers.SetTimer(10, [&](std::int32_t) { ++inner; });
    });
    clock = 1010;
    // At 1010 the outer timer kills itself and sets an inner one due at 1020, so inner stays 0
    // until the clock reaches 1020.
    timers.FireDue();
    EXPECT_EQ(inner, 0);
    clock = 1020;
    timers.FireDue();
    EXPECT_EQ(inner, 1);
}

}  // namespace
}  // namespace pimbley::platform
