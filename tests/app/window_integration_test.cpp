// The built game in a real X window: a virtual X server from xvfb-run, the
// player's clicks and keys from xdotool, the picture from the game's own F12
// screenshots, and the window closed as a window manager's close button does.
//
// The test runs itself again inside xvfb-run (the variable below tells the
// inner run apart), so that everything it starts shares the one X server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/child_process_support.h"
#include "app/game_fixture_support.h"
#include "app/x11_close_support.h"
#include "platform/video/png_writer.h"
#include "platform/video/surface.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::FileText;
using testing::RunToEnd;
using testing::WaitUntil;

constexpr const char* kInsideXServer = "PIMBLEY_TEST_INSIDE_XVFB";

bool InsideXServer() {
    const char* inside = std::getenv(kInsideXServer);
    return inside != nullptr && std::string(inside) == "1";
}

// What the inner run needs around it: the game, its log, xdotool.
class WindowPlay {
  public:
    explicit WindowPlay(bool launcher = false)
        : log_(work_.path() / "game.log"),
          figure_(CopyFigure(folder_, launcher)),
          game_(launcher ? std::vector<std::string>{PIMBLEY_BINARY, "--program-folder",
                                                    folder_.str(), "--windowed"}
                         : std::vector<std::string>{PIMBLEY_BINARY, "--program-folder",
                                                    folder_.str(), "--windowed", "--skip-launcher"},
                {// The X server, not the dummy driver the other tests use.
                 {"SDL_VIDEODRIVER", std::nullopt},
                 {"SDL_AUDIODRIVER", "dummy"},
                 {"SDL_RENDER_DRIVER", "software"},
                 // The software renderer draws into X's own window picture;
                 // otherwise SDL first tries OpenGL for it, whose software
                 // driver leaks at exit.
                 {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
                 {"LSAN_OPTIONS",
                  "print_suppressions=0:suppressions=" + std::string(PIMBLEY_FIXTURES) +
                      "/sanitizer/lsan_suppressions.txt"}},
                log_) {}

    // Runs xdotool with `args`; its output, or none when it failed.
    std::optional<std::string> Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        const fs::path out = work_.path() / ("xdotool" + std::to_string(++runs_) + ".txt");
        const std::optional<int> status = RunToEnd(args, {}, out, 20s);
        if (status != 0) return std::nullopt;
        return FileText(out);
    }

    // Presses F12 until a screenshot satisfies `wanted` (the first frames
    // may not have been drawn yet); the last screenshot taken.
    std::unique_ptr<platform::Surface> ScreenshotUntil(
        const std::function<bool(const platform::Surface&)>& wanted) {
        std::unique_ptr<platform::Surface> shot;
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!Xdotool({"key", "F12"})) return shot;
            const fs::path file = folder_.path() / "screenshots" / Name(++screenshots_);
            if (!WaitUntil([&] { return fs::exists(file); }, 5s)) return shot;
            shot = platform::DecodePng(FileText(file), platform::PixelFormat::XRGB8888);
            if (shot != nullptr && wanted(*shot)) return shot;
            std::this_thread::sleep_for(200ms);
        }
        return shot;
    }

    static std::string Name(int number) {
        std::string digits = std::to_string(number);
        return "screenshot-" + std::string(4 - digits.size(), '0') + digits + ".png";
    }

    std::string Log() const { return FileText(log_); }

    // The demo's figure beside the launcher.
    static bool CopyFigure(const ::pimbley::testing::GameFolder& folder, bool launcher) {
        if (!launcher) return false;
        fs::copy(fs::path(PIMBLEY_DEMO) / "Info" / "rolemodel",
                 folder.path() / "Info" / "rolemodel");
        fs::copy(fs::path(PIMBLEY_DEMO) / "Info" / "launcher", folder.path() / "Info" / "launcher");
        return true;
    }

    // The first visible window named exactly `name` whose geometry shows
    // `size` ("411x556"); empty when none appears in time.
    std::string FindWindow(const std::string& name, const std::string& size) {
        std::string window;
        WaitUntil(
            [&] {
                const std::optional<std::string> found =
                    Xdotool({"search", "--onlyvisible", "--name", "^" + name + "$"});
                if (!found || found->empty()) return false;
                std::istringstream ids(*found);
                for (std::string id; std::getline(ids, id);) {
                    const std::optional<std::string> geometry = Xdotool({"getwindowgeometry", id});
                    if (geometry && geometry->find(size) != std::string::npos) {
                        window = id;
                        return true;
                    }
                }
                return false;
            },
            60s);
        return window;
    }

    bool ClickIn(const std::string& window, int x, int y) {
        return Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y),
                        "click", "1"})
            .has_value();
    }

    ::pimbley::testing::TempFolder work_;
    fs::path log_;
    ::pimbley::testing::GameFolder folder_;
    bool figure_;
    ChildProcess game_;
    int runs_ = 0;
    int screenshots_ = 0;
};

bool Lit(const platform::Surface& shot, int x, int y) {
    return shot.GetPixel(x, y) != 0;
}

