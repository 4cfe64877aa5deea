/*
 * Tests Surface, a pixel buffer in one of two formats, against plain definitions: channel packing
 * and the key colour, conversion between formats, clipped and colour-keyed blits, fills,
 * out-of-bounds pixel access and OpaqueWithin. The blit tests run for both formats through a
 * parameterized fixture. They compare every destination pixel with a value computed on its own, so
 * a clipping slip shows up as the exact pixel that differs. Free functions KeyColour, MapRGB and
 * GetRGB take a format, while the member versions use the surface's own.
 */
#include "platform/video/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace pimbley::platform {
namespace {

TEST(Surface, KeyColourAndChannelConversionFollowTheDivisorRule) {
    EXPECT_EQ(KeyColour(PixelFormat::RGB565), 52825u);
    EXPECT_EQ(KeyColour(PixelFormat::XRGB8888), 13158600u);
    // The same value as the line above, written in hex.
    EXPECT_EQ(KeyColour(PixelFormat::XRGB8888), 0xC8C8C8u);
    EXPECT_EQ(MapRGB(PixelFormat::RGB565, 255, 255, 255), 0xFFFFu);
    // Each channel is divided down to its field, so 7, 3 and 7 fall below the steps of 8, 4 and 8.
    EXPECT_EQ(MapRGB(PixelFormat::RGB565, 7, 3, 7), 0u);  // remainders are dropped
    // One step in each field shows the layout: red starts at bit 11, green at bit 5 and blue at
    // bit 0.
    EXPECT_EQ(MapRGB(PixelFormat::RGB565, 8, 4, 8), (1u << 11) | (1u << 5) | 1u);
    // Full and zero channels must come back exactly from either format.
    for (const PixelFormat format : {PixelFormat::RGB565, PixelFormat::XRGB8888}) {
        std::uint8_t r, g, b;
        GetRGB(format, MapRGB(format, 255, 0, 255), r, g, b);
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 0);
        EXPECT_EQ(b, 255);
    }
}

TEST(Surface, ConversionKeepsTheKeyColourAKeyColour) {
    Surface wide(2, 1, PixelFormat::XRGB8888);
    wide.SetPixel(0, 0, wide.KeyColour());
    wide.SetPixel(1, 0, wide.MapRGB(10, 250, 130));
    // The wide key must turn into exactly the narrow format's key, 52825, so a converted picture
    // still keys out the same pixels.
    const auto narrow = wide.ConvertTo(PixelFormat::RGB565);
    EXPECT_EQ(narrow->GetPixel(0, 0), 52825u);
    EXPECT_EQ(narrow->GetPixel(1, 0), MapRGB(PixelFormat::RGB565, 10, 250, 130));
    // Two pixels of two bytes make a row of 4 bytes.
    EXPECT_EQ(narrow->Pitch(), 4);
    const auto back = narrow->ConvertTo(PixelFormat::XRGB8888);
    std::uint8_t r, g, b;
    back->GetRGB(back->GetPixel(1, 0), r, g, b);
    // RGB565 keeps 5 bits of red and blue and 6 of green, so the round trip may lose up to 7 and
    // up to 3.
    EXPECT_NEAR(r, 10, 7);
    EXPECT_NEAR(g, 250, 3);
    EXPECT_NEAR(b, 130, 7);
}

struct BlitCase {
    std::string name;
    // from is a rectangle in the source; toX and toY place its top-left corner in the destination
    // and may be negative.
    Rect from;
    int toX, toY;
};

class SurfaceBlit : public ::testing::TestWithParam<PixelFormat> {};

