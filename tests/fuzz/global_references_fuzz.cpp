// The five global reference lists of "\Info\" (sound states, scripts,
// pictures, game objects, hot-spot objects), read as start-up reads them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/global_objects.h"
#include "engine/global_references.h"
#include "engine/registries.h"
#include "fuzz/object_tree.h"
#include "platform/video/surface.h"

// The input is cut into five parts that become the five lists, in the order of `lists`; missing
// parts become empty files.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pimbley;
    fuzz::World world;
    fuzz::PutObjectTree(world);
    const char* const lists[] = {kGlobalSoundStatesFile, kGlobalScriptStatesFile,
                                 kGlobalPicturesFile, kGlobalGameObjectsFile,
                                 kGlobalHotspotObjectsFile};
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 5);
    for (std::size_t i = 0; i < 5; ++i) world.Put(std::string("\\Info\\") + lists[i], parts[i]);
    // This holds only the two-byte bitmap signature.
    world.Put("\\Info\\pictures\\door.bmp", "BM");

    ProgramState& program = world.program();
    auto surface = std::make_shared<platform::Surface>(8, 8, platform::PixelFormat::XRGB8888);
    LoadGlobalSoundStates();
    // After a load sets shutdownRequested, each later load is skipped.
    if (!program.shutdownRequested) LoadGlobalScripts();
    if (!program.shutdownRequested) LoadGlobalPictures();
    if (!program.shutdownRequested)
        LoadGlobalObjectFile(kGlobalGameObjectsFile, surface, nullptr, {});
    if (!program.shutdownRequested)
        LoadGlobalObjectFile(kGlobalHotspotObjectsFile, surface, nullptr, {});
    // These lookups use names that the object tree defines, so valid lists can produce hits.
    FindGlobalObject("nurse");
    FindGlobalSoundState("speech");
    FindGlobalScript("defaultscript");

    // Released as the shutdown releases them.
    std::vector<GameObjectRef> globals;
    // The registry is copied before any releases, so it is not walked while objects are being
    // released.
    for (const auto& entry : program.registries().globalObjects)
        if (entry.value) globals.push_back(entry.value);
    // The flag is set only for the duration of these releases and cleared afterwards.
    program.settings.ReleasingGlobals = true;
    for (const GameObjectRef& object : globals) object->Release(true);
    program.settings.ReleasingGlobals = false;
    return 0;
}
