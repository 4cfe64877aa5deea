#pragma once
// One rectangle of an object's picture and where it is shown.
#include <cstdint>
#include <string>

namespace pimbley {

class AnimationFrame {
  public:
    std::string Name;
    std::string RegionName = "nothing";
    std::int32_t textureX = 0;
    std::int32_t textureY = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t ScreenX = 0;
    std::int32_t ScreenY = 0;
    std::int32_t FrameSetWidth = 0;
    std::int32_t FrameSetHeight = 0;
};

// The frame coordinate rule: -1 keeps the object's coordinate, below -1 adds the
// magnitude, 0 or more is absolute.
constexpr std::int32_t ResolveCoordinate(std::int32_t base, std::int32_t value) {
    if (value == -1) return base;
    if (value < -1) return base - value;
    return value;
}

}  // namespace pimbley