// Checks every destination pixel against the plain definition of a clipped
// copy: pixel (x, y) comes from the source at (from + (x, y) - to) when that
// point is inside both the source rectangle and the source surface.
TEST_P(SurfaceBlit, CopiesExactlyTheClippedRectangleOpaqueAndKeyed) {
    const PixelFormat format = GetParam();
    constexpr int kSrcW = 12, kSrcH = 9, kDstW = 16, kDstH = 10;
    Surface source(kSrcW, kSrcH, format);
    // Each source pixel gets a distinct small value, 1 + x + 12y, from 1 to 108, so a pixel taken
    // from the wrong place is caught.
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x)
            source.SetPixel(x, y, static_cast<std::uint32_t>(1 + x + y * kSrcW));
    const std::uint32_t key = source.KeyColour();
    // Two adjacent key pixels in row 2 lie inside several cases' rectangles, so the keyed pass has
    // something to skip.
    source.SetPixel(3, 2, key);
    source.SetPixel(4, 2, key);
    const std::uint32_t background = source.MapRGB(0, 0, 255);

    // For example, over left edge puts an 8 x 6 block at x -3, so destination columns 0 to 4 get
    // source columns 3 to 7. Wholly off screen starts at x 16, just past the 16-pixel width.
    const BlitCase cases[] = {
        {"inside", {1, 1, 5, 4}, 3, 2},
        {"over left edge", {0, 0, 8, 6}, -3, 1},
        {"over top edge", {2, 1, 6, 6}, 4, -4},
        {"over right edge", {0, 0, 10, 5}, 12, 3},
        {"over bottom edge", {1, 0, 7, 9}, 2, 6},
        {"over every edge", {0, 0, 12, 9}, -2, -1},
        {"source rectangle outside the source", {-2, 5, 20, 10}, 1, 1},
        {"wholly off screen", {0, 0, 5, 5}, 16, 0},
        {"wholly above", {0, 0, 5, 5}, 0, -5},
        {"empty", {0, 0, 0, 5}, 0, 0},
        {"negative size", {4, 4, -3, 2}, 0, 0},
    };
    for (const bool keyed : {false, true}) {
        for (const BlitCase& c : cases) {
            SCOPED_TRACE(c.name + (keyed ? " keyed" : " opaque"));
            Surface dest(kDstW, kDstH, format);
            dest.Fill(background);
            const bool drew = keyed ? dest.BlitKeyed(source, c.from, c.toX, c.toY, key)
                                    : dest.Blit(source, c.from, c.toX, c.toY);
            bool anyExpected = false;
            for (int y = 0; y < kDstH; ++y) {
                for (int x = 0; x < kDstW; ++x) {
                    // sx, sy is the source point that would land on (x, y).
                    const int sx = c.from.x + x - c.toX, sy = c.from.y + y - c.toY;
                    const bool inRect = sx >= c.from.x && sx < c.from.x + c.from.w &&
                                        sy >= c.from.y && sy < c.from.y + c.from.h;
                    const bool inSource = sx >= 0 && sx < kSrcW && sy >= 0 && sy < kSrcH;
                    std::uint32_t want = background;
                    if (inRect && inSource) {
                        // A pixel of the clipped area counts even when it is a skipped key pixel,
                        // so drew must report a non-empty area, not whether any pixel changed.
                        anyExpected = true;
                        const std::uint32_t s = source.GetPixel(sx, sy);
                        if (!keyed || s != key) want = s;
                    }
                    ASSERT_EQ(dest.GetPixel(x, y), want) << "at " << x << "," << y;
                }
            }
            EXPECT_EQ(drew, anyExpected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, SurfaceBlit,
                         ::testing::Values(PixelFormat::XRGB8888, PixelFormat::RGB565),
                         [](const auto& info) {
                             // Names each instance by its format in test output.
                             return info.param == PixelFormat::RGB565 ? "RGB565" : "XRGB8888";
                         });

// The plain definition of a keyed blit of the whole source at (toX, toY).
void ExpectKeyedBlitOf(const Surface& source, const Surface& before, const Surface& after, int toX,
                       int toY, std::uint32_t key) {
    // before must have after's size. GetPixel returns 0 outside a surface, so reading s before the
    // bounds check only yields a value that inSource then discards.
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x) {
            const std::uint32_t s = source.GetPixel(x - toX, y - toY);
            const bool inSource = x - toX >= 0 && x - toX < source.Width() && y - toY >= 0 &&
                                  y - toY < source.Height();
            const std::uint32_t want = inSource && s != key ? s : before.GetPixel(x, y);
            ASSERT_EQ(after.GetPixel(x, y), want) << "at " << x << "," << y;
        }
    }
}

