#pragma once
// Creating game objects from object files. Which class an object file makes is
// known only where every kind is known (app/kind_factory.h); the program
// installs that table in its program state at start-up, and the engine and the screens
// create objects through CreateGameObject without knowing the kinds.
#include <string>

#include "engine/game_object.h"

namespace pimbley {

// Reads the object file at `path`, creates an object of the kind it names and
// loads it. Returns null when the file is missing, cut short, or names a kind
// outside the table (each reported).
using ObjectFactory = GameObjectRef (*)(const std::string& path, SurfaceRef drawingSurface,
                                        MessageReceiver* parent);

// Installs the factory in the current program state (the program's start-up,
// the test and benchmark mains); a program state made while it is current
// starts with the same factory.
void InstallObjectFactory(ObjectFactory factory);

// `path` is the full path of an object file. Creates through the installed
// factory; an object file that names itself among its own children (directly
// or further down) is reported and gives null.
GameObjectRef CreateGameObject(const std::string& path, SurfaceRef drawingSurface,
                               MessageReceiver* parent);

}  // namespace pimbley
