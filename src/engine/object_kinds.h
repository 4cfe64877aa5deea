#pragma once
// The object kinds of the engine itself. Kinds with no behaviour of their own
// forward everything to their core.
#include <string>

#include "engine/forwarding_object.h"

namespace pimbley {

class ButtonObject : public ForwardingGameObject {};
class PatientObject : public ForwardingGameObject {};
class ToolObject : public ForwardingGameObject {};
class BodyViewObject : public ForwardingGameObject {};

// Passes score messages to its "scoring" children.
class MenuObject : public ForwardingGameObject {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;
};

// Passes score messages to its "menu" children and the end of the game up.
class SubgameObject : public ForwardingGameObject {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;
};

}  // namespace pimbley