// A picture drawn again and again must show every change made to it between
// draws, by any way of writing it, and each key asked for.
TEST_P(SurfaceBlit, KeyedRedrawsFollowEveryChangeToThePicture) {
    const PixelFormat format = GetParam();
    Surface picture(64, 6, format);
    const std::uint32_t key = picture.KeyColour();
    // Row 0 opaque, row 1 key, row 2 two long runs, row 3 many short runs
    // (every other pixel), row 4 key at both ends, row 5 a single pixel.
    picture.Fill(picture.MapRGB(10, 20, 30));
    picture.FillRect(Rect{0, 1, 64, 1}, key);
    picture.FillRect(Rect{20, 2, 10, 1}, key);
    for (int x = 0; x < 64; x += 2) picture.SetPixel(x, 3, key);
    picture.FillRect(Rect{0, 4, 5, 1}, key);
    picture.FillRect(Rect{59, 4, 5, 1}, key);
    picture.FillRect(Rect{0, 5, 64, 1}, key);
    picture.SetPixel(33, 5, picture.MapRGB(255, 0, 0));

    const std::uint32_t background = picture.MapRGB(0, 0, 255);
    int step = 0;
    // Draws the whole picture one row down into a fresh destination at three x offsets: 0 fits, -7
    // clips the left, and 30 runs 14 pixels past the right of the 80-wide destination.
    auto drawAndCheck = [&](std::uint32_t withKey) {
        SCOPED_TRACE("draw " + std::to_string(step++));
        for (const int toX : {0, -7, 30}) {
            Surface dest(80, 8, format);
            dest.Fill(background);
            const Surface before = dest;
            dest.BlitKeyed(picture, Rect{0, 0, 64, 6}, toX, 1, withKey);
            ExpectKeyedBlitOf(picture, before, dest, toX, 1, withKey);
        }
    };
    // Each state is drawn more than once, so a later draw must match the picture as well as the
    // first one.
    for (int i = 0; i < 3; ++i) drawAndCheck(key);
    // Splits the key run at columns 20 to 29 of row 2.
    picture.SetPixel(25, 2, picture.MapRGB(0, 255, 0));
    drawAndCheck(key);
    drawAndCheck(key);
    picture.FillRect(Rect{10, 0, 4, 1}, key);
    drawAndCheck(key);
    drawAndCheck(key);
    Surface patch(3, 1, format);
    patch.Fill(key);
    // A plain Blit writes key pixels into row 2, columns 40 to 42.
    picture.Blit(patch, Rect{0, 0, 3, 1}, 40, 2);
    drawAndCheck(key);
    drawAndCheck(key);
    // With key 0, all three key pixels of patch are copied into row 0.
    picture.BlitKeyed(patch, Rect{0, 0, 3, 1}, 0, 0, 0);
    drawAndCheck(key);
    drawAndCheck(key);
    // Writes zero bytes straight through the row pointer over the whole of row 5, red pixel
    // included, with no setter involved.
    std::fill_n(picture.Row(5), picture.Pitch(), std::uint8_t{0});
    drawAndCheck(key);
    // Keying on the fill colour draws the old key pixels and skips the rest.
    drawAndCheck(picture.MapRGB(10, 20, 30));
    drawAndCheck(picture.MapRGB(10, 20, 30));
    drawAndCheck(key);
    // A copy starts with the same pixels, and changing it leaves the original alone.
    Surface copy = picture;
    copy.Fill(key);
    drawAndCheck(key);
}

