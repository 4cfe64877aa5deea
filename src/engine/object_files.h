#pragma once
// The object file header and the settings line are read by the content
// readers (content/object_file_records.h); the object acts on them in
// engine/object_files.cpp (CoreGameObject::LoadDataFile, LoadChildrenObjects,
// ApplySettings).
#include <string>

#include "content/object_file_records.h"
#include "engine/game_object.h"

namespace pimbley {

// The object of a kind string, not yet loaded; null when the kind makes none.
using KindMaker = GameObjectRef (*)(const std::string& kind);

// What every object factory does around its kind table: reads the header of
// the object file at `path`, makes the object `makeKind` gives for the kind it
// names and loads it. Null when the file is missing or cut short, a path in it
// has no parent folder, or the kind makes nothing (each reported).
GameObjectRef LoadObjectOfKind(const std::string& path, SurfaceRef drawingSurface,
                               MessageReceiver* parent, KindMaker makeKind);

}  // namespace pimbley
