/*
 * Looks up global objects, either by their registry key or by scanning each object's current
 * ObjectName.
 */
#include "engine/global_objects.h"

#include "base/text_compare.h"
#include "engine/registries.h"
#include "program/program_state.h"

namespace pimbley {

GameObjectRef FindGlobalObject(const std::string& name) {
    GameObjectRef* found = Program().registries().globalObjects.Find(name);
    return found == nullptr ? nullptr : *found;
}

bool IsGlobalObject(const std::string& name) {
    ProgramState& program = Program();
    if (program.settings.ReleasingGlobals) return false;
    // Matches each object's current ObjectName rather than the key it was registered under.
    for (const auto& entry : program.registries().globalObjects) {
        if (entry.value && EqualsIgnoreCase(entry.value->ObjectName(), name)) return true;
    }
    return false;
}

}  // namespace pimbley
