#pragma once
// The light and matter puzzle board ("puzzle") and its pieces.
#include "engine/forwarding_object.h"

namespace pimbley {

// Forwards everything to its core for now; the puzzle's own members join it
// with the puzzle code.
class PuzzleObject : public ForwardingGameObject {};

// One puzzle piece; its kind string is the piece type. It has no members of
// its own.
class MasterPuzzlePiece : public ForwardingGameObject {};

}  // namespace pimbley
