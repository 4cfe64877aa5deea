#pragma once
// Objects with hand-made frames, animations, states and sounds for the state,
// animation and timer tests, and the recorders those tests watch them with.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core_object.h"
#include "engine/forwarding_object.h"
#include "platform/system/virtual_timer_service.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"
#include "support/object_support.h"

namespace pimbley::testing {

void AddFrame(CoreGameObject& object, const FrameSpec& spec);
// Frames named in `sets` that the object lacks are added with FrameSpec's defaults.
void AddAnimation(CoreGameObject& object, const std::string& name, std::int16_t interval, bool loop,
                  const std::vector<std::vector<std::string>>& sets);
void AddState(CoreGameObject& object, const std::string& name, const std::string& sound,
              const std::string& animation, const std::string& script = "nothing");
// A sound of the object playing a file of tests/fixtures/sounds.
void AddSound(CoreGameObject& object, const std::string& name, const std::string& fixtureFile);

// A kind object wired to its core the way a load wires it, named and typed.
template <class Kind>
std::shared_ptr<Kind> MakeKind(const std::string& name, const std::string& type) {
    auto object = std::make_shared<Kind>();
    object->core().SetObjectName(name);
    object->core().SetObjectType(type);
    CoreObjectPeer(object->core()).SetDerivedObject(object.get());
    return object;
}

// Loads the fixture patient of tests/fixtures/alive (the program folder must be
// tests/fixtures) and switches it on.
void LoadNurse(GameObject& nurse);

// The virtual clock of the current program state.
platform::VirtualTimerService& Clock();

std::vector<std::string> CurrentFrameNames(const CoreGameObject& object);

// A parent that records what its children tell it.
class RecordingParent : public MessageReceiver {
  public:
    void HandleMessage(const std::string& message, GameObject* /*child*/, bool /*verifyMode*/,
                       bool /*isValid*/) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

// Every sound started and stopped, as ("sound" | "stopsound", path), while alive.
class SoundRecorder {
  public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;
    // The started ones only, by file name without folder.
    std::vector<std::string> Started() const;
    std::vector<std::pair<std::string, std::string>> events;
};

}  // namespace pimbley::testing
