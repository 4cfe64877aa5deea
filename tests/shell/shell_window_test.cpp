/*
 * Checks the dialog window factories: their pixel sizes, the sixteen bevel lines and which colour
 * wins at each pixel, the placement of the title-bar pictures and their hover twins, how ShowHover
 * flips picture visibility, and how option buttons exclude each other within a frame. BevelAt
 * rebuilds a pixel's colour from the form's line list alone, so the bevel checks depend only on
 * line coordinates, colours and their order.
 */
#include "shell/shell_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace pimbley {
namespace {

// The colour a bevel line paints at a pixel: the last line that covers it.
std::optional<Rgb> BevelAt(const ShellWindow& form, int x, int y) {
    // Stays empty when no line covers the pixel; each later match overwrites it, so the last line
    // in the list wins where two lines cross, as at the corners.
    std::optional<Rgb> colour;
    for (const BevelLine& line : form.lines) {
        // A line covers its start but not its end: one running from x = 0 to x = w reaches pixels
        // 0 to w - 1.
        const bool horizontal = line.y1 == line.y2 && y == line.y1 &&
                                x >= std::min(line.x1, line.x2) && x < std::max(line.x1, line.x2);
        const bool vertical = line.x1 == line.x2 && x == line.x1 &&
                              y >= std::min(line.y1, line.y2) && y < std::max(line.y1, line.y2);
        if (horizontal || vertical) colour = line.colour;
    }
    return colour;
}

TEST(DialogChrome, SizesComeFromTwips) {
    const MakerInfo maker;
    struct Case {
        ShellWindow form;
        int width;
        int height;
    };
    const Case cases[] = {
        {MakeLauncherWindow(maker), 411, 556}, {MakeSafeModeWindow(), 452, 466},
        {MakeDifficultyWindow(), 411, 465},    {MakeOptionsWindow(maker), 411, 484},
        {MakeProgressWindow(maker), 563, 209},
    };
    for (const Case& c : cases) {
        // Streaming the form's name tells which window failed.
        EXPECT_EQ(c.form.width, c.width) << c.form.name;
        EXPECT_EQ(c.form.height, c.height) << c.form.name;
    }
}

TEST(DialogChrome, BevelHasSixteenLinesInItsColours) {
    const ShellWindow form = MakeLauncherWindow(MakerInfo{});
    ASSERT_EQ(form.lines.size(), 16u);
    const int w = form.width;
    const int h = form.height;
    const Rgb light{0xC0, 0xC0, 0xC0}, lightest{0xE0, 0xE0, 0xE0};
    const Rgb dark{0x40, 0x40, 0x40}, darkInner{0x80, 0x80, 0x80};
    struct Case {
        int x;
        int y;
        Rgb colour;
    };
    // The outer edge is light at the top and left and dark at the bottom and right; the fourth
    // pixel in is lightest or darkInner instead.
    const Case cases[] = {
        {20, 0, light},    {20, 2, light},         {20, 3, lightest},       // top
        {20, h - 1, dark}, {20, h - 3, dark},      {20, h - 4, darkInner},  // bottom
        {w - 1, 20, dark}, {w - 4, 20, darkInner},                          // right
        {0, 20, light},    {3, 20, lightest},                               // left
        {w - 1, 0, dark},  {0, h - 1, dark},  // the right and bottom lines come later
    };
    for (const Case& c : cases) {
        const std::optional<Rgb> got = BevelAt(form, c.x, c.y);
        ASSERT_TRUE(got.has_value()) << c.x << "," << c.y;
        EXPECT_EQ(*got, c.colour) << c.x << "," << c.y;
    }
    // Offset 4 from the left and from the top is covered by no line, so the bevel is four pixels
    // deep there.
    EXPECT_FALSE(BevelAt(form, 4, 20).has_value());
    EXPECT_FALSE(BevelAt(form, 20, 4).has_value());
}

TEST(DialogChrome, TitleButtonsAndHoverTwinsArePlaced) {
    const ShellWindow form = MakeSafeModeWindow();
    const int w = form.width;
    const int lefts[] = {w - 105, w - 73, w - 41};
    for (int k = 0; k < 3; ++k) {
        // Normal pictures sit at indices 3, 5 and 7 with each twin at the next even index; the
        // lefts step by 32 from w - 105, and each twin sits one pixel right and one pixel down.
        const PictureButton* normal = form.Picture(3 + 2 * k);
        const PictureButton* twin = form.Picture(4 + 2 * k);
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(normal->rect.x, lefts[k]);
        EXPECT_EQ(normal->rect.y, 9);
        EXPECT_EQ(twin->rect.x, lefts[k] + 1);
        EXPECT_EQ(twin->rect.y, 10);
        EXPECT_EQ(normal->rect.w, 33);
    }
    EXPECT_EQ(form.Picture(1)->rect.w, 265);
    EXPECT_EQ(form.Picture(1)->rect.h, 97);
}

TEST(DialogChrome, ShowHoverSwapsOnePairAndIgnoresEvenIndices) {
    ShellWindow form = MakeLauncherWindow(MakerInfo{});
    // One character per picture, in list order: '1' when it is visible.
    const auto shown = [&form] {
        std::string s;
        for (const PictureButton& p : form.pictures) s += p.visible ? '1' : '0';
        return s;
    };
    // At rest every odd-numbered picture shows and every even one is hidden; ShowHover with odd n
    // hides picture n, shows n + 1 and restores any other pair, while -1 restores them all.
    EXPECT_EQ(shown(), "10101010101010");
    ShowHover(form, 5);
    EXPECT_EQ(shown(), "10100110101010");
    ShowHover(form, 6);  // even: nothing changes
    EXPECT_EQ(shown(), "10100110101010");
    ShowHover(form, 13);
    EXPECT_EQ(shown(), "10101010101001");
    ShowHover(form, -1);
    EXPECT_EQ(shown(), "10101010101010");
}

TEST(DialogChrome, OptionButtonsAreExclusiveWithinTheirFrame) {
    ShellWindow form = MakeOptionsWindow(MakerInfo{});
    // optHard and optEasy share a frame, so selecting one clears the other; optOn and optNo stay
    // selected, as neither shares a frame with those.
    EXPECT_TRUE(form.Selected("optNo"));
    EXPECT_TRUE(form.Select("optHard"));
    EXPECT_TRUE(form.Select("optOn"));
    EXPECT_TRUE(form.Select("optEasy"));
    EXPECT_TRUE(form.Selected("optEasy"));
    EXPECT_FALSE(form.Selected("optHard"));
    EXPECT_TRUE(form.Selected("optOn"));
    EXPECT_TRUE(form.Selected("optNo"));
    // Select reports false for optSafe here, a button that is selected in the safe-mode window.
    EXPECT_FALSE(form.Select("optSafe"));
    const ShellWindow age = MakeDifficultyWindow();
    for (const OptionButton& option : age.options) EXPECT_FALSE(option.selected) << option.name;
    EXPECT_TRUE(MakeSafeModeWindow().Selected("optSafe"));
}

}  // namespace
}  // namespace pimbley
