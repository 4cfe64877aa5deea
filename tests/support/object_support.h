#pragma once
// Objects built in code for the script and message tests: kinds that record
// what reaches them, a parent that stands for the game logic layer, and
// scripts parsed from lines.
#include <memory>
#include <string>
#include <vector>

#include "engine/forwarding_object.h"

namespace pimbley {
class ScriptState;
}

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

// Makes `child` a child of `parent`, as the children loader would.
void Adopt(RecordingKind& parent, const std::shared_ptr<RecordingKind>& child);

std::shared_ptr<ScriptState> MakeScript(const std::string& name,
                                        const std::vector<std::string>& lines);

// Gives `object` a script and makes it the script of the state `state`.
void GiveScript(RecordingKind& object, const std::string& state, const std::string& scriptName,
                const std::vector<std::string>& lines);

}  // namespace pimbley::testing
