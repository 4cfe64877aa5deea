/*
 * Builds test objects by hand and sets their records through CoreObjectPeer instead of loading
 * them. RecordingLayer and RecordingKind append each message, processed state or added child to
 * public vectors, and RecordingKind then passes the call on to ForwardingGameObject. MakeObject,
 * Adopt and GiveScript wire up names, parents, states and scripts. MakeFrame copies a FrameSpec
 * into a new AnimationFrame field by field.
 */
#include "support/object_support.h"

#include "engine/animation_frame.h"
#include "engine/obj_state.h"
#include "script/script_state.h"
#include "support/core_object_peer.h"

namespace pimbley::testing {

// The verify and validity flags are dropped, and only the message text and sender are kept.
void RecordingLayer::HandleMessage(const std::string& message, GameObject* child, bool, bool) {
    received.push_back({message, child});
}

std::vector<std::string> RecordingLayer::Messages() const {
    std::vector<std::string> out;
    for (const ReceivedMessage& r : received) out.push_back(r.message);
    return out;
}

void RecordingKind::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                  bool isValid) {
    received.push_back({message, child});
    ForwardingGameObject::HandleMessage(message, child, verifyMode, isValid);
}

std::string RecordingKind::ProcessState(const std::string& state) {
    processed.push_back(state);
    return ForwardingGameObject::ProcessState(state);
}

void RecordingKind::AddChildObject(GameObjectRef child) {
    // A null child is recorded as "<null>" and is still forwarded.
    added.push_back(child ? child->ObjectName() : "<null>");
    ForwardingGameObject::AddChildObject(child);
}

std::vector<std::string> RecordingKind::Messages() const {
    std::vector<std::string> out;
    for (const ReceivedMessage& r : received) out.push_back(r.message);
    return out;
}

std::shared_ptr<RecordingKind> MakeObject(const std::string& name, const std::string& type,
                                          const std::vector<std::string>& states,
                                          MessageReceiver* parent) {
    auto object = std::make_shared<RecordingKind>();
    CoreGameObject& core = object->core();
    core.SetObjectName(name);
    core.SetObjectType(type);
    // Links the core back to the RecordingKind that wraps it.
    CoreObjectPeer(core).SetDerivedObject(object.get());
    core.SetParent(parent);
    for (const std::string& s : states) {
        auto state = std::make_shared<ObjState>();
        state->Name = s;
        CoreObjectPeer(core).ObjStates().Add(s, state);
    }
    // Sets the first state directly on the core instead of entering it through ProcessState as
    // MakeObjectOf does. An empty list leaves no current state set.
    if (!states.empty())
        CoreObjectPeer(core).SetCurrentObjState(
            *CoreObjectPeer(core).ObjStates().Find(states.front()));
    return object;
}

void Adopt(RecordingKind& parent, const std::shared_ptr<RecordingKind>& child) {
    // Goes straight to the parent's child collection under the child's name rather than through
    // AddChildObject, so the parent's added list stays untouched.
    parent.core().Children().Add(child->ObjectName(), child);
    child->SetParent(&parent);
}

std::shared_ptr<ScriptState> MakeScript(const std::string& name,
                                        const std::vector<std::string>& lines) {
    auto script = std::make_shared<ScriptState>();
    script->SetName(name);
    script->Parse(lines);
    return script;
}

void GiveScript(RecordingKind& object, const std::string& state, const std::string& scriptName,
                const std::vector<std::string>& lines) {
    // The state refers to the script by name only. The state must already exist, because the
    // result of Find is dereferenced without a check.
    object.core().ScriptStates().push_back(MakeScript(scriptName, lines));
    (*CoreObjectPeer(object.core()).ObjStates().Find(state))->ScriptState = scriptName;
}

std::shared_ptr<AnimationFrame> MakeFrame(const FrameSpec& spec) {
    auto frame = std::make_shared<AnimationFrame>();
    frame->Name = spec.name;
    frame->RegionName = spec.regionName;
    frame->ScreenX = spec.screenX;
    frame->ScreenY = spec.screenY;
    frame->width = spec.width;
    frame->height = spec.height;
    frame->FrameSetWidth = spec.frameSetWidth;
    frame->FrameSetHeight = spec.frameSetHeight;
    frame->textureX = spec.textureX;
    frame->textureY = spec.textureY;
    return frame;
}

}  // namespace pimbley::testing
