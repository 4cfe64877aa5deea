#pragma once
// What the look inside the running game shows: for every visible object of
// the current screen and of the tool bar (when it is shown), the outline of
// each frame it shows, its hit regions, and its name with its current state.
// The result is plain rectangles and text for the display to draw over the
// presented picture.
#include "platform/video/overlay.h"

namespace pimbley {

class GameLogicLayer;

platform::Overlay BuildObjectOverlay(GameLogicLayer& layer);

}  // namespace pimbley
