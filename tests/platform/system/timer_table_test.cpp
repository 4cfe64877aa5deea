#include "platform/system/timer_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pimbley::platform {
namespace {

// Takes every timer due at `now`, as (id, due time).
std::vector<std::pair<std::int32_t, std::int64_t>> TakeAll(TimerTable& table, std::int64_t now) {
    std::vector<std::pair<std::int32_t, std::int64_t>> taken;
    while (const std::optional<TimerTable::Firing> firing = table.TakeDue(now)) {
        taken.emplace_back(firing->id, firing->due);
    }
    return taken;
}

TEST(TimerTable, TakesByDueTimeThenIdAndEachDueTimerOnce) {
    TimerTable table;
    EXPECT_EQ(table.Add(30, 0, nullptr), 1);
    EXPECT_EQ(table.Add(10, 5, nullptr), 2);  // due 15
    EXPECT_EQ(table.Add(10, 0, nullptr), 3);  // due 10
    EXPECT_EQ(table.Add(15, 0, nullptr), 4);  // due 15, after 2
    EXPECT_EQ(table.NextDue(), 10);
    EXPECT_TRUE(TakeAll(table, 9).empty());

    const std::vector<std::pair<std::int32_t, std::int64_t>> expected{{3, 10}, {2, 15}, {4, 15}};
    EXPECT_EQ(TakeAll(table, 15), expected);
    EXPECT_EQ(table.NextDue(), 20);  // timer 3 again
}

// One period after its due time, unless it is a whole period or more late:
// then one period after now, so a stalled timer fires once, not in a burst.
TEST(TimerTable, ATakenTimerIsDueAgainOnePeriodOnOrAPeriodFromNow) {
    struct Case {
        const char* name;
        std::int64_t now;
        std::int64_t nextDue;
    } cases[] = {{"on time", 10, 20},
                 {"a little late keeps its phase", 15, 20},
                 {"a whole period late", 20, 30},
                 {"a long stall", 95, 105}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimerTable table;
        table.Add(10, 0, nullptr);
        ASSERT_EQ(TakeAll(table, c.now).size(), 1u);
        EXPECT_EQ(table.NextDue(), c.nextDue);
    }
}

TEST(TimerTable, RemovedTimersAreNeverTakenAndTheirIdsNeverReturn) {
    TimerTable table;
    std::vector<std::int32_t> called;
    const std::int32_t first = table.Add(0, 0, [&](std::int32_t id) { called.push_back(id); });
    const std::int32_t second = table.Add(1, 0, nullptr);
    table.Remove(second);
    table.Remove(second);  // unknown by now: ignored
    table.Remove(99);
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.NextDue(), 1) << "an interval under 1 ms counts as 1 ms";

    std::optional<TimerTable::Firing> firing = table.TakeDue(1);
    ASSERT_TRUE(firing);
    // The callback stays with the firing after its timer is removed.
    table.Remove(first);
    (*firing->callback)(firing->id);
    EXPECT_EQ(called, std::vector<std::int32_t>{first});
    EXPECT_FALSE(table.TakeDue(1000));
    EXPECT_FALSE(table.NextDue());
    EXPECT_EQ(table.Add(5, 0, nullptr), 3);
}

}  // namespace
}  // namespace pimbley::platform
