// The launcher's figure and the loading window on a bare X server, read back
// from the X server's own frame buffer: the figure shows beside the launcher
// in every frame of its animation, and the loading window stays in front of
// the game window while the bar grows.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/child_process_support.h"
#include "app/game_fixture_support.h"
#include "display/x_server_support.h"
#include "support/bmp_fixture_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::BareXServer;
using testing::ChildProcess;
using testing::FileText;
using testing::FrameBuffer;
using testing::WaitUntil;

// Where the figure window stands (the launcher's own choice) and the
// loading window (the windowed game's).
constexpr int kFigureLeft = 40;
constexpr int kFigureTop = 40;
// The loading window's top-left corner; the bar's row and the pixel that proves the window is in
// front are measured from it.
constexpr int kProgressLeft = 120;
constexpr int kProgressTop = 120;

// Makes the parent folders first and writes in binary mode, so the CRLF line ends of the fixture
// texts reach the file as given.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Pixels read as 0xRRGGBB: red above 200 in the high byte and both other bytes below 60, which
// leaves room for slight shading.
bool Red(std::uint32_t c) {
    return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60;
}

// Only exact 0x0000FF counts, so the count along the bar stops at the first pixel that is blended
// or covered by another window.
bool PureBlue(std::uint32_t c) {
    return c == 0x0000FF;
}

// The figure's key colour; any such pixel on the screen means the window was not cut to the
// figure's shape.
bool Grey(std::uint32_t c) {
    return c == 0xC8C8C8;
}

// How many pixels of the rectangle satisfy `wanted`.
template <typename Wanted>
int Count(const FrameBuffer& fb, Wanted wanted, int x0, int y0, int w, int h) {
    int count = 0;
    // Covers columns x0 to x0 + w - 1 and rows y0 to y0 + h - 1; a 20 x 20 square gives a count
    // from 0 to 400.
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) count += wanted(fb.At(x, y)) ? 1 : 0;
    }
    return count;
}

// Starts the game binary on the bare X server with dummy audio, the software renderer and the leak
// suppressions file; without `windowed` it runs in its default full screen.
ChildProcess StartGame(const BareXServer& server, const testing::GameFolder& game,
                       const fs::path& log, bool windowed) {
    std::vector<std::string> args{PIMBLEY_BINARY, "--program-folder", game.str()};
    if (windowed) args.push_back("--windowed");
    return ChildProcess(
        args,
        {{"DISPLAY", server.Display()},
         {"SDL_VIDEODRIVER", std::nullopt},
         {"SDL_AUDIODRIVER", "dummy"},
         {"SDL_RENDER_DRIVER", "software"},
         {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
         {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + std::string(PIMBLEY_FIXTURES) +
                              "/sanitizer/lsan_suppressions.txt"}},
        log);
}

// Sends SIGTERM and expects exit status 0 within 30 seconds; an ASSERT here leaves only this
// helper, so the calling test goes on after it.
void EndGame(ChildProcess& play, const fs::path& log) {
    play.Signal(SIGTERM);
    const std::optional<int> status = play.Wait(30s);
    ASSERT_TRUE(status.has_value()) << "the game did not end\n" << FileText(log);
    EXPECT_EQ(*status, 0) << FileText(log);
}

// A figure of two 40 x 40 frames on the key colour: a red square at the
// top left, then one at the bottom right. Each frame shows 300 ms.
void WriteTwoFrameFigure(const fs::path& info) {
    const fs::path folder = info / "rolemodel";
    // Emptied first, so no file of the demo's figure is mixed with this one.
    fs::remove_all(folder);
    // One 80 x 40 strip holds both 40 x 40 frames side by side, all key colour to begin with.
    testing::BmpPixels pixels = testing::SolidPixels(80, 40, 0xC8C8C8);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Frame a's square: strip pixels x 0 to 19, y 0 to 19, the top left of the frame
            // starting at x 0.
            pixels.rgb[static_cast<std::size_t>(y * 80 + x)] = 0xFF0000;
            // Frame b's square: strip x 60 to 79, y 20 to 39, which is x 20 to 39 inside the frame
            // starting at x 40, its bottom right.
            pixels.rgb[static_cast<std::size_t>((y + 20) * 80 + x + 60)] = 0xFF0000;
        }
    }
    WriteText(folder / "figure.bmp", testing::Bmp24Bytes(pixels));
    WriteText(folder / "patientobj.txt",
              "patient\r\nrolemodel\r\n0\r\n0\r\n0\r\n0\r\n<CurrentDirectory>\\data."
              "txt\r\nnothing\r\n\r\n");
    WriteText(folder / "data.txt",
              "<CurrentDirectory>\\states.txt\r\n<CurrentDirectory>\\anim.txt\r\nnothing\r\n"
              "nothing\r\nnothing\r\n");
    WriteText(folder / "states.txt",
              "default\r\nnothing\r\ngreet\r\nnothing\r\nnothing\r\nnothing\r\n");
    // The greet animation loops over frames a then b at 300 ms each, so both squares come round
    // many times within the 30 s wait.
    WriteText(folder / "anim.txt",
              "<CurrentDirectory>\\figure.bmp\r\n<CurrentDirectory>\\frames.txt\r\ngreet\r\n300\r\n"
              "loop\r\nnothing\r\na b\r\nstatedone\r\n");
    // Frame a takes the strip's rectangle at x 0 and frame b the one at x 40, each 40 x 40,
    // matching the squares drawn above.
    WriteText(folder / "frames.txt",
              "a\r\nnothing\r\nstable\r\nstable\r\n0\r\n0\r\n40\r\n40\r\nnothing\r\n"
              "b\r\nnothing\r\nstable\r\nstable\r\n40\r\n0\r\n40\r\n40\r\nnothing\r\n");
}

