#include "platform/video/sdl_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/process_support.h"

namespace pimbley::platform {
namespace {

struct FitCase {
    int outputW, outputH;
    bool integerScale;
    Rect expected;
};

TEST(FitPictureTest, CentresAndKeepsTheAspect) {
    const FitCase cases[] = {
        {800, 600, true, {0, 0, 800, 600}},         {1600, 1200, true, {0, 0, 1600, 1200}},
        {1920, 1080, true, {560, 240, 800, 600}},    // 1x is the largest whole multiple
        {2560, 1440, true, {480, 120, 1600, 1200}},  // 2x
        {1920, 1080, false, {240, 0, 1440, 1080}},   // bars left and right
        {1000, 1000, false, {0, 125, 1000, 750}},    // bars above and below
        {640, 480, true, {0, 0, 640, 480}},          // too small for 1x: shrunk
        {500, 600, true, {0, 112, 500, 375}},       {0, 600, true, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.outputW << "x" << c.outputH << " integer " << c.integerScale);
        const Rect r = FitPicture(c.outputW, c.outputH, c.integerScale);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

struct MapCase {
    const char* name;
    int windowW, windowH, outputW, outputH;
    bool integerScale;
    int x, y;
    PicturePoint expected;
};

TEST(MapWindowToPictureTest, AccountsForScaleAndLetterbox) {
    const MapCase cases[] = {
        {"exact top left", 800, 600, 800, 600, true, 0, 0, {0, 0, true}},
        {"exact bottom right", 800, 600, 800, 600, true, 799, 599, {799, 599, true}},
        {"2x first pixel", 1600, 1200, 1600, 1200, true, 1, 1, {0, 0, true}},
        {"2x middle", 1600, 1200, 1600, 1200, true, 800, 600, {400, 300, true}},
        {"2x last pixel", 1600, 1200, 1600, 1200, true, 1599, 1199, {799, 599, true}},
        {"1x in 1080p corner", 1920, 1080, 1920, 1080, true, 560, 240, {0, 0, true}},
        {"1x in 1080p far corner", 1920, 1080, 1920, 1080, true, 1359, 839, {799, 599, true}},
        {"left bar", 1920, 1080, 1920, 1080, true, 559, 300, {0, 60, false}},
        {"right bar", 1920, 1080, 1920, 1080, true, 1360, 500, {799, 260, false}},
        {"top bar", 1920, 1080, 1920, 1080, true, 600, 10, {40, 0, false}},
        {"stretched middle", 1920, 1080, 1920, 1080, false, 960, 540, {400, 300, true}},
        {"stretched corner", 1920, 1080, 1920, 1080, false, 1679, 1079, {799, 599, true}},
        {"2x in 1440p", 2560, 1440, 2560, 1440, true, 680, 220, {100, 50, true}},
        {"shrunk window", 400, 300, 400, 300, true, 399, 299, {799, 599, true}},
        // High-density display: the window measures half its output.
        {"high density", 800, 600, 1600, 1200, true, 400, 300, {400, 300, true}},
        {"high density 2x letterbox", 1280, 720, 2560, 1440, true, 240, 60, {0, 0, true}},
        {"high density 2x far corner", 1280, 720, 2560, 1440, true, 1039, 659, {799, 599, true}},
        {"tall window bar", 800, 1000, 800, 1000, true, 10, 199, {10, 0, false}},
        {"tall window picture", 800, 1000, 800, 1000, true, 10, 200, {10, 0, true}},
        {"outside the window", 800, 600, 800, 600, true, -5, 700, {0, 599, false}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PicturePoint p =
            MapWindowToPicture(c.x, c.y, c.windowW, c.windowH, c.outputW, c.outputH,
                               FitPicture(c.outputW, c.outputH, c.integerScale));
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.inside, c.expected.inside);
    }
}

// The SDL devices under the dummy video driver (no screen needed) and SDL's
// software renderer.
class SdlDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("SDL_VIDEODRIVER") == nullptr)
            pimbley::testing::SetEnvironment("SDL_VIDEODRIVER", "dummy");
        if (std::getenv("SDL_RENDER_DRIVER") == nullptr)
            pimbley::testing::SetEnvironment("SDL_RENDER_DRIVER", "software");
    }
};

using Rgb = std::array<int, 3>;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};