void PlayInTheXServer() {
    ASSERT_TRUE(testing::OnPath("xdotool"))
        << "xdotool is not installed (tools/install-deps.sh installs it)";
    WindowPlay play;
    ASSERT_TRUE(play.game_.Started());

    // The game window, once it is shown: 800 x 600, as --windowed asks. A
    // video driver may replace the first X window it made for another (to
    // suit a renderer), so a window counts once it can still be measured.
    std::string window;
    const bool shown = WaitUntil(
        [&] {
            const std::optional<std::string> found =
                play.Xdotool({"search", "--onlyvisible", "--name", "^Quillon 1\\.0$"});
            if (!found || found->empty()) return false;
            window = found->substr(0, found->find('\n'));
            const std::optional<std::string> geometry = play.Xdotool({"getwindowgeometry", window});
            return geometry && geometry->find("800x600") != std::string::npos;
        },
        20s);
    ASSERT_TRUE(shown) << "no 800 x 600 game window\n" << play.Log();
    ASSERT_TRUE(play.Xdotool({"windowfocus", window}));

    // The intro screen: its door, a blue square at (380, 280)-(420, 320).
    std::unique_ptr<platform::Surface> intro =
        play.ScreenshotUntil([](const platform::Surface& s) { return Lit(s, 383, 283); });
    ASSERT_NE(intro, nullptr) << play.Log();
    ASSERT_EQ(intro->Width(), 800);
    ASSERT_EQ(intro->Height(), 600);
    EXPECT_TRUE(Lit(*intro, 383, 283)) << play.Log();
    EXPECT_FALSE(Lit(*intro, 760, 40)) << "no hall yet";

    // A click on the door: the first hall, whose exit to the elevator is a
    // green square at (742, 22)-(778, 58).
    ASSERT_TRUE(play.Xdotool({"mousemove", "--window", window, "400", "300", "click", "1"}));
    std::unique_ptr<platform::Surface> hall =
        play.ScreenshotUntil([](const platform::Surface& s) { return Lit(s, 760, 40); });
    ASSERT_NE(hall, nullptr) << play.Log();
    EXPECT_TRUE(Lit(*hall, 760, 40)) << play.Log();

    // The close button of a window manager: the game ends through its
    // orderly shutdown.
    std::string problem;
    ASSERT_TRUE(testing::RequestWindowClose(std::stoul(window), problem)) << problem;
    const std::optional<int> status = play.game_.Wait(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end\n" << play.Log();
    EXPECT_EQ(*status, 0) << play.Log();
    EXPECT_EQ(play.folder_.File("GameRunning.txt"), "Off\r\n");
    EXPECT_NE(play.folder_.File("userdata.txt").find("floor1hall1"), std::string::npos);
}

void LauncherInTheXServer() {
    ASSERT_TRUE(testing::OnPath("xdotool"));
    WindowPlay play(true);
    ASSERT_TRUE(play.game_.Started());

    // The launcher, 411 x 556, beside the figure; Play first. Each window
    // carries the game's name in its title.
    const std::string launcher = play.FindWindow("Pimbley", "411x556");
    ASSERT_FALSE(launcher.empty()) << "no launcher window\n" << play.Log();
    EXPECT_EQ(play.folder_.File("GameMode.txt"), "Normal\r\n");
    ASSERT_TRUE(play.ClickIn(launcher, 205, 138));

    // The age question (first run): "8+ Years Old", then OK.
    const std::string age = play.FindWindow("Pimbley: Child's Age", "411x465");
    ASSERT_FALSE(age.empty()) << "no age-group window\n" << play.Log();
    ASSERT_TRUE(play.ClickIn(age, 50, 278));
    ASSERT_TRUE(play.ClickIn(age, 205, 390));

    // Through the loading window to the game window; the intro screen's door.
    const std::string game = play.FindWindow("Quillon 1\\.0", "800x600");
    ASSERT_FALSE(game.empty()) << "no game window\n" << play.Log();
    EXPECT_EQ(play.folder_.File("DialogMode.txt"), "On\r\n");
    EXPECT_EQ(play.folder_.File("DifficultyLevel.txt"), "Hard\r\n");
    EXPECT_EQ(play.folder_.File("GameRunning.txt"), "On\r\n");
    ASSERT_TRUE(play.Xdotool({"windowfocus", game}));
    std::unique_ptr<platform::Surface> intro =
        play.ScreenshotUntil([](const platform::Surface& s) { return Lit(s, 383, 283); });
    ASSERT_NE(intro, nullptr) << play.Log();
    EXPECT_TRUE(Lit(*intro, 383, 283)) << play.Log();

    std::string problem;
    ASSERT_TRUE(testing::RequestWindowClose(std::stoul(game), problem)) << problem;
    const std::optional<int> status = play.game_.Wait(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end\n" << play.Log();
    EXPECT_EQ(*status, 0) << play.Log();
    EXPECT_EQ(play.folder_.File("GameRunning.txt"), "Off\r\n");
}

// Runs `test` again inside xvfb-run, where `inside` plays it.
void RunInXServer(const std::function<void()>& inside) {
    if (InsideXServer()) {
        inside();
        return;
    }
    if (!testing::OnPath("xvfb-run")) {
        GTEST_SKIP() << "xvfb-run is not installed (tools/install-deps.sh installs it)";
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    ::pimbley::testing::TempFolder work;
    const fs::path log = work.path() / "inner.log";
    const std::optional<int> status =
        RunToEnd({"xvfb-run", "-a", "-s", "-screen 0 1024x768x24",
                  fs::read_symlink("/proc/self/exe").string(), filter},
                 {{kInsideXServer, "1"}}, log, 90s);
    ASSERT_TRUE(status.has_value()) << "not done after 90 s\n" << FileText(log);
    EXPECT_EQ(*status, 0) << FileText(log);
    // The inner run must have played, not skipped.
    EXPECT_NE(FileText(log).find("[  PASSED  ] 1 test"), std::string::npos) << FileText(log);
}

TEST(WindowIntegration, LauncherLeadsThroughTheAgeQuestionToTheGame) {
    RunInXServer(LauncherInTheXServer);
}

TEST(WindowIntegration, PlaysClicksAndClosesInARealWindow) {
    RunInXServer(PlayInTheXServer);
}

}  // namespace
}  // namespace pimbley
