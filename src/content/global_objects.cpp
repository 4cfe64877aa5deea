/*
 * Looks up global objects in the program state, either through the registry's Find by key or by
 * comparing object names, case ignored, across all entries. During release, no name counts.
 */
#include "content/global_objects.h"

#include "content/program_state.h"
#include "content/text_compare.h"

namespace pimbley {

GameObjectRef FindGlobalObject(const std::string& name) {
    GameObjectRef* found = Program().globalObjects.Find(name);
    return found == nullptr ? nullptr : *found;
}

bool IsGlobalObject(const std::string& name) {
    const ProgramState& program = Program();
    if (program.ReleasingGlobals) return false;
    for (const auto& entry : program.globalObjects) {
        if (entry.value && EqualsIgnoreCase(entry.value->ObjectName(), name)) return true;
    }
    return false;
}

}  // namespace pimbley
