#pragma once
// Round "bubble" letters for titles, signs and buttons: a 5 x 7 dot font whose
// neighbouring dots are joined by thick round strokes.
#include <string_view>

#include "image.h"

namespace demo {

// Width in pixels of `text` drawn with dots `cell` pixels apart.
double TextWidth(std::string_view text, double cell);

// Draws upper-case `text` with its top-left corner at (x, y). `outline` > 0
// draws a border of that thickness in `line` first.
void DrawText(Canvas& c, std::string_view text, double x, double y, double cell, Rgb fill, Rgb line,
              double outline);

// Centres the text horizontally on `cx`.
void DrawTextCentered(Canvas& c, std::string_view text, double cx, double y, double cell, Rgb fill,
                      Rgb line, double outline);

}  // namespace demo