// The picture the devices present: blue with a red block. Pure colours, so
// both pixel formats hold them exactly.
constexpr Rect kBlock{100, 50, 200, 150};
void DrawTestPicture(Surface& back) {
    back.Fill(MapRGB(back.Format(), 0, 0, 255));
    back.FillRect(kBlock, MapRGB(back.Format(), 255, 0, 0));
}

// Reads the colour at one point of what the window shows.
using OutputReader = std::function<Rgb(int x, int y)>;

// The window surface the software device blits into.
OutputReader WindowSurfaceOf(SDL_Window* window) {
    return [window](int x, int y) -> Rgb {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1};
        SDL_LockSurface(s);
        const int bytes = s->format->BytesPerPixel;
        Uint32 pixel = 0;
        std::memcpy(&pixel, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bytes,
                    static_cast<std::size_t>(bytes));
        SDL_UnlockSurface(s);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return {r, g, b};
    };
}

// The output of the window's renderer (the accelerated device).
OutputReader RendererOutputOf(SDL_Window* window) {
    return [window](int x, int y) -> Rgb {
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        Uint32 pixel = 0;
        const SDL_Rect one{x, y, 1, 1};
        if (renderer == nullptr ||
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4) != 0) {
            return {-1, -1, -1};
        }
        return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>(pixel & 0xFF)};
    };
}

// Checks that the test picture reached the output, placed at `placement`:
// the block and its surroundings at the middle of their picture pixels, and
// black bars beside the picture when it does not fill the output.
void ExpectTestPictureShown(const OutputReader& shown, Rect placement) {
    struct Probe {
        int x, y;
        Rgb colour;
    };
    const Probe probes[] = {
        {150, 100, kRed}, {100, 50, kRed},   {299, 199, kRed}, {99, 100, kBlue},  {300, 100, kBlue},
        {150, 49, kBlue}, {150, 200, kBlue}, {0, 0, kBlue},    {799, 599, kBlue},
    };
    for (const Probe& p : probes) {
        const int x = placement.x + (2 * p.x + 1) * placement.w / (2 * 800);
        const int y = placement.y + (2 * p.y + 1) * placement.h / (2 * 600);
        EXPECT_EQ(shown(x, y), p.colour) << "picture point " << p.x << "," << p.y;
    }
    if (placement.x > 0) {
        EXPECT_EQ(shown(placement.x - 1, placement.y), kBlack) << "left bar";
    }
    if (placement.y > 0) {
        EXPECT_EQ(shown(placement.x, placement.y - 1), kBlack) << "top bar";
    }
}

// Where the software device puts the picture in its window surface.
Rect SoftwarePlacement(SDL_Window* window, bool integerScale) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s == nullptr) return Rect{};
    return FitPicture(s->w, s->h, integerScale);
}

// Runs the set-up steps in the full-screen order.
void BringUp(DisplayDevice& d, int depth) {
    ASSERT_TRUE(d.SetMode(800, 600, depth));
    EXPECT_TRUE(d.SetCooperativeLevel());
    ASSERT_TRUE(d.CreatePrimary());
    ASSERT_TRUE(d.CreateBackBuffer());
}

TEST_F(SdlDisplayTest, SoftwareDisplayDrawsIntoAWindow) {
    for (int depth : {32, 16}) {
        SCOPED_TRACE(depth);
        SoftwareDisplay d;
        EXPECT_FALSE(d.SetMode(800, 600, depth)) << "no mode before the window exists";
        EXPECT_TRUE(d.TestMode(800, 600, depth));
        EXPECT_FALSE(d.TestMode(800, 600, 24));
        if (!d.Create()) GTEST_SKIP() << "the SDL video driver here cannot create a window";
        ASSERT_NE(d.Window(), nullptr);
        BringUp(d, depth);
        const PixelFormat format = depth == 32 ? PixelFormat::XRGB8888 : PixelFormat::RGB565;
        ASSERT_NE(d.BackBuffer(), nullptr);
        EXPECT_EQ(d.BackBuffer()->Format(), format);
        PixelMasks masks;
        ASSERT_TRUE(d.GetPixelFormat(masks));
        EXPECT_EQ(masks.red, MasksOf(format).red);
        EXPECT_EQ(masks.green, MasksOf(format).green);
        EXPECT_EQ(masks.blue, MasksOf(format).blue);
        DrawTestPicture(*d.BackBuffer());
        EXPECT_EQ(d.Present(), PresentResult::kPresented);
        ExpectTestPictureShown(WindowSurfaceOf(d.Window()), Rect{0, 0, 800, 600});
        const PicturePoint p = d.WindowToPicture(123, 456);
        EXPECT_EQ(p.x, 123);
        EXPECT_EQ(p.y, 456);
        EXPECT_TRUE(p.inside);
        d.RestoreMode();
        d.Close();
        EXPECT_EQ(d.BackBuffer(), nullptr);
        EXPECT_EQ(d.Present(), PresentResult::kFailed);
    }
}