TEST(Surface, BlitAcrossFormatsConvertsAndKeysOnTheSourceValue) {
    Surface source(2, 1, PixelFormat::XRGB8888);
    source.SetPixel(0, 0, source.MapRGB(255, 128, 0));
    source.SetPixel(1, 0, source.KeyColour());
    Surface dest(2, 1, PixelFormat::RGB565);
    // The key is compared with the source value before conversion; the skipped pixel leaves the
    // new destination at its initial 0.
    dest.BlitKeyed(source, Rect{0, 0, 2, 1}, 0, 0, source.KeyColour());
    EXPECT_EQ(dest.GetPixel(0, 0), MapRGB(PixelFormat::RGB565, 255, 128, 0));
    EXPECT_EQ(dest.GetPixel(1, 0), 0u);
}

TEST(Surface, FillRectAndPixelAccessClipToTheSurface) {
    Surface s(4, 3, PixelFormat::RGB565);
    // The rectangle spans columns -2 to 1 and rows 1 to 10, so only columns 0 and 1 of rows 1 and
    // 2 are filled.
    s.FillRect(Rect{-2, 1, 4, 10}, 7);
    // Writes outside the surface are ignored.
    s.SetPixel(-1, 0, 9);
    s.SetPixel(4, 0, 9);
    const char* expected[] = {"0000", "7700", "7700"};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s.GetPixel(x, y), static_cast<std::uint32_t>(expected[y][x] - '0'));
    // Reads outside the surface return 0.
    EXPECT_EQ(s.GetPixel(-1, 0), 0u);
    EXPECT_EQ(s.GetPixel(0, 3), 0u);
}

// A rectangle is opaque when a keyed copy of it would draw every pixel. A
// wide picture keeps runs per row; a narrow one is tested pixel by pixel.
TEST(Surface, OpaqueWithinFindsEveryKeyPixelOfTheRectangle) {
    struct Case {
        const char* name;
        int width;
        Rect from;
        bool inside;  // within the surface
        bool opaque;  // for the key colour
    };
    // Key pixels at (2, 1) and at (width - 1, 3); everything else opaque.
    for (const Case& c : {Case{"clear of both keys", 40, Rect{3, 0, 30, 4}, true, true},
                          Case{"one key inside", 40, Rect{0, 0, 10, 2}, true, false},
                          Case{"the key in the last column", 40, Rect{30, 2, 10, 2}, true, false},
                          Case{"empty", 40, Rect{0, 0, 0, 3}, true, true},
                          Case{"beyond the right edge", 40, Rect{35, 0, 6, 1}, false, false},
                          Case{"above the top", 40, Rect{3, -1, 4, 2}, false, false},
                          Case{"narrow, clear of the keys", 6, Rect{3, 0, 2, 4}, true, true},
                          Case{"narrow, a key inside", 6, Rect{1, 1, 3, 1}, true, false}}) {
        for (const PixelFormat format : {PixelFormat::XRGB8888, PixelFormat::RGB565}) {
            SCOPED_TRACE(c.name);
            Surface s(c.width, 4, format);
            s.Fill(s.MapRGB(10, 20, 30));
            s.SetPixel(2, 1, s.KeyColour());
            s.SetPixel(c.width - 1, 3, s.KeyColour());
            // The key in the last column covers columns 30 to 39 and so reaches (39, 3). A
            // rectangle crossing the surface edge is never opaque.
            EXPECT_EQ(s.OpaqueWithin(c.from, s.KeyColour()), c.opaque);
            // For a colour the picture does not hold, every rectangle within it is opaque.
            EXPECT_EQ(s.OpaqueWithin(c.from, 1), c.inside);
        }
    }
}

TEST(Surface, BlitWithinOneSurfaceHandlesOverlap) {
    Surface s(5, 1, PixelFormat::XRGB8888);
    for (int x = 0; x < 5; ++x) s.SetPixel(x, 0, static_cast<std::uint32_t>(x + 1));
    // Shifts columns 0 to 3 right by one within the same surface. 1 2 3 4 5 must become 1 1 2 3 4,
    // where a forward pixel-by-pixel copy would give 1 1 1 1 1.
    s.Blit(s, Rect{0, 0, 4, 1}, 1, 0);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(s.GetPixel(x, 0), static_cast<std::uint32_t>(x == 0 ? 1 : x));
}

}  // namespace
}  // namespace pimbley::platform
