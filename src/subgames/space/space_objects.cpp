#include "subgames/space/space_objects.h"

#include <cmath>
#include <limits>
#include <vector>

namespace pimbley {

void PieMenuObject::Setypos(std::int16_t value) {
    ForwardingGameObject::Setypos(value);
    std::vector<GameObjectRef> children;
    for (const auto& entry : Children()) {
        if (entry.value) children.push_back(entry.value);
    }
    const double n = static_cast<double>(children.size());
    for (std::size_t k = 0; k < children.size(); ++k) {
        // 3.14 rather than pi: the small error rounds away at this radius.
        const double angle = 2 * 3.14 * static_cast<double>(k) / n;
        // nearbyint rounds halves to even.
        children[k]->Setxpos(static_cast<std::int16_t>(std::nearbyint(kRadius * std::cos(angle))));
        children[k]->Setypos(static_cast<std::int16_t>(std::nearbyint(kRadius * std::sin(angle))));
    }
}

void shootingStar::Refresh(platform::Surface* surface, std::int16_t offsetX, std::int16_t offsetY) {
    // It stops at the far edge of the position range instead of wrapping
    // round to the far left.
    const int x = xpos();
    const int limit = std::numeric_limits<std::int16_t>::max();
    Setxpos(static_cast<std::int16_t>(x > limit - kStep ? limit : x + kStep));
    ForwardingGameObject::Refresh(surface, offsetX, offsetY);
}

}  // namespace pimbley
