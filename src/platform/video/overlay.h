#pragma once
// The look inside a running game: outlines and labels drawn over a copy of the
// presented picture, never into the back buffer, so what the game draws (and
// every screenshot and test of it) stays as it is. What to outline comes from
// above as plain rectangles and text.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/surface.h"

namespace pimbley::platform {

struct OverlayColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

// A one-pixel outline of a rectangle of the picture.
struct OverlayOutline {
    Rect rect;
    OverlayColour colour;
};

// A line of text whose top-left corner is at (x, y), on a dark band.
struct OverlayLabel {
    int x = 0;
    int y = 0;
    std::string text;
};

struct Overlay {
    std::vector<OverlayOutline> outlines;
    std::vector<OverlayLabel> labels;
    bool Empty() const { return outlines.empty() && labels.empty(); }
};

// Draws the outlines, then the labels, clipped to `target`. Letters are drawn
// in a small built-in capital font; characters it lacks show as '?'.
void DrawOverlay(Surface& target, const Overlay& overlay);

// The height of a label's band in pixels.
inline constexpr int kOverlayLabelHeight = 12;

}  // namespace pimbley::platform
