// Hit testing and regions: is a point on the object, and which named hot spot
// of its current frames lies under it. Coordinates are in the parent's space,
// the space of xpos and ypos.
#include <cstdint>

#include "base/text_compare.h"
#include "engine/animation_frame.h"
#include "engine/core_object.h"
#include "platform/video/surface.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

// A frame's rectangle where the object stands now. 64-bit: frame fields are
// 32-bit and sums of them must not wrap.
struct FrameRect {
    long long left, top, width, height;
};

FrameRect RectOf(std::int16_t objectX, std::int16_t objectY, const AnimationFrame& frame) {
    return FrameRect{ResolveCoordinate(objectX, frame.ScreenX),
                     ResolveCoordinate(objectY, frame.ScreenY), frame.width, frame.height};
}

// Whether the picture pixel under (x, y) in `frame` is opaque. Window drawing
// reads the picture and treats the key colour as empty; the full-screen mode
// keeps no readable copy, so every pixel there counts. A point beyond the
// picture's edge reads as no colour at all, which is not the key colour.
bool IsOpaqueAt(const platform::Surface* picture, const AnimationFrame& frame,
                const FrameRect& rect, long long x, long long y) {
    if (Program().settings.UseDirectX) return true;
    if (picture == nullptr) return true;
    const long long px = frame.textureX + x - rect.left;
    const long long py = frame.textureY + y - rect.top;
    if (px < 0 || py < 0 || px >= picture->Width() || py >= picture->Height()) return true;
    return picture->GetPixel(static_cast<int>(px), static_cast<int>(py)) != picture->KeyColour();
}

}  // namespace

bool CoreGameObject::AreWeOnTheObject(std::int16_t x, std::int16_t y) {
    const bool hasPicture =
        Program().settings.UseDirectX ? m_ptrPictureDD != nullptr : m_hPictureHandle != nullptr;
    if (!hasPicture) return false;
    // Differences in full int range: 16-bit wrap-around would put far points on
    // the object.
    const int dx = x - m_nXPos;
    if (y == -1) return 0 <= dx && dx < m_nWidth;
    const int dy = y - m_nYPos;
    if (dx < 0 || dy < 0) return false;
    if (dx > m_nWidth || dy > m_nHeight) return false;

    const AnimationFrame* first = nullptr;
    bool opaque = false;
    for (const auto& frame : m_cCurrentFrames) {
        if (!frame) continue;
        const FrameRect rect = RectOf(m_nXPos, m_nYPos, *frame);
        const bool inside = rect.left < x && x < rect.left + rect.width && rect.top < y &&
                            y < rect.top + rect.height;
        if (!inside) continue;
        if (first == nullptr) {
            first = frame.get();
            if (first->textureX < 0 || first->textureY < 0) return false;
        }
        if (!opaque && IsOpaqueAt(m_hPictureHandle.get(), *frame, rect, x, y)) opaque = true;
    }
    return opaque;
}

std::string CoreGameObject::FoundAssociatedRegion(std::int16_t x, std::int16_t y) {
    if (m_cRegionLists.Empty()) {
        m_strCurrentRegion.clear();
        return {};
    }
    const AnimationFrame* found = nullptr;
    long long rx = 0, ry = 0;
    for (const auto& frame : m_cCurrentFrames) {
        if (!frame) continue;
        const FrameRect rect = RectOf(m_nXPos, m_nYPos, *frame);
        const bool inside = rect.left <= x && x <= rect.left + rect.width && rect.top <= y &&
                            y <= rect.top + rect.height;
        if (!inside || !IsOpaqueAt(m_hPictureHandle.get(), *frame, rect, x, y)) continue;
        found = frame.get();  // a later frame replaces an earlier one
        rx = x - rect.left;
        ry = y - rect.top;
    }
    if (found != nullptr && !EqualsIgnoreCase(found->RegionName, "nothing")) {
        const std::vector<Region>* regions = m_cRegionLists.Find(found->RegionName);
        if (regions != nullptr && !regions->empty()) {
            std::string result;
            for (const Region& region : *regions) {
                if (region.X1 <= rx && rx <= region.X2 && region.Y1 <= ry && ry <= region.Y2) {
                    m_strCurrentRegion = region.Name;
                    result = region.Name;
                }
            }
            return result;
        }
    }
    m_strCurrentRegion.clear();
    return {};
}

std::string CoreGameObject::PeekCurrentState(std::int16_t x, std::int16_t y,
                                             const std::string& action) {
    if (!CoreGameObject::AreWeOnTheObject(x, y)) return "nothing";
    return CoreGameObject::FoundAssociatedRegion(x, y) + action;
}

}  // namespace pimbley
