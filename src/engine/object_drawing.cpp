// Drawing one object and its subtree into the back buffer, in painter's order:
// the object's current frames in order, then each visible child's whole
// subtree in the order the children were added.
#include <climits>
#include <cstdint>

#include "base/text_compare.h"
#include "engine/animation_frame.h"
#include "engine/core_object.h"
#include "platform/video/surface.h"

namespace pimbley {

namespace {

bool HasPictureName(const std::string& name) {
    return !name.empty() && !EqualsIgnoreCase(name, "nothing");
}

// Where a frame lands: its resolved screen coordinate plus the offset, which
// is added in every case.
long long FrameLeft(std::int16_t objectX, const AnimationFrame& frame, std::int16_t offsetX) {
    return static_cast<long long>(ResolveCoordinate(objectX, frame.ScreenX)) + offsetX;
}
long long FrameTop(std::int16_t objectY, const AnimationFrame& frame, std::int16_t offsetY) {
    return static_cast<long long>(ResolveCoordinate(objectY, frame.ScreenY)) + offsetY;
}

bool FitsInInt(long long v) {
    return v >= INT_MIN && v <= INT_MAX;
}

// The full-screen blit of one frame: the destination rectangle is clipped to
// the target and the source rectangle follows each clipped edge; the source
// must then lie within the picture, or the blit fails and nothing is drawn.
void BlitFrameKeyed(platform::Surface& target, const platform::Surface& picture,
                    const AnimationFrame& frame, long long x, long long y) {
    long long dl = x, dt = y, dr = x + frame.width, db = y + frame.height;
    long long sl = frame.textureX, st = frame.textureY, sr = sl + frame.width,
              sb = st + frame.height;
    if (dl < 0) {
        sl -= dl;
        dl = 0;
    }
    if (dr > target.Width()) {
        sr -= dr - target.Width();
        dr = target.Width();
    }
    if (dt < 0) {
        st -= dt;
        dt = 0;
    }
    if (db > target.Height()) {
        sb -= db - target.Height();
        db = target.Height();
    }
    if (dl >= dr || dt >= db) return;  // wholly off the target
    if (sl < 0 || st < 0 || sr > picture.Width() || sb > picture.Height()) return;
    const platform::Rect from{static_cast<int>(sl), static_cast<int>(st), static_cast<int>(sr - sl),
                              static_cast<int>(sb - st)};
    target.BlitKeyed(picture, from, static_cast<int>(dl), static_cast<int>(dt),
                     picture.KeyColour());
}

}  // namespace

void CoreGameObject::Refresh(platform::Surface* surface, std::int16_t offsetX,
                             std::int16_t offsetY) {
    if (surface == nullptr || !m_bVisible) return;
    const platform::Surface* picture = m_hPictureHandle.get();
    if (HasPictureName(m_strPictureName) && picture != nullptr) {
        for (const auto& frame : m_cCurrentFrames) {
            if (!frame) continue;
            const long long x = FrameLeft(m_nXPos, *frame, offsetX),
                            y = FrameTop(m_nYPos, *frame, offsetY);
            if (!FitsInInt(x) || !FitsInInt(y)) continue;  // nowhere near the target
            // Window drawing copies opaque: the key colour is drawn like any other.
            surface->Blit(
                *picture,
                platform::Rect{frame->textureX, frame->textureY, frame->width, frame->height},
                static_cast<int>(x), static_cast<int>(y));
        }
    }
    // Children are placed relative to this object only; the offsets this
    // object received are not passed on.
    for (const auto& entry : m_cChildren) {
        if (entry.value && entry.value->Visible()) entry.value->Refresh(surface, m_nXPos, m_nYPos);
    }
}

void CoreGameObject::RefreshDirectXDD(platform::Surface* surface, std::int16_t offsetX,
                                      std::int16_t offsetY) {
    if (surface == nullptr || !m_bVisible) return;
    const platform::Surface* picture = m_ptrPictureDD.get();
    if (HasPictureName(m_strPictureName) && picture != nullptr) {
        for (const auto& frame : m_cCurrentFrames) {
            if (!frame) continue;
            BlitFrameKeyed(*surface, *picture, *frame, FrameLeft(m_nXPos, *frame, offsetX),
                           FrameTop(m_nYPos, *frame, offsetY));
        }
    }
    for (const auto& entry : m_cChildren) {
        if (entry.value && entry.value->Visible())
            entry.value->RefreshDirectXDD(surface, m_nXPos, m_nYPos);
    }
}

// The three-dimensional drawing path is never selected (no set-up creates a
// device for it), so there is nothing this could draw with or into.
void CoreGameObject::RefreshDirectX(platform::Surface*, std::int16_t, std::int16_t) {}

SurfaceRef CoreGameObject::GetFrameAsObject(const std::string& framename) {
    const std::shared_ptr<AnimationFrame>* frame = m_cFrames.Find(framename);
    const SurfaceRef& picture = m_ptrPictureDD ? m_ptrPictureDD : m_hPictureHandle;
    if (frame == nullptr || !*frame || !picture) return nullptr;
    const AnimationFrame& f = **frame;
    // No picture is this large; a frame that claims to be is a content slip,
    // not a request for gigabytes.
    constexpr std::int32_t kLargestFrame = 16384;
    if (f.width <= 0 || f.height <= 0 || f.width > kLargestFrame || f.height > kLargestFrame)
        return nullptr;
    auto copy = std::make_shared<platform::Surface>(f.width, f.height, picture->Format());
    // Parts of the frame beyond the picture's edge stay black.
    copy->Blit(*picture, platform::Rect{f.textureX, f.textureY, f.width, f.height}, 0, 0);
    return copy;
}

}  // namespace pimbley
