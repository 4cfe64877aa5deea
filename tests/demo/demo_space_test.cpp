// The second floor's labs and the space screen, played by the built program
// headless: the labs passed through with NEXT, the stars and the planet
// clicked for points, and the wormhole back to the hall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo_support.h"

namespace pimbley {
namespace {

using testing::ContainsInOrder;
using testing::DemoFolder;
using testing::DemoRun;
using testing::FindTreeObject;
using testing::LastTree;
using testing::TempFolder;
using testing::TraceTexts;
using testing::TreeObject;

// From the floor-2 hall through the lab door, NEXT on each of the three labs,
// into space.
constexpr const char* kIntoSpace =
    "wait 1000\n"
    "message cs_floor2hall1\n"
    "wait 2000\n"
    // A screen changed by a message, not by a click, lets the next click pass by.
    "click 60 40\n"
    "tree\n"
    "click 335 360\n"
    "wait 3000\n"
    "click 752 375\n"
    "wait 3000\n"
    "click 752 375\n"
    "wait 3000\n"
    "click 752 375\n"
    "wait 3000\n";
// Through the wormhole, home.
constexpr const char* kWormhole = "click 680 390\nwait 3000\n";

DemoRun Play(const DemoFolder& folder, const std::string& script) {
    TempFolder shots;
    return testing::PlayDemoScript(folder, script, shots.path());
}

TEST(DemoSpace, TheDoctorKeepsHerPlaceInTheHallAfterTheLabsSpaceAndTheWormhole) {
    DemoFolder folder;
    const DemoRun run = Play(folder, std::string(kIntoSpace) + kWormhole + "tree\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string why;
    ASSERT_TRUE(ContainsInOrder(TraceTexts(run.trace, "screen"),
                                {"floor2hall1", "puzzlescreen1", "puzzlescreen2", "puzzlescreen3",
                                 "spacescreen", "floor2hall1"},
                                why))
        << why;
    const std::vector<TreeObject> tree = LastTree(run.trace);
    const TreeObject* doctor = FindTreeObject(tree, "floor2hall1/doctor");
    ASSERT_NE(doctor, nullptr);
    EXPECT_EQ(doctor->x, 20);
    EXPECT_EQ(doctor->y, 278);

    // The saved game keeps her where the hall puts her.
    const auto saved = testing::ReadSavedGame(folder.Read("userdata.txt"), why);
    ASSERT_TRUE(saved) << why;
    const testing::SavedObject* inHall = testing::FindSaved(*saved, "floor2hall1", "doctor");
    ASSERT_NE(inHall, nullptr);
    EXPECT_EQ(inHall->x, "20");
    EXPECT_EQ(inHall->y, "278");
}

TEST(DemoSpace, StarsAndThePlanetEarnPointsAndTheScreenShowsTheTotals) {
    DemoFolder folder;
    // Two stars of the pie menu (laid out round its middle at 375, 225), the
    // planet, then the first star again.
    const std::string clicks =
        "tree\nclick 475 250\nwait 1000\nclick 400 325\nwait 1000\nclick 150 180\nwait 1000\n"
        "click 475 250\nwait 1000\ntree\n";
    const DemoRun run = Play(folder, std::string(kIntoSpace) + clicks);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(TraceTexts(run.trace, "points"),
              (std::vector<std::string>{"stars 1", "stars 2", "planets 1", "stars 3"}));

    // The counters on the screen moved with the totals.
    const std::vector<TreeObject> tree = LastTree(run.trace);
    for (const auto& [counter, state] : std::vector<std::pair<std::string, std::string>>{
             {"spacescreen/starcount", "better3"},
             {"spacescreen/planetcount", "better1"},
             {"spacescreen/inventioncount", "default"}}) {
        const TreeObject* shown = FindTreeObject(tree, counter);
        ASSERT_NE(shown, nullptr) << counter;
        EXPECT_TRUE(shown->visible) << counter;
        EXPECT_EQ(shown->state, state) << counter;
    }
}

}  // namespace
}  // namespace pimbley
