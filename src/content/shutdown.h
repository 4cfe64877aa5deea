#pragma once
// Ending the game from deep inside content loading, through the orderly shutdown
// path (so nothing already saved is lost), never by killing the process.
#include "content/program_state.h"

namespace pimbley {

inline void RequestShutdown() {
    ProgramState& p = Program();
    if (p.shutdownRequested) return;
    p.shutdownRequested = true;
    if (p.shutDownGame) p.shutDownGame();
}

}  // namespace pimbley
