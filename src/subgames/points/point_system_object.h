#pragma once
// The point system ("pointsystem").
#include "engine/forwarding_object.h"

namespace pimbley {

// Forwards everything to its core for now; its HandleMessage joins it with the
// point system code.
class PointSystemObject : public ForwardingGameObject {};

}  // namespace pimbley
