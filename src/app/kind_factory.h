#pragma once
// The object factory: the one place that knows every kind of game object.
#include <string>

#include "engine/object_factory.h"

namespace pimbley {

// Reads the object file's header, creates an object of the kind it names and
// loads it (an ObjectFactory; reached through CreateGameObject).
GameObjectRef CreateObjectOfKind(const std::string& path, SurfaceRef drawingSurface,
                                 MessageReceiver* parent);

// Installs CreateObjectOfKind as the current program state's object factory.
void InstallObjectKinds();

}  // namespace pimbley
