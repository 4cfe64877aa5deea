#pragma once
// The screen object: the root of a screen's object tree ("hall", "overlay").
#include "engine/forwarding_object.h"

namespace pimbley {

// Forwards everything to its core for now; the screen's own members
// (AddChildObject, HandleMessage, LoadObject, RemoveChild, TurnOn) join it
// with the screen code.
class ScreenObject : public ForwardingGameObject {};

}  // namespace pimbley
