#pragma once
// Ending the game from deep inside the game's own code (a message, content
// loading), never by killing the process. After either request nothing of the
// game runs any more: no script line, no message, no timer.
#include "program/program_state.h"

namespace pimbley {

inline void RequestShutdown() {
    ProgramState& p = Program();
    if (p.shutdownRequested) return;
    p.shutdownRequested = true;
    if (p.shutDownGame) p.shutDownGame();
}

// Ending the game after an error the game cannot go on from (its message is
// already shown). Resources are still let go in order, but it is no clean end:
// the crash marker keeps saying a game runs, and neither the saved game nor the
// help flags are written, so a half-loaded game never replaces the player's.
inline void RequestFatalEnd() {
    ProgramState& p = Program();
    if (p.shutdownRequested) return;
    p.fatalEnd = true;
    RequestShutdown();
}

}  // namespace pimbley
