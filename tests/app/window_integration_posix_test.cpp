// The built game in a real X window: a virtual X server from xvfb-run, the
// player's clicks and keys from xdotool, the picture from the game's own F12
// screenshots, and the window closed as a window manager's close button does.
//
// The test runs itself again inside xvfb-run (the variable below tells the
// inner run apart), so that everything it starts shares the one X server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

    // The game's window named `name` at `size`; empty when none appears in time.
    std::string FindWindow(const std::string& name, const std::string& size) {
        return testing::FindWindow([this](std::vector<std::string> args) { return Xdotool(args); },
                                   name, size, 60s);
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
            const std::optional<std::string> found = play.Xdotool(
                {"search", "--onlyvisible", "--name", "^Pimbley: Doctor Poppy's clinic$"});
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
    const std::string game = play.FindWindow("Pimbley: Doctor Poppy's clinic", "800x600");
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

// The lines of a text, without their line ends.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The demo's playthrough up to Pip cured, then Pip's Bobbler round: the hand
// from the bag on Pip's head, PLAY, and a few clicks on the play area.
std::vector<std::string> IntoPipsBobblerRound() {
    std::vector<std::string> lines;
    for (const std::string& line :
         TextLines(FileText(fs::path(PIMBLEY_DEMO) / "playthrough.txt"))) {
        if (line.find("06pipcured") != std::string::npos) break;
        if (line.starts_with("click ") || line.starts_with("move ") || line.starts_with("wait "))
            lines.push_back(line);
    }
    for (const char* line :
         {"click 35 540", "wait 300", "click 100 540", "wait 300", "click 479 263", "wait 3000",
          "click 400 300", "wait 2000", "click 300 200", "wait 400", "click 500 300", "wait 400",
          "move 200 400", "click 200 400", "wait 1500"})
        lines.push_back(line);
    return lines;
}

// The demo played in the window through xdotool with --record, then the
// record replayed headless on a copy of the folder as it was at the start:
// the same trace, the same saved game and help flags.
void RecordInTheXServer() {
    ASSERT_TRUE(testing::OnPath("xdotool"));
    ::pimbley::testing::TempFolder work;
    const fs::path window = work.path() / "window";
    const fs::path replay = work.path() / "replay";
    const fs::path stage = fs::path(PIMBLEY_DEMO).parent_path() / "tools" / "stage-demo.sh";
    for (const fs::path& folder : {window, replay}) {
        ASSERT_EQ(
            RunToEnd({"sh", stage.string(), folder.string()}, {}, work.path() / "stage.log", 60s),
            0)
            << FileText(work.path() / "stage.log");
    }
    const fs::path record = work.path() / "record.txt";
    const fs::path windowTrace = work.path() / "window-trace.txt";
    const fs::path log = work.path() / "game.log";
    ChildProcess game(
        {PIMBLEY_BINARY, "--program-folder", window.string(), "--windowed", "--skip-launcher",
         "--record", record.string(), "--trace", windowTrace.string()},
        {{"SDL_VIDEODRIVER", std::nullopt},
         {"SDL_AUDIODRIVER", "dummy"},
         {"SDL_RENDER_DRIVER", "software"},
         {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
         {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + std::string(PIMBLEY_FIXTURES) +
                              "/sanitizer/lsan_suppressions.txt"}},
        log);
    ASSERT_TRUE(game.Started());
    const auto xdotool = [&work](std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return RunToEnd(args, {}, work.path() / "xdotool.txt", 20s) == 0;
    };
    std::string id;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!xdotool({"search", "--onlyvisible", "--name", "^Pimbley: Doctor Poppy's clinic$"}))
                return false;
            id = TextLines(FileText(work.path() / "xdotool.txt")).front();
            return xdotool({"getwindowgeometry", id}) &&
                   FileText(work.path() / "xdotool.txt").find("800x600") != std::string::npos;
        },
        30s))
        << FileText(log);
    ASSERT_TRUE(xdotool({"windowfocus", id}));
    // The window shows while the game still loads; the doctor's walk starts after.
    std::this_thread::sleep_for(1500ms);
    for (const std::string& line : IntoPipsBobblerRound()) {
        std::istringstream words(line);
        std::string command, x, y;
        words >> command >> x >> y;
        if (command == "wait") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(x)));
        } else {
            std::vector<std::string> args = {"mousemove", "--window", id, x, y};
            if (command == "click") args.insert(args.end(), {"click", "1"});
            ASSERT_TRUE(xdotool(args)) << line;
        }
    }
    std::string problem;
    ASSERT_TRUE(testing::RequestWindowClose(std::stoul(id), problem)) << problem;
    const std::optional<int> status = game.Wait(30s);
    ASSERT_EQ(status, 0) << FileText(log);

    // The window reached Pip's round, and the record names its seed first.
    const std::vector<std::string> played = TextLines(FileText(windowTrace));
    const auto has = [](const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has(played, " screen bobblergame")) << FileText(windowTrace);
    const std::string recorded = FileText(record);
    ASSERT_TRUE(recorded.starts_with("# seed ")) << recorded;
    const std::string seed = recorded.substr(7, recorded.find('\n') - 7);

    const fs::path replayTrace = work.path() / "replay-trace.txt";
    ASSERT_EQ(
        RunToEnd({PIMBLEY_BINARY, "--headless", "--seed", seed, "--program-folder", replay.string(),
                  "--input", record.string(), "--trace", replayTrace.string()},
                 {}, work.path() / "replay.log", 120s),
        0)
        << FileText(work.path() / "replay.log");
    const std::vector<std::string> replayed = TextLines(FileText(replayTrace));
    EXPECT_EQ(replayed.size(), played.size());
    for (std::size_t i = 0; i < std::min(replayed.size(), played.size()); ++i) {
        ASSERT_EQ(replayed[i], played[i]) << "trace line " << i + 1;
    }
    for (const char* file : {"userdata.txt", "HelpSys.txt", "GameRunning.txt"}) {
        EXPECT_EQ(FileText(replay / file), FileText(window / file)) << file;
    }
    EXPECT_NE(FileText(window / "userdata.txt"), "");
}

// Runs `test` again inside xvfb-run, where `inside` plays it.
void RunInXServer(const std::function<void()>& inside,
                  std::chrono::seconds timeout = std::chrono::seconds(90)) {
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
                 {{kInsideXServer, "1"}}, log, timeout);
    ASSERT_TRUE(status.has_value()) << "not done in time\n" << FileText(log);
    EXPECT_EQ(*status, 0) << FileText(log);
    // The inner run must have played, not skipped.
    EXPECT_NE(FileText(log).find("[  PASSED  ] 1 test"), std::string::npos) << FileText(log);
}

TEST(WindowIntegration, LauncherLeadsThroughTheAgeQuestionToTheGame) {
    RunInXServer(LauncherInTheXServer);
}

TEST(WindowIntegration, ARecordedSessionReplaysHeadlessToTheSameTraceAndSave) {
    // About 90 s of play in the window, through the demo to Pip's Bobbler round.
    RunInXServer(RecordInTheXServer, std::chrono::seconds(400));
}

TEST(WindowIntegration, PlaysClicksAndClosesInARealWindow) {
    RunInXServer(PlayInTheXServer);
}

}  // namespace
}  // namespace pimbley
