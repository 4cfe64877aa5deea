#pragma once
// One named hot-spot rectangle of a frame, relative to the frame's top-left.
#include <cstdint>
#include <string>

namespace pimbley {

class Region {
  public:
    std::string Name;
    std::int16_t X1 = 0;
    std::int16_t Y1 = 0;
    std::int16_t X2 = 0;
    std::int16_t Y2 = 0;

    // The right and bottom edges are outside.
    bool AreWeInRegion(std::int16_t x, std::int16_t y) const {
        return X1 <= x && x < X2 && Y1 <= y && y < Y2;
    }
};

}  // namespace pimbley
