// The outlines the look inside the running game shows for one object: its
// current frames where drawing puts them, and the hit regions of each.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "base/text_compare.h"
#include "engine/animation_frame.h"
#include "engine/core_object.h"
#include "engine/region.h"

namespace pimbley {

namespace {

int Clamped(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2));
}

}  // namespace

std::vector<CoreGameObject::FrameOutline> CoreGameObject::CurrentFrameOutlines(
    std::int16_t offsetX, std::int16_t offsetY) const {
    std::vector<FrameOutline> outlines;
    for (const auto& frame : m_cCurrentFrames) {
        if (!frame) continue;
        const long long left =
            static_cast<long long>(ResolveCoordinate(m_nXPos, frame->ScreenX)) + offsetX;
        const long long top =
            static_cast<long long>(ResolveCoordinate(m_nYPos, frame->ScreenY)) + offsetY;
        FrameOutline outline;
        outline.frame = OutlineRect{Clamped(left), Clamped(top), frame->width, frame->height};
        if (!EqualsIgnoreCase(frame->RegionName, "nothing")) {
            if (const std::vector<Region>* regions = m_cRegionLists.Find(frame->RegionName)) {
                // Region corners count as inside, as hit testing takes them.
                for (const Region& region : *regions) {
                    outline.regions.push_back(
                        OutlineRect{Clamped(left + region.X1), Clamped(top + region.Y1),
                                    region.X2 - region.X1 + 1, region.Y2 - region.Y1 + 1});
                }
            }
        }
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

}  // namespace pimbley
