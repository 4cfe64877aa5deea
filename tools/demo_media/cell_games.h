#pragma once
// The demo's three cell games, each on a screen of its own: "bobblergame"
// (click the grumpy germs, spare the friendly cells), "breakergame" (bounce the
// bubble into the germ blocks) and "shootergame" (send soap bubbles up at the
// swaying germs). Patients start them; the games report back to them.
#include <string>
#include <vector>

#include "content.h"

namespace demo {

// Writes the three screens with their pictures, sounds, cells and game files
// (the Shooter's level file "\Info\shooterdata.txt" and its cell list).
// Returns the screens' object files, for the screen list.
std::vector<std::string> WriteCellGames(ContentTree& t);

}  // namespace demo
