#pragma once
// The font that needs no file: 5 x 7 pixel letters (printable ASCII) in
// cells of 6 x 10, scaled by whole multiples. Dialog text falls back to it
// when the system has no font at all, so that no text is ever lost.
#include <cstdint>
#include <string>

#include "platform/video/surface.h"

namespace pimbley::platform {

class BitmapFont {
  public:
    // The scale that comes nearest to a font `pixelHeight` pixels high.
    static int ScaleFor(int pixelHeight);
    // Width and height of `text` at `scale` (one line).
    static int Width(const std::string& text, int scale);
    static int LineHeight(int scale);
    // Draws `text` with its cell's top-left corner at (x, y), clipped to the
    // surface. Bold doubles each stroke, italic slants the letters, underline
    // draws a line under them.
    static void Draw(Surface& surface, int x, int y, const std::string& text, int scale,
                     std::uint32_t pixel, bool bold, bool italic, bool underline);
};

}  // namespace pimbley::platform
