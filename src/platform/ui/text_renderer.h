#pragma once
// Text drawing for the launcher and its dialogs. The windows ask for Arial;
// the game draws it with Liberation Sans (the same metrics) or, without it,
// any sans-serif face the system has (font_lookup.h), rendered by SDL_ttf
// onto the project's own surfaces. Without any font the built-in bitmap
// letters draw it (bitmap_font.h): text is never left out.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/video/surface.h"

namespace pimbley::platform {

struct FontSpec {
    double points = 9.0;  // at 96 pixels to the inch, as the dialogs were laid out
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct TextSize {
    int w = 0;
    int h = 0;
};

class TextRenderer {
  public:
    virtual ~TextRenderer() = default;
    // The size `text` takes in pixels (8-bit text, Windows-1252).
    virtual TextSize Measure(const std::string& text, const FontSpec& font) = 0;
    // Draws `text` with its top-left corner at (x, y), blended over what is
    // there, clipped to the surface.
    virtual void Draw(Surface& surface, int x, int y, const std::string& text, const FontSpec& font,
                      std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
    // False when no font file could be found or read; the built-in letters
    // then draw and measure the text.
    virtual bool HasFont() const = 0;
};

// The pixel height of a font of `points` at 96 pixels to the inch.
int FontPixels(double points);

// The system's font through SDL_ttf. Never null; without a font it draws
// with the built-in letters (a note goes to stderr once).
std::unique_ptr<TextRenderer> CreateTextRenderer();

}  // namespace pimbley::platform
