/*
 * Tests that the picture scaler can redo only the parts that changed. A random 80 x 60 picture is
 * first scaled whole. Twenty random rectangles of it are then repainted, and each is rescaled
 * alone. After each step the output must equal a fresh scale of the whole picture, and every pixel
 * outside OutputRect of that rectangle must be unchanged. Four placements cover enlarging to fit,
 * a whole multiple with bars, shrinking, and one to one.
 */
#include "platform/video/picture_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace pimbley::platform {
namespace {

// An output buffer's size and the rectangle inside it that the scaled picture fills; the rest is
// bars.
struct Placement {
    std::string name;
    int outputW, outputH;
    Rect placement;
};

// Scaling only the changed rectangles of a picture gives the output that
// scaling the whole picture gives, up, down and by whole multiples, and
// touches no output pixel outside OutputRect of what changed.
TEST(PictureScaler, ScalingChangedRectanglesEqualsScalingTheWhole) {
    constexpr int kW = 80, kH = 60;
    const Placement placements[] = {
        {"as large as it fits", 131, 90, {0, 0, 102, 77}},
        {"whole multiple with bars", 200, 140, {20, 10, 160, 120}},
        {"shrunk", 50, 40, {3, 5, 41, 31}},
        {"one to one", 80, 60, {0, 0, 80, 60}},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        std::mt19937 random(5);
        std::vector<std::uint32_t> picture(kW * kH);
        for (auto& v : picture) v = random();
        PictureScaler scaler;
        scaler.Place(kW, kH, p.placement);
        // Starting at 7, like the whole-scale buffer below, makes pixels the scaler never writes,
        // such as the bars, compare equal.
        std::vector<std::uint32_t> partial(static_cast<std::size_t>(p.outputW * p.outputH), 7);
        auto scale = [&](std::vector<std::uint32_t>& out, Rect area) {
            // Pixels are 4 bytes each, so each stride is the width times 4.
            scaler.Scale(reinterpret_cast<const std::uint8_t*>(picture.data()), kW * 4,
                         reinterpret_cast<std::uint8_t*>(out.data()), p.outputW * 4, 4, area);
        };
        scale(partial, Rect{0, 0, kW, kH});
        for (int step = 0; step < 20; ++step) {
            const Rect r{static_cast<int>(random() % kW), static_cast<int>(random() % kH),
                         1 + static_cast<int>(random() % 20), 1 + static_cast<int>(random() % 20)};
            // Clips the random rectangle to the picture: x = 75 with w = 12 becomes w = 5.
            const Rect area{r.x, r.y, std::min(r.w, kW - r.x), std::min(r.h, kH - r.y)};
            for (int y = area.y; y < area.y + area.h; ++y)
                for (int x = area.x; x < area.x + area.w; ++x) picture[y * kW + x] = random();
            const std::vector<std::uint32_t> before = partial;
            scale(partial, area);
            std::vector<std::uint32_t> whole(partial.size(), 7);
            scale(whole, Rect{0, 0, kW, kH});
            ASSERT_EQ(partial, whole) << "step " << step;
            const Rect out = scaler.OutputRect(area);
            for (int y = 0; y < p.outputH; ++y) {
                for (int x = 0; x < p.outputW; ++x) {
                    const bool inside =
                        x >= out.x && x < out.x + out.w && y >= out.y && y < out.y + out.h;
                    if (!inside) {
                        // Pixels outside the reported rectangle must be left exactly as they were
                        // before this step's partial scale.
                        ASSERT_EQ(partial[y * p.outputW + x], before[y * p.outputW + x])
                            << "outside the reported rectangle at " << x << "," << y;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace pimbley::platform