TEST(LauncherOnScreen, TheFigureShowsBesideTheLauncherInEachFrame) {
    std::string missing;
    if (!testing::ToolsInstalled(missing)) GTEST_SKIP() << missing;
    ::pimbley::testing::TempFolder work;
    BareXServer server(work.path());
    ASSERT_TRUE(server.Ready()) << FileText(work.path() / "xvfb.log");
    ::pimbley::testing::GameFolder game;
    // The two-frame figure replaces the fixture's figure before the game starts.
    WriteTwoFrameFigure(game.path() / "Info");
    const fs::path log = work.path() / "game.log";
    ChildProcess play = StartGame(server, game, log, true);
    ASSERT_TRUE(play.Started());

    // Each frame's square shows on the screen in its turn, cut out of the
    // window's key colour; the launcher stands at the figure's right.
    bool first = false;
    bool second = false;
    bool launcher = false;
    // The most key-colour pixels seen in any one read, so a single bad frame fails the test.
    int greyPixels = 0;
    WaitUntil(
        [&] {
            const std::optional<FrameBuffer> fb = FrameBuffer::Read(server.Screen());
            if (!fb) return false;
            // Red pixels in the figure's top-left quadrant at (40, 40) and in its bottom-right
            // quadrant at (60, 60), each 20 x 20.
            const int topLeft = Count(*fb, Red, kFigureLeft, kFigureTop, 20, 20);
            const int bottomRight = Count(*fb, Red, kFigureLeft + 20, kFigureTop + 20, 20, 20);
            // A frame counts only when seen whole: its own square fully red, 400 pixels, and the
            // other quadrant with none, so a read caught between frames does not pass.
            first = first || (topLeft == 400 && bottomRight == 0);
            second = second || (bottomRight == 400 && topLeft == 0);
            greyPixels = std::max(greyPixels, Count(*fb, Grey, kFigureLeft, kFigureTop, 40, 40));
            // Pixel (100, 60): 20 pixels right of the figure's 40-pixel width, level with its
            // middle, where the launcher's green 0x80FF80 should show.
            const std::uint32_t beside = fb->At(kFigureLeft + 40 + 20, kFigureTop + 20);
            launcher = launcher || beside == 0x80FF80;
            // WaitUntil keeps reading the screen until all three have been seen at least once or
            // 30 s pass.
            return first && second && launcher;
        },
        30s);
    EXPECT_TRUE(first) << "the first frame never showed\n" << FileText(log);
    EXPECT_TRUE(second) << "the second frame never showed whole\n" << FileText(log);
    EXPECT_TRUE(launcher) << "no launcher beside the figure\n" << FileText(log);
    EXPECT_EQ(greyPixels, 0) << "the key colour shows: the window is not cut to the figure";
    EndGame(play, log);
}

