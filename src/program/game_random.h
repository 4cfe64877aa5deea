#pragma once
// The random source of the game rules. Only the rules' own draw points take
// numbers from it, in the rules' order, so that a run with `--seed` repeats
// bit for bit; anything else random (a demo's effect, a temporary name) keeps
// a source of its own.
#include "base/random_source.h"

namespace pimbley {

// The current program state's rules source.
RandomSource& GameRandom();

}  // namespace pimbley
