#pragma once
// The space screens' objects: pie menus, shooting stars, planets, questions,
// stars and wormholes.
#include <cstdint>

#include "engine/forwarding_object.h"

namespace pimbley {

// Lays its children out on a circle of radius 75 around its own position
// whenever its ypos is set (xpos alone does not).
class PieMenuObject : public ForwardingGameObject {
  public:
    static constexpr double kRadius = 75;

    void Setypos(std::int16_t value) override;
};

// Drifts 20 pixels to the right before each drawing in window drawing mode,
// so its speed follows the frame rate; the full-screen path draws it in place.
class shootingStar : public ForwardingGameObject {
  public:
    static constexpr std::int16_t kStep = 20;

    void Refresh(platform::Surface* surface, std::int16_t offsetX, std::int16_t offsetY) override;
};

// These have no members of their own.
class PlanetObject : public ForwardingGameObject {};
class QuestionObject : public ForwardingGameObject {};
class StarObject : public ForwardingGameObject {};
class WormholeObject : public ForwardingGameObject {};

}  // namespace pimbley
