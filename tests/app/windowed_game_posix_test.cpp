// The built program's windowed run on POSIX: without a display it points to
// the headless game, and a termination signal ends it cleanly.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/child_process_support.h"
#include "app/game_fixture_support.h"
#include "app/windowed_game.h"
#include "support/scoped_environment.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using testing::GameFolder;
using testing::ScopedEnvironment;

TEST(RunWindowedTest, WithoutAFolderOrADisplayItStopsAndPointsToTheHeadlessGame) {
    GameFolder game;
    {
        std::ostringstream err;
        EXPECT_EQ(RunWindowed(WindowedOptions{(game.path() / "nowhere").string()}, err),
                  kWindowedExitUsage);
        EXPECT_NE(err.str().find("not found"), std::string::npos) << err.str();
    }
    ScopedEnvironment environment;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.Unset(name);
    std::ostringstream err;
    EXPECT_EQ(RunWindowed(WindowedOptions{game.str()}, err), kWindowedExitUsage);
    EXPECT_NE(err.str().find("no display"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("--headless"), std::string::npos) << err.str();
    EXPECT_FALSE(game.Has("GameRunning.txt")) << "the game did not start";

    // The program says the same.
    const fs::path log = game.path() / "run.log";
    const std::optional<int> status =
        testing::RunToEnd({PIMBLEY_BINARY, "--program-folder", game.str()},
                          {{"SDL_VIDEODRIVER", std::nullopt},
                           {"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt}},
                          log, std::chrono::seconds(20));
    EXPECT_EQ(status, kWindowedExitUsage) << testing::FileText(log);
    EXPECT_NE(testing::FileText(log).find("pimbley --headless --program-folder DIR"),
              std::string::npos)
        << testing::FileText(log);
    EXPECT_FALSE(game.Has("GameRunning.txt"));
}

// The built program in a window of SDL's dummy video driver (no screen
// needed), ended by a termination signal: it shuts down cleanly.
TEST(RunWindowedTest, ATerminationSignalEndsTheGameCleanly) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        GameFolder game;
        const fs::path log = game.path() / "run.log";
        testing::ChildProcess child(
            {PIMBLEY_BINARY, "--program-folder", game.str(), "--windowed", "--skip-launcher"},
            {{"SDL_VIDEODRIVER", "dummy"},
             {"SDL_AUDIODRIVER", "dummy"},
             {"SDL_RENDER_DRIVER", "software"}},
            log);
        ASSERT_TRUE(child.Started());
        // The marker is written once the signals are the game's.
        testing::WaitUntil(
            [&] { return game.File("GameRunning.txt") == "On\r\n" || !child.Running(); },
            std::chrono::seconds(20));
        ASSERT_EQ(game.File("GameRunning.txt"), "On\r\n") << testing::FileText(log);
        // Let it play a little: frames and the timers run in the loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        child.Signal(signal);
        const std::optional<int> status = child.Wait(std::chrono::seconds(20));
        ASSERT_TRUE(status.has_value()) << "still running\n" << testing::FileText(log);
        EXPECT_EQ(*status, 0) << testing::FileText(log);
        EXPECT_EQ(game.File("GameRunning.txt"), "Off\r\n");
        EXPECT_TRUE(game.Has("userdata.txt")) << "the game was saved";
        EXPECT_NE(testing::FileText(log).find("signal " + std::to_string(signal)),
                  std::string::npos)
            << testing::FileText(log);
    }
}

}  // namespace
}  // namespace pimbley
