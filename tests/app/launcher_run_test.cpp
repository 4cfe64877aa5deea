// The launcher end to end: the built program run headless with --launcher on
// a copy of the fixture game (with the demo's figure), driven by the launcher
// commands, checked by its trace, its exit status and the files it left.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/child_process_support.h"
#include "app/game_fixture_support.h"
#include "platform/system/instance_lock.h"
#include "platform/video/png_writer.h"
#include "platform/video/surface.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The trace without its times: "window PimbleyPrompt".
std::vector<std::string> Events(const std::vector<std::string>& trace) {
    // Drops everything up to and including the first space, which is the time. "100 window
    // PimbleyPrompt" becomes "window PimbleyPrompt", and a line without a space is kept whole.
    std::vector<std::string> events;
    for (const std::string& line : trace) {
        const std::size_t space = line.find(' ');
        events.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return events;
}

// Keeps only the show and hide events, in trace order, so tests can compare the exact window
// sequence.
std::vector<std::string> WindowEvents(const std::vector<std::string>& trace) {
    std::vector<std::string> shown;
    for (const std::string& event : Events(trace)) {
        if (event.starts_with("window ") || event.starts_with("hidewindow "))
            shown.push_back(event);
    }
    return shown;
}

class LauncherRun : public ::testing::Test {
  protected:
    LauncherRun() {
        // Puts the demo's rolemodel content into this copy of the fixture game, which the
        // launcher's RoleModel window needs.
        fs::copy(fs::path(PIMBLEY_DEMO) / "Info" / "rolemodel",
                 folder.path() / "Info" / "rolemodel");
    }
    testing::ProgramRun Play(const std::string& script, std::vector<std::string> extra = {}) {
        // --launcher goes in front of any extra arguments the test passes.
        extra.insert(extra.begin(), "--launcher");
        return testing::PlayHeadless(folder, script, extra);
    }
    testing::GameFolder folder;
};

TEST_F(LauncherRun, FirstLaunchAsksTheAgeThenLoadsTheGame) {
    const testing::ProgramRun run = Play("press play\nchoose optEasy\npress ok\nwait 200\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string why;
    // ContainsInOrder writes the reason for a mismatch into why, which is streamed out on failure.
    EXPECT_TRUE(testing::ContainsInOrder(
        Events(run.trace),
        {"window PimbleyPrompt", "window RoleModel", "hidewindow PimbleyPrompt",
         "window frmDifficultyMenu", "hidewindow frmDifficultyMenu", "hidewindow RoleModel",
         "window Zandor_Game_Screen", "window frmProgressBar", "progressbar 25",
         "hidewindow frmProgressBar"},
        why))
        << why;
    // A screen line shows the game itself ran after the launcher hid its windows.
    EXPECT_FALSE(testing::LinesWith(run.trace, " screen ").empty());
    EXPECT_EQ(folder.File("GameMode.txt"), "Normal\r\n");
    EXPECT_EQ(folder.File("DialogMode.txt"), "On\r\n");
    EXPECT_EQ(folder.File("DifficultyLevel.txt"), "Easy\r\n");
    EXPECT_EQ(folder.File("personalize.txt"), "Off\r\n");
    EXPECT_EQ(folder.File("GraphicsMode.txt"), "32\r\n");
    // Off means the run ended cleanly; the killed-process test expects On instead.
    EXPECT_EQ(folder.File("GameRunning.txt"), "Off\r\n");
}

TEST_F(LauncherRun, ProgressBarFollowsTimeToLoad) {
    folder.Write("Info/TimeToLoad.txt", "10\r\n50\r\n100\r\n");
    folder.Write("DialogMode.txt", "On\r\n");
    const testing::ProgramRun run = Play("press play\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Each progress value comes out five times the number in TimeToLoad.txt: 10, 50 and 100 become
    // 50, 250 and 500.
    EXPECT_EQ(testing::LinesWith(Events(run.trace), "progressbar"),
              (std::vector<std::string>{"progressbar 50", "progressbar 250", "progressbar 500"}));
}

// A GameRunning.txt of On is read as an earlier run that did not end cleanly. The launcher then
// opens frmSafeMode before the prompt and writes the choice to GameMode.txt. Both files are
// rewritten each turn because the same folder is reused.
TEST_F(LauncherRun, CrashMarkerAsksForSafeModeBothWays) {
    for (const bool safe : {true, false}) {
        SCOPED_TRACE(safe ? "safe" : "normal");
        folder.Write("GameRunning.txt", "On\r\n");
        folder.Write("GameMode.txt", "Normal\r\n");
        const testing::ProgramRun run =
            Play(std::string("choose ") + (safe ? "optSafe" : "optNormal") + "\npress ok\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(WindowEvents(run.trace),
                  (std::vector<std::string>{"window frmSafeMode", "window RoleModel",
                                            "hidewindow frmSafeMode", "window PimbleyPrompt"}));
        EXPECT_EQ(folder.File("GameMode.txt"), safe ? "Safe\r\n" : "Normal\r\n");
    }
}

// Choosing optYes deletes the saved game, the help flags and GameMode.txt but keeps
// DialogMode.txt. Closing the window then writes the difficulty and personalize choices.
TEST_F(LauncherRun, OptionsResetDeletesProgressAndUnloadWritesTheSettings) {
    folder.Write("userdata.txt", "saved\r\n");
    folder.Write("HelpSys.txt", "flags\r\n");
    folder.Write("DialogMode.txt", "On\r\n");
    const testing::ProgramRun run =
        Play("press options\nchoose optHard\nchoose optOn\nchoose optYes\npress ok\nclosewindow\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(folder.Has("userdata.txt"));
    EXPECT_FALSE(folder.Has("HelpSys.txt"));
    EXPECT_FALSE(folder.Has("GameMode.txt"));
    EXPECT_TRUE(folder.Has("DialogMode.txt"));
    EXPECT_EQ(folder.File("DifficultyLevel.txt"), "Hard\r\n");
    EXPECT_EQ(folder.File("personalize.txt"), "On\r\n");
}

// After close is pressed, the scripted "press play" has no effect: no game window appears, and the
// settings files are neither written nor changed.
TEST_F(LauncherRun, CloseButtonEndsWithoutWritingTheSettings) {
    folder.Write("DifficultyLevel.txt", "Medium\r\n");
    const testing::ProgramRun run = Play("hover close\npress close\nwait 100\npress play\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(folder.File("DifficultyLevel.txt"), "Medium\r\n");
    EXPECT_FALSE(folder.Has("personalize.txt"));
    EXPECT_FALSE(folder.Has("GraphicsMode.txt"));
    EXPECT_EQ(WindowEvents(run.trace).back(), "hidewindow RoleModel");
    EXPECT_TRUE(testing::LinesWith(run.trace, "Zandor_Game_Screen").empty());
}

TEST_F(LauncherRun, LauncherCommandsNeedTheLauncher) {
    const testing::ProgramRun run = testing::PlayHeadless(folder, "press play\n");
    // Status 2 is a script error found before anything runs. ":1:" names the script line that used
    // a launcher command.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(":1: the launcher commands need --launcher"), std::string::npos)
        << run.err;
}

// The test process itself holds the folder's lock, so both a launcher run and a direct run must
// end with status 3. Each shows the message box once and creates neither GameMode.txt nor
// GameRunning.txt.
TEST_F(LauncherRun, SecondCopyIsRefusedWhileTheFirstHoldsTheFolder) {
    platform::InstanceLock first;
    ASSERT_EQ(first.Acquire(folder.str()), platform::InstanceLock::Result::kAcquired);
    for (const bool withLauncher : {true, false}) {
        SCOPED_TRACE(withLauncher ? "--launcher" : "direct");
        const testing::ProgramRun run =
            withLauncher ? Play("press play\n") : testing::PlayHeadless(folder, "wait 100\n");
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_NE(run.err.find("Another version of Pimbley is already running"), std::string::npos);
        EXPECT_EQ(testing::LinesWith(run.trace,
                                     "messagebox Another version of Pimbley is already running")
                      .size(),
                  1u);
        EXPECT_FALSE(folder.Has("GameMode.txt"));
        EXPECT_FALSE(folder.Has("GameRunning.txt"));
    }
    first.Release();
    // Once the lock is released, a new run gets it and ends normally.
    EXPECT_EQ(Play("press close\n").exitCode, 0);
}

TEST_F(LauncherRun, LockGoesWithAKilledProcess) {
    // A copy in a window (SDL's dummy driver) waits at the launcher.
    const fs::path log = folder.path() / "first.log";
    testing::ChildProcess first({PIMBLEY_BINARY, "--program-folder", folder.str()},
                                {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}, log);
    ASSERT_TRUE(first.Started());
    // The appearance of GameMode.txt is taken as a sign that the windowed copy has reached the
    // launcher and holds the lock.
    ASSERT_TRUE(testing::WaitUntil([&] { return folder.Has("GameMode.txt"); }, 30s))
        << testing::FileText(log);
    // While that copy is alive, a headless run is refused with status 3.
    EXPECT_EQ(Play("press close\n").exitCode, 3);
    first.Kill();
    ASSERT_EQ(first.Wait(10s), testing::KilledStatus());
    // After the kill, nothing stops a new run from taking the lock.
    EXPECT_EQ(Play("press close\n").exitCode, 0);
}

}  // namespace
}  // namespace pimbley
