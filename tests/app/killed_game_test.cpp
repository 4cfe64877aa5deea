// End to end, with a kill: the built program run headless on the fixture
// game and killed mid-run (as a crash or the task manager would end it), then
// started again on what it left.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/child_process_support.h"
#include "app/game_fixture_support.h"

namespace pimbley {
namespace {

using testing::Click;
using testing::ContainsInOrder;
using testing::GameFolder;
using testing::LinesWith;
using testing::PlayHeadless;
using testing::ProgramRun;
using testing::Script;
using testing::Slot;

// Where things are in the fixture game (game-window pixels, inside each object).
constexpr const char* kIntroDoor = "400 300";  // intro screen -> floor1hall1
constexpr const char* kLeftDoor = "120 220";   // hall1 -> tool room
constexpr const char* kRightDoor = "520 220";  // rooms -> the hall they belong to
constexpr const char* kScalpel = "110 310";    // in the tool room

TEST(HeadlessGame, AKilledGameKeepsTheProgressOfTheScreensItLeft) {
    GameFolder game;
    testing::TempFolder work;
    // Two screens played (the hall, then the tool room with the scalpel
    // picked up), back in the hall, then a long wait during which the
    // process is killed.
    std::vector<std::string> lines = {
        "wait 100", Click(kIntroDoor), Click(kLeftDoor), "wait 600",           Click(kScalpel),
        "wait 600", Click(kRightDoor), "wait 100",       "message checkpoint", "wait 1000000000"};
    const std::filesystem::path input = work.Write("input.txt", Script(lines));
    const std::filesystem::path trace = work.path() / "trace.txt";
    {
        testing::ChildProcess child({PIMBLEY_BINARY, "--headless", "--program-folder", game.str(),
                                     "--input", input.string(), "--trace", trace.string()},
                                    {}, work.path() / "log.txt");
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(testing::WaitUntil(
            [&] {
                return testing::FileText(trace).find("message checkpoint") != std::string::npos;
            },
            std::chrono::seconds(60)))
            << testing::FileText(work.path() / "log.txt");
        child.Kill();
        EXPECT_EQ(child.Wait(std::chrono::seconds(10)), testing::KilledStatus());
    }
    EXPECT_EQ(game.File("GameRunning.txt"), "On\r\n") << "no clean end";
    EXPECT_EQ(game.File("HelpSys.txt"), "True\r\nFalse\r\nTrue\r\nFalse\r\nTrue\r\n");
    EXPECT_NE(game.File("userdata.txt").find("scalpeltool"), std::string::npos);

    // The next start finds the scalpel in the tool bar, no longer in the tool
    // room, and plays no help twice.
    const ProgramRun second =
        PlayHeadless(game, Script({"wait 100", Click(kIntroDoor), Click(kLeftDoor), "wait 600",
                                   Click(kScalpel), Click(Slot(4))}));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_IN_ORDER(second.trace, {"100 screen floor1hall1", "100 screen floor1emptyroom",
                                   "700 message cursor_scalpel"});
    EXPECT_TRUE(LinesWith(second.trace, "helpmedicalbook").empty());
    EXPECT_TRUE(LinesWith(second.trace, "helptoolroom").empty());
    EXPECT_TRUE(LinesWith(second.trace, "tool_scalpel").empty());
}

}  // namespace
}  // namespace pimbley
