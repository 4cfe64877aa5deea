/*
 * Gives the game's random source, the one held in the program state.
 */
#include "content/game_random.h"

#include "content/program_state.h"

namespace pimbley {

RandomSource& GameRandom() {
    return Program().random;
}

}  // namespace pimbley
