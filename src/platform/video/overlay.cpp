/*
 * Draws an Overlay onto a surface using FillRect alone. Each outline becomes four one-pixel
 * strips, and each label becomes a black band with white glyphs taken from a built-in table. All
 * outlines are drawn before any label, so labels sit on top. Positions are in picture pixels, and
 * a label's band is clamped so that it stays on the target.
 */
#include "platform/video/overlay.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace pimbley::platform {

namespace {

// A 3 x 5 capital font, rows from the top, '1' for a lit pixel. Drawn at twice
// its size so it reads on an 800 x 600 picture.
struct Glyph {
    char c;
    // Fifteen characters, three per row for five rows; a pixel's index is row * 3 + col.
    const char* rows;
};
constexpr Glyph kGlyphs[] = {
    {'A', "010101111101101"}, {'B', "110101110101110"}, {'C', "011100100100011"},
    {'D', "110101101101110"}, {'E', "111100110100111"}, {'F', "111100110100100"},
    {'G', "011100101101011"}, {'H', "101101111101101"}, {'I', "111010010010111"},
    {'J', "001001001101010"}, {'K', "101101110101101"}, {'L', "100100100100111"},
    {'M', "101111111101101"}, {'N', "110101101101101"}, {'O', "010101101101010"},
    {'P', "110101110100100"}, {'Q', "010101101110011"}, {'R', "110101110101101"},
    {'S', "011100010001110"}, {'T', "111010010010010"}, {'U', "101101101101111"},
    {'V', "101101101101010"}, {'W', "101101111111101"}, {'X', "101101010101101"},
    {'Y', "101101010010010"}, {'Z', "111001010100111"}, {'0', "111101101101111"},
    {'1', "010110010010111"}, {'2', "110001010100111"}, {'3', "110001010001110"},
    {'4', "101101111001001"}, {'5', "111100110001110"}, {'6', "011100111101111"},
    {'7', "111001010010010"}, {'8', "111101111101111"}, {'9', "111101111001110"},
    {'-', "000000111000000"}, {'_', "000000000000111"}, {':', "000010000010000"},
    {'.', "000000000000010"}, {'?', "110001010000010"}, {'(', "001010010010001"},
    {')', "100010010010100"}, {'/', "001001010100100"}, {' ', "000000000000000"},
};
constexpr int kScale = 2;
// Each character takes three scaled columns plus one scaled column of spacing, which is 8 pixels
// across.
constexpr int kAdvance = 4 * kScale;
constexpr int kPad = 1;

const char* RowsOf(char c) {
    // Lowercase letters are looked up as capitals. The cast to unsigned char keeps toupper defined
    // for negative char values.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : kGlyphs)
        if (glyph.c == upper) return glyph.rows;
    // Any character missing from the table falls back to the '?' entry, which the table contains,
    // so the recursion ends after one step.
    return RowsOf('?');
}

void Outline(Surface& target, Rect r, std::uint32_t pixel) {
    if (r.w <= 0 || r.h <= 0) return;
    target.FillRect(Rect{r.x, r.y, r.w, 1}, pixel);
    target.FillRect(Rect{r.x, r.y + r.h - 1, r.w, 1}, pixel);
    target.FillRect(Rect{r.x, r.y, 1, r.h}, pixel);
    target.FillRect(Rect{r.x + r.w - 1, r.y, 1, r.h}, pixel);
}

void Label(Surface& target, const OverlayLabel& label) {
    // Band width example: "OK" is 2 * 8 + 2 = 18 pixels, with one pixel of padding at each end.
    const int width = static_cast<int>(label.text.size()) * kAdvance + 2 * kPad;
    // Kept on the picture: a label of an object at the edge moves inside.
    const int x = std::clamp(label.x, 0, std::max(0, target.Width() - width));
    const int y = std::clamp(label.y, 0, std::max(0, target.Height() - kOverlayLabelHeight));
    target.FillRect(Rect{x, y, width, kOverlayLabelHeight}, target.MapRGB(0, 0, 0));
    const std::uint32_t ink = target.MapRGB(255, 255, 255);
    int left = x + kPad;
    for (const char c : label.text) {
        const char* rows = RowsOf(c);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (rows[row * 3 + col] != '1') continue;
                target.FillRect(Rect{left + col * kScale, y + kPad + row * kScale, kScale, kScale},
                                ink);
            }
        }
        left += kAdvance;
    }
}

}  // namespace

void DrawOverlay(Surface& target, const Overlay& overlay) {
    for (const OverlayOutline& outline : overlay.outlines) {
        Outline(target, outline.rect,
                target.MapRGB(outline.colour.r, outline.colour.g, outline.colour.b));
    }
    for (const OverlayLabel& label : overlay.labels) Label(target, label);
}

}  // namespace pimbley::platform
