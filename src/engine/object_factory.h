#pragma once
// The object factory: reads an object file and creates and loads an object of
// the kind it names. Defined with the table of every kind (app/object_factory.cpp),
// the one place that knows all kinds.
#include <string>

#include "engine/game_object.h"

namespace pimbley {

// `path` is the full path of an object file. Returns null when the file is
// missing, cut short, or names a kind outside the table (each reported).
GameObjectRef CreateGameObject(const std::string& path, SurfaceRef drawingSurface,
                               MessageReceiver* parent);

}  // namespace pimbley
