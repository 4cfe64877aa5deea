// One reader of an object's files, fed by the fuzzer: which file the input
// replaces is chosen when the target is built (PIMBLEY_FUZZED_FILE, an
// ObjectFile). The object is then built and played with as the game would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/object_tree.h"

#ifndef PIMBLEY_FUZZED_FILE
#error "PIMBLEY_FUZZED_FILE names the file the input replaces"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pimbley::fuzz;
    World world;
    PutObjectTree(world);
    const auto file = static_cast<ObjectFile>(PIMBLEY_FUZZED_FILE);
    world.Put(ObjectFilePath(file), std::string(reinterpret_cast<const char*>(data), size));
    ExerciseObject(world);
    return 0;
}
