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

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::FileText;
using testing::WaitUntil;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// One X screen as Xvfb keeps it in its frame buffer file (XWD: a header of
// big-endian 32-bit fields, the window name, the colour map, the pixels).
class FrameBuffer {
  public:
    static std::optional<FrameBuffer> Read(const fs::path& file) {
        const std::string bytes = FileText(file);
        FrameBuffer fb;
        if (bytes.size() < 100) return std::nullopt;
        auto field = [&bytes](std::size_t index) {
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < 4; ++i)
                value = (value << 8) | static_cast<unsigned char>(bytes[index * 4 + i]);
            return value;
        };
        const std::uint32_t headerSize = field(0);
        fb.width_ = static_cast<int>(field(4));
        fb.height_ = static_cast<int>(field(5));
        fb.lsbFirst_ = field(7) == 0;
        const std::uint32_t bitsPerPixel = field(11);
        fb.bytesPerLine_ = field(12);
        fb.redMask_ = field(14);
        fb.greenMask_ = field(15);
        fb.blueMask_ = field(16);
        const std::uint32_t colours = field(19);
        if (bitsPerPixel != 32) return std::nullopt;
        fb.offset_ = headerSize + colours * 12;
        if (bytes.size() < fb.offset_ + fb.bytesPerLine_ * static_cast<std::size_t>(fb.height_))
            return std::nullopt;
        fb.bytes_ = bytes;
        return fb;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The pixel's colour as 0xRRGGBB.
    std::uint32_t At(int x, int y) const {
        const std::size_t at = offset_ + bytesPerLine_ * static_cast<std::size_t>(y) + 4u * x;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(
                bytes_[at + static_cast<std::size_t>(lsbFirst_ ? i : 3 - i)]));
            value |= byte << (8 * i);
        }
        return (Channel(value, redMask_) << 16) | (Channel(value, greenMask_) << 8) |
               Channel(value, blueMask_);
    }

    // The smallest rectangle holding every pixel for which `wanted` holds,
    // among those in [x0, x1) x [y0, y1): {left, top, right, bottom}
    // (inclusive), or none.
    template <typename Wanted>
    std::optional<std::vector<int>> Bounds(Wanted wanted, int x0, int y0, int x1, int y1) const {
        int left = width_, top = height_, right = -1, bottom = -1;
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
                if (!wanted(At(x, y))) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0) return std::nullopt;
        return std::vector<int>{left, top, right, bottom};
    }

  private:
    static std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
        if (mask == 0) return 0;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0) ++shift;
        return ((value & mask) >> shift) & 0xFFu;
    }

    std::string bytes_;
    std::size_t offset_ = 0;
    std::size_t bytesPerLine_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool lsbFirst_ = true;
    std::uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
};

bool Blue(std::uint32_t c) {
    return (c & 0xFF) > 150 && ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100;
}

bool Green(std::uint32_t c) {
    return ((c >> 8) & 0xFF) > 150 && ((c >> 16) & 0xFF) < 100 && (c & 0xFF) < 100;
}

// A free X display number: no socket and no lock file of that number.
int FreeDisplay() {
    for (int n = 90 + static_cast<int>(getpid() % 300);; ++n) {
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return n;
    }
}

// `folder`, made first.
std::string Made(const fs::path& folder) {
    fs::create_directories(folder);
    return folder.string();
}

// Xvfb at 1280 x 1024 with its frame buffer in a file, and no window manager.
class BareXServer {
  public:
    explicit BareXServer(const fs::path& work)
        : frames_(work / "frames"),
          number_(FreeDisplay()),
          server_({"Xvfb", Display(), "-screen", "0",
                   std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                   "-fbdir", Made(frames_), "-nolisten", "tcp"},
                  {}, work / "xvfb.log") {}

    // Whether the server runs and takes clients, within 20 s.
    bool Ready() {
        return server_.Started() &&
               WaitUntil([&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(number_)); },
                         20s);
    }
    std::string Display() const { return ":" + std::to_string(number_); }
    fs::path Screen() const { return frames_ / "Xvfb_screen0"; }

  private:
    fs::path frames_;
    int number_;
    ChildProcess server_;
};

bool ToolsInstalled(std::string& missing) {
    for (const char* program : {"Xvfb", "xdotool"}) {
        if (!testing::OnPath(program)) {
            missing =
                std::string(program) + " is not installed (tools/install-deps.sh installs it)";
            return false;
        }
    }
    return true;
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