// Content that takes seconds to load: forty global objects, each with a
// picture of its own to read, and a percentage for every tick.
void SlowTheLoad(const fs::path& info) {
    // Each of the forty objects gets a picture to read, so loading takes seconds and the bar can
    // be caught at more than one width.
    const fs::path folder = info / "Objects" / "slow";
    fs::create_directories(folder);
    // A 1000 x 800 picture is 2,400,000 bytes of pixels at 24 bits, which makes each read take
    // time.
    WriteText(folder / "big.bmp", testing::Bmp24Bytes(testing::SolidPixels(1000, 800, 0x336699)));
    // The existing list is read first so the forty entries are added after the fixture's own
    // objects, not in their place.
    std::string list = FileText(info / "globalgameobjects.txt");
    for (int k = 0; k < 40; ++k) {
        // Names run slowaa to slowaz, then slowba to slowbn: k / 26 gives the second letter and k
        // % 26 the third, so k 27 gives slowbb.
        const std::string name = "slow" + std::string(1, static_cast<char>('a' + k / 26)) +
                                 std::string(1, static_cast<char>('a' + k % 26));
        // A hard link gives each object its own file name without copying the picture forty times.
        fs::create_hard_link(folder / "big.bmp", folder / (name + ".bmp"));
        WriteText(folder / (name + ".txt"), "button\r\n" + name +
                                                "\r\n0\r\n0\r\n0\r\n0\r\n<CurrentDirectory>\\" +
                                                name + "data.txt\r\nnothing\r\n\r\n");
        WriteText(folder / (name + "data.txt"),
                  "\\Info\\Shared\\stillstates.txt\r\n<CurrentDirectory>\\" + name +
                      "anim.txt\r\nnothing\r\nnothing\r\n-\r\n");
        WriteText(folder / (name + "anim.txt"), "\\Info\\Objects\\slow\\" + name +
                                                    ".bmp\r\n\\Info\\Shared\\frames20.txt\r\n"
                                                    "still\r\n100\r\nnonloop\r\nnothing\r\nface\r\n"
                                                    "statedone\r\n");
        list += "\\Info\\Objects\\slow\\" + name + ".txt\r\n";
    }
    WriteText(info / "globalgameobjects.txt", list);
    std::string percentages;
    for (int p = 1; p <= 100; ++p) percentages += std::to_string(p) + "\r\n";
    WriteText(info / "TimeToLoad.txt", percentages);
}

TEST(LauncherOnScreen, TheLoadingWindowStaysInFrontWhileTheBarGrows) {
    std::string missing;
    if (!testing::ToolsInstalled(missing)) GTEST_SKIP() << missing;
    // Each pass has its own X server, game folder and game process, so full screen and windowed
    // share nothing.
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "in a window" : "full screen");
        ::pimbley::testing::TempFolder work;
        BareXServer server(work.path());
        ASSERT_TRUE(server.Ready()) << FileText(work.path() / "xvfb.log");
        ::pimbley::testing::GameFolder game;
        for (const char* folder : {"rolemodel", "launcher"})
            fs::copy(fs::path(PIMBLEY_DEMO) / "Info" / folder, game.path() / "Info" / folder);
        SlowTheLoad(game.path() / "Info");
        WriteText(game.path() / "DialogMode.txt", "On\r\n");
        const fs::path log = work.path() / "game.log";
        ChildProcess play = StartGame(server, game, log, windowed);
        ASSERT_TRUE(play.Started());

        // The launcher stands at the right of the demo's figure (110 pixels
        // wide); Play is its first button.
        const int playX = kFigureLeft + 110 + 205;
        // Play stands at (355, 178): x is the figure's left 40, plus its 110 width, plus 205 into
        // the launcher; y is 40 + 90 + 48.
        const int playY = kFigureTop + 90 + 48;
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::optional<FrameBuffer> fb = FrameBuffer::Read(server.Screen());
                // Pixel (160, 100), 10 pixels into the launcher, turns 0x80FF80 once the launcher
                // has drawn.
                return fb && fb->At(kFigureLeft + 110 + 10, kFigureTop + 60) == 0x80FF80;
            },
            30s))
            << "no launcher\n"
            << FileText(log);
        // Clicks Play; xdotool must end with status 0 before the bar is watched.
        ASSERT_EQ(
            testing::RunToEnd({"xdotool", "mousemove", std::to_string(playX), std::to_string(playY),
                               "click", "1"},
                              {{"DISPLAY", server.Display()}}, work.path() / "xdotool.log", 20s),
            0);

        // The bar's row, read from its left end: its solid blue reaches as
        // far as the bar has grown, unless a window covers it.
        std::set<int> widths;
        // The bar starts at x 144 on row 212, 24 and 92 pixels in from the loading window's corner
        // at (120, 120).
        const int barLeft = kProgressLeft + 24;
        const int barRow = kProgressTop + 72 + 20;
        WaitUntil(
            [&] {
                const std::optional<FrameBuffer> fb = FrameBuffer::Read(server.Screen());
                if (!fb) return false;
                // Counted from one pixel past barLeft, at most 520 pixels, until the first pixel
                // that is not exact blue.
                int width = 0;
                while (width < 520 && PureBlue(fb->At(barLeft + 1 + width, barRow))) ++width;
                // Pixel (660, 128) inside the loading window is its 0x80FF80 only while no other
                // window covers it.
                const bool inFront = fb->At(kProgressLeft + 540, kProgressTop + 8) == 0x80FF80;
                // Only widths of at least 150 seen while the window is in front count; two
                // different widths prove the bar grew there.
                if (inFront && width >= 150) widths.insert(width);
                return widths.size() >= 2;
            },
            60s);
        EXPECT_GE(widths.size(), 2u) << "the bar was not seen growing in front of the game\n"
                                     << FileText(log);
        EndGame(play, log);
    }
}

