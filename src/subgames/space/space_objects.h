#pragma once
// The space screens' objects: pie menus, shooting stars, planets, questions,
// stars and wormholes.
#include "engine/forwarding_object.h"

namespace pimbley {

// PieMenuObject and shootingStar forward everything to their core for now;
// their own members join them with the space code.
class PieMenuObject : public ForwardingGameObject {};
class shootingStar : public ForwardingGameObject {};

// These have no members of their own.
class PlanetObject : public ForwardingGameObject {};
class QuestionObject : public ForwardingGameObject {};
class StarObject : public ForwardingGameObject {};
class WormholeObject : public ForwardingGameObject {};

}  // namespace pimbley