// Full screen on the desktop: the window surface is the desktop's size, so
// the picture is scaled into it (as large as it fits, or by whole multiples
// only when asked) with bars, and mouse points map back.
TEST_F(SdlDisplayTest, SoftwareDisplayScalesIntoAFullScreenWindow) {
    for (bool integerScale : {false, true}) {
        SCOPED_TRACE(integerScale ? "whole multiples" : "as large as it fits");
        SoftwareDisplay d(SoftwareDisplay::Options{true, integerScale});
        if (!d.Create()) GTEST_SKIP() << "the SDL video driver here cannot create a window";
        BringUp(d, 16);
        DrawTestPicture(*d.BackBuffer());
        EXPECT_EQ(d.Present(), PresentResult::kPresented);
        // The desktop is 1024 x 768 (the dummy driver's, or the X server's
        // that the Windows tests run Wine's window driver on): the picture
        // fills it at 1.28x, or sits at 1x with bars of 112 and 84 pixels.
        const int barX = integerScale ? 112 : 0;
        const int barY = integerScale ? 84 : 0;
        ExpectTestPictureShown(WindowSurfaceOf(d.Window()),
                               integerScale ? Rect{112, 84, 800, 600} : Rect{0, 0, 1024, 768});
        if (integerScale) {
            EXPECT_FALSE(d.WindowToPicture(0, 0).inside);
        }
        const PicturePoint first = d.WindowToPicture(barX, barY);
        EXPECT_TRUE(first.inside);
        EXPECT_EQ(first.x, 0);
        EXPECT_EQ(first.y, 0);
        const PicturePoint last = d.WindowToPicture(1023 - barX, 767 - barY);
        EXPECT_TRUE(last.inside);
        EXPECT_EQ(last.x, 799);
        EXPECT_EQ(last.y, 599);
        const PicturePoint middle = d.WindowToPicture(512, 384);
        EXPECT_EQ(middle.x, 400);
        EXPECT_EQ(middle.y, 300);
        d.RestoreMode();
        EXPECT_EQ(d.Present(), PresentResult::kPresented) << "back in an 800 x 600 window";
        ExpectTestPictureShown(WindowSurfaceOf(d.Window()),
                               SoftwarePlacement(d.Window(), integerScale));
        EXPECT_TRUE(d.WindowToPicture(0, 0).inside);
        d.Close();
    }
}

// Every pixel of the window surface, row by row.
std::vector<std::uint8_t> WindowPixels(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    std::vector<std::uint8_t> pixels;
    if (s == nullptr) return pixels;
    SDL_LockSurface(s);
    const std::size_t row = static_cast<std::size_t>(s->w) * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const auto* from = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        pixels.insert(pixels.end(), from, from + row);
    }
    SDL_UnlockSurface(s);
    return pixels;
}

