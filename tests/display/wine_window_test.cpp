// The Windows build in a real window under Wine, beside this build, on one
// bare X server: each starts at its launcher, Enter on Play and Enter on the
// age question reach the game, and its F12 screenshots of the intro, once the
// doctor has walked in, show the very pictures the headless runner draws of
// it, pixel for pixel: the two of the start button's pulse. So the two
// builds' screenshots of the same frame are the same.
// tools/windows/window-test.sh names the Windows program (the packaged
// pimbley.exe) in PIMBLEY_WINDOWS_GAME; without it the test says so.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/child_process_support.h"
#include "app/x11_close_support.h"
#include "demo/demo_support.h"
#include "display/x_server_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::BareXServer;
using testing::ChildProcess;
using testing::EnvironmentChanges;
using testing::FileText;
using testing::WaitUntil;

// One build of the game, started in a window on its own program folder.
struct Build {
    std::string name;
    std::vector<std::string> command;
    fs::path folder;
    EnvironmentChanges environment;
};

class WindowDriver {
  public:
    WindowDriver(const BareXServer& server, fs::path work)
        : display_(server.Display()), work_(std::move(work)) {}

    // Runs xdotool on the server; its output, or none when it failed.
    std::optional<std::string> Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        const fs::path out = work_ / ("xdotool" + std::to_string(++runs_) + ".txt");
        if (testing::RunToEnd(args, {{"DISPLAY", display_}}, out, 20s) != 0) return std::nullopt;
        return FileText(out);
    }

    // The game's window titled `title` at `size`, waiting long enough for
    // Wine's first start in a prefix, which is slow.
    std::string FindWindow(const std::string& title, const std::string& size,
                           std::chrono::seconds timeout = 90s) {
        return testing::FindWindow([this](std::vector<std::string> args) { return Xdotool(args); },
                                   title, size, timeout);
    }

    // The key as a player presses it, with the window holding the focus.
    bool Press(const std::string& window, const std::string& key) {
        return Xdotool({"windowfocus", "--sync", window}).has_value() &&
               Xdotool({"key", key}).has_value();
    }

  private:
    std::string display_;
    fs::path work_;
    int runs_ = 0;
};

std::string ScreenshotName(int number) {
    const std::string digits = std::to_string(number);
    return "screenshot-" + std::string(4 - digits.size(), '0') + digits + ".png";
}

// Plays `build` from its launcher to the intro, presses F12 until every one
// of `pictures` has been among its screenshots, and closes the game; how many
// of them were.
std::size_t PlayToTheIntro(const BareXServer& server, const Build& build, const fs::path& work,
                           const std::vector<std::string>& pictures) {
    fs::create_directories(work);
    WindowDriver x(server, work);
    const fs::path log = work / "game.log";
    ChildProcess game(build.command, build.environment, log);
    if (!game.Started()) {
        ADD_FAILURE() << build.name << ": the game did not start";
        return 0;
    }

    // The launcher, Play focused first; then the age question of a first
    // start, answered with its default.
    const std::string launcher = x.FindWindow("Pimbley", "411x556");
    if (launcher.empty() || !x.Press(launcher, "Return")) {
        ADD_FAILURE() << build.name << ": no launcher to press Play on\n" << FileText(log);
        return 0;
    }
    const std::string age = x.FindWindow("Pimbley: Child's Age", "411x465");
    if (age.empty() || !x.Press(age, "Return")) {
        ADD_FAILURE() << build.name << ": no age question to answer\n" << FileText(log);
        return 0;
    }
    const std::string window = x.FindWindow("Pimbley: Doctor Poppy's clinic", "800x600");
    if (window.empty()) {
        ADD_FAILURE() << build.name << ": no game window\n" << FileText(log);
        return 0;
    }
    EXPECT_EQ(FileText(build.folder / "DialogMode.txt"), "On\r\n") << build.name;
    EXPECT_EQ(FileText(build.folder / "GameRunning.txt"), "On\r\n") << build.name;

    // The doctor walks in for seven seconds; then only the start button's
    // pulse changes the picture.
    std::vector<bool> seen(pictures.size(), false);
    std::size_t found = 0;
    std::string last;
    for (int number = 1; number <= 150 && found < pictures.size(); ++number) {
        const fs::path file = build.folder / "screenshots" / ScreenshotName(number);
        if (!x.Press(window, "F12") || !WaitUntil([&] { return fs::exists(file); }, 10s)) {
            ADD_FAILURE() << build.name << ": F12 wrote no " << file << "\n" << FileText(log);
            break;
        }
        last = FileText(file);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (!seen[i] && testing::ComparePictures(pictures[i], last).empty()) {
                seen[i] = true;
                ++found;
            }
        }
        std::this_thread::sleep_for(150ms);
    }
    EXPECT_EQ(found, pictures.size())
        << build.name << ": the last screenshot against the first picture: "
        << testing::ComparePictures(pictures.front(), last);

    // The close button of a window manager: the orderly shutdown.
    std::string problem;
    EXPECT_TRUE(testing::RequestWindowClose(std::stoul(window), problem)) << problem;
    const std::optional<int> status = game.Wait(60s);
    EXPECT_EQ(status, std::optional<int>(0)) << build.name << "\n" << FileText(log);
    EXPECT_EQ(FileText(build.folder / "GameRunning.txt"), "Off\r\n") << build.name;
    return found;
}

