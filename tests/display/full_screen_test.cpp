// The built game in its default full-screen mode on a bare X server: Xvfb at
// 1280 x 1024 with no window manager, as in a kiosk. Nobody grants the full
// screen there, so the game must take the display itself. The picture is read
// from the X server's own frame buffer (Xvfb's -fbdir file, in XWD format),
// never from the game, and the click comes from xdotool.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/child_process_support.h"
#include "app/game_fixture_support.h"
#include "display/x_server_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::BareXServer;
using testing::ChildProcess;
using testing::FileText;
using testing::FrameBuffer;
using testing::kScreenHeight;
using testing::kScreenWidth;
using testing::ToolsInstalled;
using testing::WaitUntil;

bool Blue(std::uint32_t c) {
    return (c & 0xFF) > 150 && ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100;
}

bool Green(std::uint32_t c) {
    return ((c >> 8) & 0xFF) > 150 && ((c >> 16) & 0xFF) < 100 && (c & 0xFF) < 100;
}

TEST(FullScreen, OnABareXServerThePictureFillsTheScreenAndClicksHit) {
    std::string missing;
    if (!ToolsInstalled(missing)) GTEST_SKIP() << missing;
    ::pimbley::testing::TempFolder work;
    BareXServer server(work.path());
    ASSERT_TRUE(server.Ready()) << FileText(work.path() / "xvfb.log");
    const std::string display = server.Display();

    ::pimbley::testing::GameFolder game;
    const fs::path log = work.path() / "game.log";
    ChildProcess play(
        {PIMBLEY_BINARY, "--program-folder", game.str(), "--skip-launcher"},
        {{"DISPLAY", display},
         {"SDL_VIDEODRIVER", std::nullopt},
         {"SDL_AUDIODRIVER", "dummy"},
         {"SDL_RENDER_DRIVER", "software"},
         // The software renderer draws into X's own window picture;
         // otherwise SDL first tries OpenGL for it.
         {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
         {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + std::string(PIMBLEY_FIXTURES) +
                              "/sanitizer/lsan_suppressions.txt"}},
        log);
    ASSERT_TRUE(play.Started());
    const fs::path screen = server.Screen();

    // 800 x 600 scaled by 1.6 to 1280 x 960, bars of 32 pixels above and
    // below. The intro screen's door, a blue square at (380, 280)-(420, 320)
    // of the picture, is then at (608, 480)-(672, 544).
    std::optional<std::vector<int>> door;
    WaitUntil(
        [&] {
            const std::optional<FrameBuffer> fb = FrameBuffer::Read(screen);
            if (!fb) return false;
            door = fb->Bounds(Blue, 0, 0, kScreenWidth, kScreenHeight);
            return door && (*door)[2] - (*door)[0] > 50;
        },
        30s);
    ASSERT_TRUE(door.has_value()) << "no door on the screen\n" << FileText(log);
    const std::optional<FrameBuffer> intro = FrameBuffer::Read(screen);
    ASSERT_TRUE(intro.has_value());
    ASSERT_EQ(intro->Width(), kScreenWidth);
    ASSERT_EQ(intro->Height(), kScreenHeight);
    const std::vector<int> expected{608, 480, 671, 543};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR((*door)[i], expected[i], 2) << i;

    // A click on the door's middle: the first hall, whose quit button, a
    // green square at (742, 22)-(778, 58), lands at (1187, 67)-(1245, 125)
    // (the tool bar's green buttons lie far below).
    ASSERT_EQ(testing::RunToEnd({"xdotool", "mousemove", "640", "512", "click", "1"},
                                {{"DISPLAY", display}}, work.path() / "xdotool.log", 20s),
              0)
        << FileText(work.path() / "xdotool.log");
    std::optional<std::vector<int>> quit;
    WaitUntil(
        [&] {
            const std::optional<FrameBuffer> fb = FrameBuffer::Read(screen);
            if (!fb) return false;
            quit = fb->Bounds(Green, 1000, 0, kScreenWidth, 300);
            return quit.has_value();
        },
        30s);
    ASSERT_TRUE(quit.has_value()) << "the click did not reach the door\n" << FileText(log);
    const std::vector<int> button{1187, 67, 1244, 124};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR((*quit)[i], button[i], 2) << i;

    play.Signal(SIGTERM);
    const std::optional<int> status = play.Wait(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end\n" << FileText(log);
    EXPECT_EQ(*status, 0) << FileText(log);
    EXPECT_EQ(game.File("GameRunning.txt"), "Off\r\n");
}

// Where the machine has no graphics device, OpenGL is a software rasteriser
// that maps tens of megabytes of LLVM into the process. The game in a window,
// the loading window before it included, draws without it, as long as nobody
// asks for a renderer in the environment.
TEST(FullScreen, WithoutAGraphicsDeviceNoSoftwareOpenGlIsLoaded) {
    std::string missing;
    if (!ToolsInstalled(missing)) GTEST_SKIP() << missing;
    if (fs::exists("/dev/dri") || fs::exists("/dev/nvidia0"))
        GTEST_SKIP() << "this machine has a graphics device";
    ::pimbley::testing::TempFolder work;
    BareXServer server(work.path());
    ASSERT_TRUE(server.Ready()) << FileText(work.path() / "xvfb.log");

    // The demo's figure, which the loading window shows.
    ::pimbley::testing::GameFolder game;
    for (const char* folder : {"rolemodel", "launcher"})
        fs::copy(fs::path(PIMBLEY_DEMO) / "Info" / folder, game.path() / "Info" / folder);
    const fs::path log = work.path() / "game.log";
    ChildProcess play(
        {PIMBLEY_BINARY, "--program-folder", game.str(), "--windowed"},
        {{"DISPLAY", server.Display()},
         {"SDL_VIDEODRIVER", std::nullopt},
         {"SDL_AUDIODRIVER", "dummy"},
         {"SDL_RENDER_DRIVER", std::nullopt},
         {"SDL_FRAMEBUFFER_ACCELERATION", std::nullopt},
         {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + std::string(PIMBLEY_FIXTURES) +
                              "/sanitizer/lsan_suppressions.txt"}},
        log);
    ASSERT_TRUE(play.Started());
    // The intro screen's blue door on the screen: loading is over and the
    // game window has drawn.
    const bool drawn = WaitUntil(
        [&] {
            const std::optional<FrameBuffer> fb = FrameBuffer::Read(server.Screen());
            return fb && fb->Bounds(Blue, 0, 0, kScreenWidth, kScreenHeight).has_value();
        },
        60s);
    ASSERT_TRUE(drawn) << "the game drew no intro screen\n" << FileText(log);
    const std::string maps = FileText("/proc/" + std::to_string(play.Pid()) + "/maps");
    ASSERT_NE(maps.find("libSDL2"), std::string::npos) << "no memory map of the game";
    for (const char* library : {"libLLVM", "swrast_dri", "libGLX_mesa"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded";

    play.Signal(SIGTERM);
    const std::optional<int> status = play.Wait(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not end\n" << FileText(log);
    EXPECT_EQ(*status, 0) << FileText(log);
}

}  // namespace
}  // namespace pimbley