// Showing only the rectangles a frame changed leaves the window exactly as
// showing the whole frame does, in a window and scaled full screen, at both
// depths; with nothing changed nothing is shown, and the window is right.
TEST_F(SdlDisplayTest, SoftwareDisplayShowsChangedRectanglesAsAWholePresentationWould) {
    for (const bool fullScreen : {false, true}) {
        for (const int depth : {32, 16}) {
            SCOPED_TRACE(std::string(fullScreen ? "full screen " : "window ") +
                         std::to_string(depth));
            SoftwareDisplay d(SoftwareDisplay::Options{fullScreen, false});
            if (!d.Create()) GTEST_SKIP() << "the SDL video driver here cannot create a window";
            BringUp(d, depth);
            Surface& back = *d.BackBuffer();
            DrawTestPicture(back);
            ASSERT_EQ(d.PresentChanges({}), PresentResult::kPresented) << "the first is whole";
            ExpectTestPictureShown(WindowSurfaceOf(d.Window()),
                                   SoftwarePlacement(d.Window(), false));
            const std::vector<Rect> changed = {{0, 0, 3, 3}, {101, 49, 37, 11}, {797, 590, 3, 10}};
            for (std::size_t i = 0; i < changed.size(); ++i)
                back.FillRect(changed[i], back.MapRGB(0, static_cast<std::uint8_t>(80 * i), 40));
            ASSERT_EQ(d.PresentChanges(changed), PresentResult::kPresented);
            const std::vector<std::uint8_t> partial = WindowPixels(d.Window());
            ASSERT_EQ(d.PresentChanges({}), PresentResult::kPresented);
            EXPECT_EQ(WindowPixels(d.Window()), partial);
            ASSERT_EQ(d.Present(), PresentResult::kPresented);
            EXPECT_EQ(WindowPixels(d.Window()), partial);
            d.Close();
        }
    }
}

TEST_F(SdlDisplayTest, AcceleratedDisplayPresentsAndRecoversFromAReset) {
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        AcceleratedDisplay d(AcceleratedDisplay::Options{windowed, true});
        EXPECT_FALSE(d.CreateBackBuffer()) << "no back buffer before the device";
        if (!d.Create()) GTEST_SKIP() << "the SDL video driver here cannot create a window";
        EXPECT_FALSE(d.CreateBackBuffer()) << "no back buffer before a mode and a renderer";
        EXPECT_FALSE(d.SetMode(800, 600, 8));
        EXPECT_FALSE(d.SetMode(640, 480, 32));
        BringUp(d, 32);
        ASSERT_NE(d.BackBuffer(), nullptr);
        DrawTestPicture(*d.BackBuffer());
        EXPECT_EQ(d.Present(), PresentResult::kPresented);
        ExpectTestPictureShown(RendererOutputOf(d.Window()), d.Placement());

        d.ReportRenderReset();
        EXPECT_TRUE(d.IsLost());
        EXPECT_EQ(d.Present(), PresentResult::kSurfaceLost);
        EXPECT_TRUE(d.RestoreBackBuffer());
        EXPECT_TRUE(d.RestorePrimary());
        EXPECT_FALSE(d.IsLost());
        EXPECT_EQ(d.BackBuffer()->GetPixel(0, 0), 0x000000FFu) << "the picture survives";
        EXPECT_EQ(d.Present(), PresentResult::kPresented);
        ExpectTestPictureShown(RendererOutputOf(d.Window()), d.Placement());

        // Switching the mode remakes the surfaces in the new format.
        ASSERT_TRUE(d.SetMode(800, 600, 16));
        EXPECT_EQ(d.BackBuffer(), nullptr);
        ASSERT_TRUE(d.CreateBackBuffer());
        PixelMasks masks;
        ASSERT_TRUE(d.GetPixelFormat(masks));
        EXPECT_EQ(masks.red, 0xF800u);
        EXPECT_EQ(masks.green, 0x07E0u);
        EXPECT_EQ(masks.blue, 0x001Fu);
        EXPECT_EQ(d.Present(), PresentResult::kPresented);

        // Alt+Enter both ways; the picture still presents after each.
        ASSERT_TRUE(d.ToggleFullScreen());
        EXPECT_EQ(d.Present(), PresentResult::kPresented);
        ASSERT_TRUE(d.ToggleFullScreen());
        EXPECT_EQ(d.Present(), PresentResult::kPresented);

        const Rect placement = d.Placement();
        const PicturePoint p = d.WindowToPicture(placement.x, placement.y);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
        EXPECT_TRUE(p.inside);

        d.RestoreMode();
        d.Close();
        EXPECT_EQ(d.Window(), nullptr);
        EXPECT_EQ(d.Present(), PresentResult::kFailed);
        d.Close();  // twice is harmless
    }
}

}  // namespace
}  // namespace pimbley::platform
