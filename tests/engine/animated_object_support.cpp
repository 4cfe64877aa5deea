/*
 * Test helpers that fill an object's frame, animation, state and sound tables by hand through
 * CoreObjectPeer, load the fixture nurse, and reach the virtual clock. SoundRecorder hooks the
 * program's diagnostics trace for its lifetime and keeps only sound events.
 */
#include "engine/animated_object_support.h"

#include "engine/animation_frame.h"
#include "engine/animation_state.h"
#include "engine/obj_state.h"
#include "sound/sound_state.h"
#include "support/core_object_peer.h"

namespace pimbley::testing {

void AddFrame(CoreGameObject& object, const FrameSpec& spec) {
    object.Frames().Add(spec.name, MakeFrame(spec));
}

void AddAnimation(CoreGameObject& object, const std::string& name, std::int16_t interval, bool loop,
                  const std::vector<std::vector<std::string>>& sets) {
    auto animation = std::make_shared<AnimationState>();
    animation->SetName(name);
    animation->SetInterval(interval);
    // The loop flag becomes the string "loop" or "nonloop".
    animation->SetLoopState(loop ? "loop" : "nonloop");
    for (const auto& set : sets) {
        // A missing frame gets FrameSpec's defaults. The Contains check means a frame named in
        // several sets, or already on the object, is added only once.
        for (const std::string& frame : set) {
            if (!object.Frames().Contains(frame)) AddFrame(object, FrameSpec{frame});
        }
        animation->AddFrameSet(set);
    }
    CoreObjectPeer(object).AnimationStates().Add(name, animation);
}

void AddState(CoreGameObject& object, const std::string& name, const std::string& sound,
              const std::string& animation, const std::string& script) {
    auto state = std::make_shared<ObjState>();
    state->Name = name;
    state->SoundState = sound;
    state->AnimationState = animation;
    state->ScriptState = script;
    CoreObjectPeer(object).ObjStates().Add(name, state);
}

void AddSound(CoreGameObject& object, const std::string& name, const std::string& fixtureFile) {
    auto sound = std::make_shared<SoundState>();
    sound->SetName(name);
    sound->SetParent(&object);
    // The file is looked up under PIMBLEY_FIXTURES/sounds.
    sound->Initialize(std::string(PIMBLEY_FIXTURES) + "/sounds/" + fixtureFile, false);
    CoreObjectPeer(object).SoundStates().Add(name, sound);
}

void LoadNurse(GameObject& nurse) {
    std::int16_t width = 0;
    std::int16_t height = 0;
    // The data path joins AppPath with backslashes. The width and height it reports back are not
    // used.
    nurse.LoadObject("patient", "nurse",
                     Program().settings.AppPath + "\\alive\\nurse\\nursedata.txt", 0, nullptr,
                     width, height, "nothing", &nurse, "state_default", nullptr);
    nurse.TurnOn();
}

platform::VirtualTimerService& Clock() {
    // A reference dynamic_cast throws std::bad_cast when the program's timer service is not a
    // VirtualTimerService.
    return dynamic_cast<platform::VirtualTimerService&>(*Program().services.timers);
}

std::vector<std::string> CurrentFrameNames(const CoreGameObject& object) {
    std::vector<std::string> names;
    for (const auto& frame : CoreObjectPeer::CurrentFrames(object)) names.push_back(frame->Name);
    return names;
}

SoundRecorder::SoundRecorder() {
    // Replaces any trace hook already set, and keeps only "sound" and "stopsound" events.
    Program().diagnostics.trace = [this](const std::string& kind, const std::string& text) {
        if (kind == "sound" || kind == "stopsound") events.emplace_back(kind, text);
    };
}

SoundRecorder::~SoundRecorder() {
    // Clears the hook rather than restoring an earlier one, so the lambda never runs with a
    // dangling this.
    Program().diagnostics.trace = nullptr;
}

std::vector<std::string> SoundRecorder::Started() const {
    std::vector<std::string> started;
    for (const auto& [kind, path] : events) {
        if (kind != "sound") continue;
        // Strips either separator, so "a/b\\c.wav" gives "c.wav"; a path with no separator is kept
        // whole.
        const std::size_t slash = path.find_last_of("/\\");
        started.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    return started;
}

}  // namespace pimbley::testing
