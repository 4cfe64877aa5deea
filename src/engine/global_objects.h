#pragma once
// Lookups in the program-wide list of global objects (the doctor, the tools,
// shared hot-spot objects): objects loaded once at start-up that trees only
// refer to.
#include <string>

#include "engine/game_object.h"

namespace pimbley {

// The global object listed under `name` (ignoring case), or null.
GameObjectRef FindGlobalObject(const std::string& name);

// Whether some global object's ObjectName is `name` (ignoring case). Always
// false while the globals themselves are being released at shutdown, so that
// they and their children are released completely.
bool IsGlobalObject(const std::string& name);

}  // namespace pimbley