TEST(WineWindow, FromTheLauncherToTheIntroAsOnLinux) {
    const char* exe = std::getenv("PIMBLEY_WINDOWS_GAME");
    if (exe == nullptr || *exe == '\0')
        GTEST_SKIP() << "PIMBLEY_WINDOWS_GAME names no Windows build";
    std::string missing;
    if (!testing::ToolsInstalled(missing)) GTEST_SKIP() << missing;
    if (!testing::OnPath("wine")) GTEST_SKIP() << "wine is not installed";

    ::pimbley::testing::TempFolder work;
    BareXServer server(work.path());
    ASSERT_TRUE(server.Ready()) << FileText(work.path() / "xvfb.log");
    // The close request goes to the display this process names, for this
    // test only.
    const char* before = std::getenv("DISPLAY");
    const std::optional<std::string> display =
        before == nullptr ? std::nullopt : std::optional<std::string>(before);
    ASSERT_EQ(setenv("DISPLAY", server.Display().c_str(), 1), 0);
    const std::shared_ptr<void> restore(nullptr, [&display](void*) {
        if (display) {
            setenv("DISPLAY", display->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    });

    const EnvironmentChanges common{{"DISPLAY", server.Display()},
                                    {"SDL_VIDEODRIVER", std::nullopt},
                                    {"SDL_AUDIODRIVER", "dummy"},
                                    {"SDL_RENDER_DRIVER", "software"},
                                    {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};

    // The intro at rest, drawn by the headless runner: the start button's
    // pulse, in its two pictures.
    testing::DemoFolder headlessFolder;
    ::pimbley::testing::TempFolder shots;
    const testing::DemoRun run = testing::PlayDemoScript(
        headlessFolder, "wait 20000\nscreenshot a.png\nwait 450\nscreenshot b.png\n", shots.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> pulse{FileText(shots.path() / "a.png"),
                                         FileText(shots.path() / "b.png")};
    ASSERT_NE(testing::ComparePictures(pulse[0], pulse[1]), "");

    testing::DemoFolder linuxFolder;
    EnvironmentChanges linuxEnvironment = common;
    linuxEnvironment.push_back(
        {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + std::string(PIMBLEY_FIXTURES) +
                             "/sanitizer/lsan_suppressions.txt"});
    EXPECT_EQ(PlayToTheIntro(server,
                             {"Linux",
                              {PIMBLEY_BINARY, "--program-folder", linuxFolder.str(), "--windowed"},
                              linuxFolder.path(),
                              linuxEnvironment},
                             work.path() / "linux", pulse),
              pulse.size());

    // The packaged program and its dialogs' font, in a folder that holds the
    // demo: its program folder, as when a player unzips the package.
    testing::DemoFolder windowsFolder;
    const fs::path package = fs::path(exe).parent_path();
    fs::copy_file(exe, windowsFolder.path() / "pimbley.exe");
    fs::copy(package / "fonts", windowsFolder.path() / "fonts");
    EnvironmentChanges windowsEnvironment = common;
    windowsEnvironment.push_back({"WINEDEBUG", "-all"});
    // No offer to install Wine's .NET or browser in a new prefix.
    windowsEnvironment.push_back({"WINEDLLOVERRIDES", "mscoree,mshtml="});
    if (std::getenv("WINEPREFIX") == nullptr)
        windowsEnvironment.push_back({"WINEPREFIX", (work.path() / "wineprefix").string()});
    EXPECT_EQ(
        PlayToTheIntro(server,
                       {"Windows",
                        {"wine", (windowsFolder.path() / "pimbley.exe").string(), "--windowed"},
                        windowsFolder.path(),
                        windowsEnvironment},
                       work.path() / "windows", pulse),
        pulse.size());
}

}  // namespace
}  // namespace pimbley
