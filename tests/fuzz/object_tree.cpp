/*
 * Writes a small object into a World's memory files and drives one instance of it through the
 * engine. kPaths and kContents are parallel arrays indexed by ObjectFile, and their paths are
 * relative to the program folder. PutObjectTree stores all of them, plus an empty sound file and a
 * generated bitmap, through World::Put, which adds the "\game" prefix. ExerciseObject builds the
 * object from AppPath plus the object file's path, where World has set AppPath to the same folder.
 * It then turns the object on, clicks, moves, advances time, draws, saves and restores a memento,
 * turns it off and releases it.
 */
#include "fuzz/object_tree.h"

#include <memory>

#include "engine/memento.h"
#include "engine/object_factory.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/video/display_device.h"
#include "platform/video/surface.h"
#include "support/bmp_fixture_support.h"

namespace pimbley::fuzz {

namespace {

// The order must match ObjectFile, because ObjectFilePath and PutObjectTree index this array by
// the enum's value. There are ten entries, one for each enumerator before kCount.
const char* const kPaths[] = {
    "\\Info\\Objects\\nurse\\nurse.txt",        "\\Info\\Objects\\nurse\\nursedata.txt",
    "\\Info\\Objects\\nurse\\children.txt",     "\\Info\\Objects\\nurse\\nursestates.txt",
    "\\Info\\Objects\\nurse\\nurseanim.txt",    "\\Info\\Objects\\nurse\\nurseframes.txt",
    "\\Info\\Objects\\nurse\\regions.txt",      "\\Info\\Objects\\nurse\\nursesounds.txt",
    "\\Info\\Objects\\nurse\\nursescripts.txt", "\\Info\\Objects\\nurse\\default.scr",
};

// Each entry is the body of the file at the same index in kPaths. "<CurrentDirectory>" entries
// refer to sibling files in the nurse folder.
const char* const kContents[] = {
    // object file
    "patient\r\nnurse\r\n0\r\n10\r\n20\r\n0\r\n<CurrentDirectory>\\nursedata.txt\r\n"
    "<CurrentDirectory>\\children.txt\r\nstate_default xpos_30 ypos_40\r\n",
    // data file
    "<CurrentDirectory>\\nursestates.txt\r\n<CurrentDirectory>\\nurseanim.txt\r\n"
    "<CurrentDirectory>\\nursesounds.txt\r\n<CurrentDirectory>\\nursescripts.txt\r\nnothing\r\n",
    // children file: none
    "",
    // states
    "default\r\nnothing\r\nidle\r\ndefaultscript\r\n-\r\n-\r\n"
    "talk\r\nspeech\r\ntalking\r\nnothing\r\n-\r\n-\r\n"
    "better1\r\nnothing\r\nidle\r\ndefaultscript\r\n-\r\n-\r\n",
    // animations
    "<CurrentDirectory>\\nurse.bmp\r\n<CurrentDirectory>\\nurseframes.txt\r\n"
    "idle\r\n100\r\nloop\r\nnothing\r\nstand\r\nstatedone\r\n"
    "talking\r\n50\r\nnonloop\r\nnothing\r\nmouth1 mouth2\r\nstand mouth1\r\nstatedone\r\n",
    // frames
    "stand\r\n<CurrentDirectory>\\regions.txt\r\n100\r\n50\r\n0\r\n0\r\n20\r\n30\r\n-\r\n"
    "mouth1\r\nnothing\r\nstable\r\nstable/90\r\n20\r\n0\r\n20\r\n30\r\n-\r\n"
    "mouth2\r\nnothing\r\n90+10\r\n40\\30\r\n40\r\n0\r\n20\r\n30\r\n-\r\n",
    // regions
    "arm\r\n0\r\n10\r\n8\r\n20\r\nhead\r\n5\r\n0\r\n15\r\n9\r\n",
    // sounds
    "speech\r\n\\sounds\\speech.wma\r\nnoloop\r\nnothing\r\n",
    // script list
    "defaultscript\r\n<CurrentDirectory>\\default.scr\r\n-\r\n",
    // script
    "begin\r\nif action = headmouseclick*\r\nchange talk\r\nmtp toobj_doctor_runstate_x\r\n"
    "elseif action = mouseover*\r\nrunsound speech\r\nendif\r\nend\r\n",
};

}  // namespace

std::string ObjectFilePath(ObjectFile file) {
    // The enum's underlying integer is used directly as the array index.
    return kPaths[static_cast<int>(file)];
}

void PutObjectTree(World& world) {
    for (int i = 0; i < static_cast<int>(ObjectFile::kCount); ++i)
        world.Put(kPaths[i], kContents[i]);
    // This is the path that the sounds file names for "speech".
    world.Put("\\sounds\\speech.wma", "");
    // A picture, without which the object reads no frames and no regions.
    world.Put("\\Info\\Objects\\nurse\\nurse.bmp",
              testing::Bmp24Bytes(testing::SolidPixels(120, 60, 0x30a050)));
}

void ExerciseObject(World& world) {
    // The surface is static, so it is created once and shared by every input the process runs.
    static const SurfaceRef surface = std::make_shared<platform::Surface>(
        platform::kPictureWidth, platform::kPictureHeight, platform::PixelFormat::XRGB8888);
    ProgramState& program = world.program();
    program.settings.AppActive = true;
    GameObjectRef object = CreateGameObject(
        program.settings.AppPath + ObjectFilePath(ObjectFile::kObject), surface, nullptr);
    // When creation fails or a shutdown was requested, any partly built object is still released
    // before returning.
    if (!object || program.shutdownRequested) {
        if (object) object->Release(false);
        return;
    }
    object->TurnOn();
    object->UpdateGameObject(105, 55, "mouseclickhand");
    object->UpdateGameObject(-1, -1, "mouseoverhand");
    // Time advances only when the timer service is the virtual one; otherwise the cast yields null
    // and this step is skipped.
    if (auto* clock = dynamic_cast<platform::VirtualTimerService*>(program.services.timers.get()))
        clock->Advance(1000);
    object->RefreshDirectX(surface.get(), 0, 0);
    GameObjectMemento memento;
    // This round trip saves the object's state into the memento and loads it straight back.
    object->CreateMemento(memento);
    object->LoadMemento(memento);
    object->TurnOff();
    object->Release(false);
}

}  // namespace pimbley::fuzz
