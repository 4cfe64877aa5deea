// The settings line of an object file ("state_default xpos_30 visible_off"):
// its check and its application to an object.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core_object.h"
#include "engine/object_files.h"
#include "engine/object_kinds.h"
#include "fuzz/object_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pimbley;
    fuzz::World world;
    fuzz::PutObjectTree(world);
    const std::string line(reinterpret_cast<const char*>(data), size);
    ReportSettingsErrors(line, "settings.txt", 9);
    // The line as the object file's own: the object is built with it.
    std::string object;
    world.files().ReadAll(
        std::string(fuzz::kProgramFolder) + fuzz::ObjectFilePath(fuzz::ObjectFile::kObject),
        object);
    object = object.substr(0, object.rfind("state_default")) + line + "\r\n";
    world.Put(fuzz::ObjectFilePath(fuzz::ObjectFile::kObject), object);
    fuzz::ExerciseObject(world);
    // And applied again to a plain object afterwards.
    auto button = std::make_shared<ButtonObject>();
    button->core().ApplySettings(line, button.get());
    button->Release(false);
    return 0;
}
