/*
 * Gives the rules' random source of whichever program state is current.
 */
#include "program/game_random.h"

#include "program/program_state.h"

namespace pimbley {

RandomSource& GameRandom() {
    return Program().random;
}

}  // namespace pimbley
