#pragma once
// Objects built in code for the engine's tests: kinds that record what
// reaches them, a parent that stands for the game logic layer, scripts parsed
// from lines, and frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core_object.h"
#include "engine/forwarding_object.h"
#include "engine/obj_state.h"
#include "support/core_object_peer.h"

namespace pimbley {
class AnimationFrame;
class ScriptState;
}  // namespace pimbley

namespace pimbley::testing {

struct ReceivedMessage {
    std::string message;
    GameObject* sender = nullptr;
};

// A parent that is no game object, as the game logic layer is.
class RecordingLayer : public MessageReceiver {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;
    std::vector<std::string> Messages() const;
    std::vector<ReceivedMessage> received;
};

// A kind that records the messages, state changes and added children that
// reach it, then forwards them to its core.
class RecordingKind : public ForwardingGameObject {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;
    std::string ProcessState(const std::string& state) override;
    void AddChildObject(GameObjectRef child) override;
    std::vector<std::string> Messages() const;

    std::vector<ReceivedMessage> received;
    std::vector<std::string> processed;
    std::vector<std::string> added;
};

// An object as a load would leave it: named, of a kind, with these states
// (the first is current), knowing its kind object and its parent.
std::shared_ptr<RecordingKind> MakeObject(const std::string& name, const std::string& type,
                                          const std::vector<std::string>& states = {"default"},
                                          MessageReceiver* parent = nullptr);

// An object of the class `Kind` as a load would leave it: named, of a type,
// knowing its kind object, with these states, the first entered as a load
// enters it.
template <class Kind>
std::shared_ptr<Kind> MakeObjectOf(const std::string& name, const std::string& type,
                                   const std::vector<std::string>& states = {"default"}) {
    auto object = std::make_shared<Kind>();
    CoreGameObject& core = object->core();
    core.SetObjectName(name);
    core.SetObjectType(type);
    for (const std::string& s : states) {
        auto state = std::make_shared<ObjState>();
        state->Name = s;
        CoreObjectPeer(core).ObjStates().Add(s, state);
    }
    CoreObjectPeer(core).SetDerivedObject(object.get());
    if (!states.empty()) core.ProcessState(states.front());
    return object;
}

// Makes `child` a child of `parent`, as the children loader would.
void Adopt(RecordingKind& parent, const std::shared_ptr<RecordingKind>& child);

std::shared_ptr<ScriptState> MakeScript(const std::string& name,
                                        const std::vector<std::string>& lines);

// Gives `object` a script and makes it the script of the state `state`.
void GiveScript(RecordingKind& object, const std::string& state, const std::string& scriptName,
                const std::vector<std::string>& lines);

// One frame of an object's picture: where it shows (-1: at the object's own
// place), its size, where it is cut from the picture, and its region.
struct FrameSpec {
    std::string name{};
    std::int32_t screenX = -1;
    std::int32_t screenY = -1;
    std::int32_t width = 10;
    std::int32_t height = 10;
    std::int32_t frameSetWidth = 0;
    std::int32_t frameSetHeight = 0;
    std::int32_t textureX = 0;
    std::int32_t textureY = 0;
    std::string regionName = "nothing";
};
std::shared_ptr<AnimationFrame> MakeFrame(const FrameSpec& spec);

}  // namespace pimbley::testing
