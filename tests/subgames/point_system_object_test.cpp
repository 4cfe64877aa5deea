/*
 * Feeds point messages to a `PointSystemObject` and checks the running total kept for each class
 * name, in the order the classes first appear. It also checks how many content errors were
 * reported. Each case gets a fresh program state, so errors and registries never carry over
 * between cases. Two further tests cover a message that is not about points and the trace line
 * written for each new total.
 */
#include "subgames/points/point_system_object.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/registries.h"
#include "program/program_state.h"

namespace pimbley {
namespace {

using Totals = std::vector<std::pair<std::string, int>>;

struct PointsCase {
    const char* name;
    std::vector<std::string> messages;
    Totals totals;
    // Cases without faults leave this at zero.
    std::size_t errors = 0;
};

Totals TotalsOf(const PointSystemObject& points) {
    Totals totals;
    // Keeps the order of `Items`, so expected totals list classes in the order they were first
    // seen.
    for (const PointItem& item : points.Items()) {
        totals.emplace_back(item.m_strPointClassName, item.m_nPoints);
    }
    return totals;
}

class PointSystemTest : public ::testing::TestWithParam<PointsCase> {};

TEST_P(PointSystemTest, KeepsOneTotalPerClass) {
    const PointsCase& c = GetParam();
    // A fresh program state per case starts with no content errors.
    ScopedProgramState program;
    PointSystemObject points;
    for (const std::string& message : c.messages)
        points.HandleMessage(message, nullptr, false, false);
    EXPECT_EQ(TotalsOf(points), c.totals);
    EXPECT_EQ(program->diagnostics.contentErrors.size(), c.errors);
}

// Each case is named after its `name`, so names must be unique identifiers. In "Rounding", halves
// go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -0.5 becomes 0. In "ClampedHigh",
// 32000 + 32000 = 64000 is held at 32767 with one error. In "AmountBeyondSixteenBits", 40000 adds
// nothing and creates no class.
INSTANTIATE_TEST_SUITE_P(
    Messages, PointSystemTest,
    ::testing::Values(
        PointsCase{"AddTwice", {"addpoints_stars_5", "addpoints_stars_3"}, {{"stars", 8}}},
        PointsCase{"TwoClasses", {"addpoints_stars_2_planets_4"}, {{"stars", 2}, {"planets", 4}}},
        PointsCase{"RemoveFromNothing", {"removepoints_moons_2"}, {{"moons", -2}}},
        PointsCase{"NoNumber", {"addpoints_stars"}, {}},
        PointsCase{"LastWordWithoutPartner", {"addpoints_stars_2_planets"}, {{"stars", 2}}},
        PointsCase{"CaseIgnored",
                   {"addpoints_stars_1", "ADDPOINTS_Stars_1", "RemovePoints_STARS_5"},
                   {{"stars", -3}}},
        PointsCase{"RunsOfUnderscores", {"addpoints__stars___2_"}, {{"stars", 2}}},
        PointsCase{"Rounding", {"addpoints_a_2.5_b_3.5_c_-0.5"}, {{"a", 2}, {"b", 4}, {"c", 0}}},
        PointsCase{
            "AddClassStartsAtZero", {"addclass_comets", "addpoints_comets_3"}, {{"comets", 3}}},
        // Faults: reported, and the totals stay sound.
        PointsCase{"AddClassTwice", {"addpoints_comets_3", "addclass_Comets"}, {{"comets", 3}}, 1},
        PointsCase{"NotANumber", {"addpoints_stars_many_moons_1"}, {{"moons", 1}}, 1},
        PointsCase{"ClampedHigh",
                   {"addpoints_stars_32000", "addpoints_stars_32000"},
                   {{"stars", 32767}},
                   1},
        PointsCase{"ClampedLow",
                   {"removepoints_stars_32000", "removepoints_stars_32000"},
                   {{"stars", -32768}},
                   1},
        PointsCase{"AmountBeyondSixteenBits",
                   {"addpoints_stars_40000", "addpoints_moons_1"},
                   {{"moons", 1}},
                   1}),
    [](const ::testing::TestParamInfo<PointsCase>& info) { return std::string(info.param.name); });

TEST(PointSystemTest, OtherMessagesGoToTheObjectItself) {
    ScopedProgramState program;
    // These reported coordinates are what "getcoords" copies into the object's position.
    program->registries().lastReportedX = 7;
    program->registries().lastReportedY = 9;
    PointSystemObject points;
    points.HandleMessage("getcoords", nullptr, false, false);
    EXPECT_EQ(points.xpos(), 7);
    EXPECT_EQ(points.ypos(), 9);
    EXPECT_TRUE(points.Items().empty());
}

TEST(PointSystemTest, TracesEachNewTotal) {
    ScopedProgramState program;
    std::vector<std::string> lines;
    // Each new total is traced with kind "points" and the text "class total".
    program->diagnostics.trace = [&lines](const std::string& kind, const std::string& text) {
        lines.push_back(kind + " " + text);
    };
    PointSystemObject points;
    points.HandleMessage("addpoints_light_1_matter_2", nullptr, false, false);
    EXPECT_EQ(lines, (std::vector<std::string>{"points light 1", "points matter 2"}));
    // Class lookup ignores case: "LIGHT" finds "light".
    EXPECT_EQ(points.Points("LIGHT"), 1);
    // The hook captures the local `lines`, so it is removed before `lines` goes away.
    program->diagnostics.trace = nullptr;
}

}  // namespace
}  // namespace pimbley