// The message box's colour, matched exactly.
bool Orange(std::uint32_t c) {
    return c == 0xFFC080;
}

// The intro door's blue: blue byte above 150, red and green bytes below 100.
bool Blue(std::uint32_t c) {
    return (c & 0xFF) > 150 && ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100;
}

TEST(LauncherOnScreen, AMessageBoxStandsOverTheGameWrapsItsTextAndAnswersEnter) {
    std::string missing;
    if (!testing::ToolsInstalled(missing)) GTEST_SKIP() << missing;
    ::pimbley::testing::TempFolder work;
    BareXServer server(work.path());
    ASSERT_TRUE(server.Ready()) << FileText(work.path() / "xvfb.log");
    ::pimbley::testing::GameFolder game;
    for (const char* folder : {"rolemodel", "launcher"})
        fs::copy(fs::path(PIMBLEY_DEMO) / "Info" / folder, game.path() / "Info" / folder);
    WriteText(game.path() / "DialogMode.txt", "On\r\n");
    // One more global picture, missing under a path far wider than a
    // message box.
    WriteText(game.path() / "Info" / "globalpictures.txt",
              FileText(game.path() / "Info" / "globalpictures.txt") +
                  "lostpicture\r\n\\Info\\GlobalReferences\\"
                  "pictures_for_the_doors_of_every_hall_and_every_room\\door.bmp\r\n-\r\n");
    const fs::path log = work.path() / "game.log";
    // Full screen, so the box is checked against the centre of the whole 1280 x 1024 screen.
    ChildProcess play = StartGame(server, game, log, false);
    ASSERT_TRUE(play.Started());
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::optional<FrameBuffer> fb = FrameBuffer::Read(server.Screen());
            return fb && fb->At(kFigureLeft + 110 + 10, kFigureTop + 60) == 0x80FF80;
        },
        30s))
        << "no launcher\n"
        << FileText(log);
    // The launcher is left here with a Return key press, not a click on Play; the move only places
    // the pointer.
    ASSERT_EQ(testing::RunToEnd({"xdotool", "mousemove", "640", "600", "key", "Return"},
                                {{"DISPLAY", server.Display()}}, work.path() / "xdotool.log", 20s),
              0);

    // The box, centred over the game's full screen.
    std::optional<std::vector<int>> box;
    WaitUntil(
        [&] {
            const std::optional<FrameBuffer> fb = FrameBuffer::Read(server.Screen());
            if (!fb) return false;
            box = fb->Bounds(Orange, 0, 0, testing::kScreenWidth, testing::kScreenHeight);
            // Bounds give left, top, right, bottom; a box taller than 100 pixels is taken as
            // drawn, not a few pixels of it.
            return box.has_value() && (*box)[3] - (*box)[1] > 100;
        },
        60s);
    ASSERT_TRUE(box.has_value()) << "no message box\n" << FileText(log);
    // The box's centre lies within 2 pixels of the screen's centre, on both axes.
    EXPECT_NEAR(((*box)[0] + (*box)[2]) / 2, testing::kScreenWidth / 2, 2);
    EXPECT_NEAR(((*box)[1] + (*box)[3]) / 2, testing::kScreenHeight / 2, 2);
    EXPECT_LE((*box)[2] - (*box)[0], 420) << "the long path is wrapped, not widening the box";

    // Enter answers it; the game goes on and its intro screen shows.
    ASSERT_EQ(testing::RunToEnd({"xdotool", "key", "Return"}, {{"DISPLAY", server.Display()}},
                                work.path() / "xdotool2.log", 20s),
              0);
    const bool intro = WaitUntil(
        [&] {
            const std::optional<FrameBuffer> fb = FrameBuffer::Read(server.Screen());
            // The box must be gone, with no orange anywhere, and the intro door's blue must show.
            return fb && !fb->Bounds(Orange, 0, 0, testing::kScreenWidth, testing::kScreenHeight) &&
                   fb->Bounds(Blue, 0, 0, testing::kScreenWidth, testing::kScreenHeight);
        },
        30s);
    EXPECT_TRUE(intro) << "the game did not show after the message box\n" << FileText(log);
    // Ends the game with SIGTERM and expects it to exit cleanly.
    EndGame(play, log);
}

}  // namespace
}  // namespace pimbley
