// The files of the sub-games, which the game reads only when one is played:
// the cell games' settings file, cell list, level file and cell data files,
// and the puzzle's boards, for the normal game and the easy one.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "checker/reference_walk.h"

namespace pimbley {
namespace checker {

std::map<std::string, KindFileCheck>& KindChecks() {
    static std::map<std::string, KindFileCheck> checks;
    return checks;
}

void Walker::RunKindChecks(const Instance& instance) {
    const ObjectInfo& object = *instance.info;
    const std::string parent = instance.parent != nullptr ? instance.parent->info->name : "";
    auto kind = KindChecks().find(FoldedCopy(object.kind));
    if (kind != KindChecks().end() && kind->second &&
        kindChecked_.insert(FoldedCopy(object.objectFile) + "\n" + FoldedCopy(parent)).second) {
        KindFileContext context;
        context.objectFile = object.objectFile;
        context.currentDirectory = object.directory;
        context.name = object.name;
        context.kind = object.kind;
        context.parentName = parent;
        context.readFile = [this](const std::string& path, Lines& lines) {
            return Read(path, lines);
        };
        context.report = [this](const std::string& file, std::int32_t line,
                                const std::string& expected) { Problem(file, line, expected); };
        kind->second(context);
    }
    for (const std::unique_ptr<Instance>& child : instance.children) RunKindChecks(*child);
}

}  // namespace checker

void RegisterKindFileCheck(const std::string& kind, KindFileCheck check) {
    checker::KindChecks()[FoldedCopy(kind)] = std::move(check);
}

}  // namespace pimbley
