/*
 * Tests VirtualTimerService, whose clock moves only by Advance. Each timer that falls due along
 * the way fires, and its callback sees NowMs equal to that due instant. Timers due at the same
 * time fire in order of id. Ids count up from 1 and are not reused, and killing an unknown id does
 * nothing. A callback may kill or set timers, itself included, and the change holds at once.
 * Intervals under 1 ms act as 1 ms, and a negative Advance leaves the clock alone.
 */
#include "platform/system/virtual_timer_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace pimbley::platform {
namespace {

using Firing = std::pair<std::int32_t, std::int64_t>;  // (id, clock during the callback)

TEST(VirtualTimerService, FiresInOrderOfDueTimeThenIdAtEachDueInstant) {
    VirtualTimerService timers;
    std::vector<Firing> fired;
    auto record = [&](std::int32_t id) { fired.emplace_back(id, timers.NowMs()); };
    EXPECT_EQ(timers.SetTimer(20, record), 1);
    EXPECT_EQ(timers.SetTimer(10, record), 2);
    EXPECT_EQ(timers.SetTimer(30, record), 3);

    timers.Advance(60);

    // Over 60 ms, periods of 20, 10 and 30 give 3, 6 and 2 firings, eleven in all. At 20, 30, 40
    // and 60 the lower id goes first.
    const std::vector<Firing> expected{{2, 10}, {1, 20}, {2, 20}, {2, 30}, {3, 30}, {1, 40},
                                       {2, 40}, {2, 50}, {1, 60}, {2, 60}, {3, 60}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(timers.NowMs(), 60);
}

TEST(VirtualTimerService, SmallStepsFireTheSameSequenceAsOneLargeStep) {
    std::vector<Firing> once, stepped;
    for (auto* log : {&once, &stepped}) {
        VirtualTimerService timers;
        auto record = [&timers, log](std::int32_t id) { log->emplace_back(id, timers.NowMs()); };
        timers.SetTimer(7, record);
        timers.SetTimer(5, record);
        if (log == &once) {
            timers.Advance(70);
        } else {
            // 23 steps of 3 ms plus one of 1 ms add up to the 70 ms of the single Advance.
            for (int i = 0; i < 23; ++i) timers.Advance(3);
            timers.Advance(1);
        }
    }
    EXPECT_EQ(once, stepped);
    // Over 70 ms the 7 ms timer fires 10 times and the 5 ms timer 14 times.
    EXPECT_EQ(once.size(), 10u + 14u);
}

TEST(VirtualTimerService, CallbacksMaySetAndKillTimersIncludingThemselves) {
    VirtualTimerService timers;
    std::vector<Firing> fired;
    std::int32_t self = 0, victim = 0, spawned = 0;
    auto record = [&](std::int32_t id) { fired.emplace_back(id, timers.NowMs()); };
    self = timers.SetTimer(10, [&](std::int32_t id) {
        record(id);
        timers.KillTimer(id);      // its own stored callback is destroyed here
        timers.KillTimer(victim);  // due at this same instant, must not fire
        spawned = timers.SetTimer(5, record);
    });
    victim = timers.SetTimer(10, record);

    timers.Advance(25);

    // The spawned timer gets id 3, after self and victim. Set at 10 with a 5 ms period, it fires
    // at 15, 20 and 25, and it is the only timer left.
    EXPECT_EQ(spawned, 3);
    const std::vector<Firing> expected{{self, 10}, {spawned, 15}, {spawned, 20}, {spawned, 25}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(timers.ActiveTimers(), 1u);
}

TEST(VirtualTimerService, IdsAreNeverReusedAndUnknownIdsAreIgnored) {
    VirtualTimerService timers;
    const auto a = timers.SetTimer(10, nullptr);
    timers.KillTimer(a);
    timers.KillTimer(a);
    timers.KillTimer(999);
    const auto b = timers.SetTimer(10, nullptr);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    timers.Advance(100);  // a timer without a callback just ticks
    // b was set at 0 with a 10 ms period, so after firing at 100 it is next due at 110.
    EXPECT_EQ(timers.NextDueMs(), 110);
}

TEST(VirtualTimerService, NonPositiveIntervalsAndSpansDoNotHang) {
    VirtualTimerService timers;
    int ticks = 0;
    timers.SetTimer(0, [&](std::int32_t) { ++ticks; });
    timers.Advance(-5);
    EXPECT_EQ(timers.NowMs(), 0);
    timers.Advance(10);
    // A 0 ms interval fires once per millisecond, 10 times over 10 ms. The earlier -5 step left
    // the clock at 0.
    EXPECT_EQ(ticks, 10);  // one per millisecond, the shortest period
}

}  // namespace
}  // namespace pimbley::platform
