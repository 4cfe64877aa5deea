// The animation tick of a game object: show the frames of the current
// position, let the first one move and size the object, advance, and end the
// state when the animation or the object's last sound has finished.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation_frame.h"
#include "engine/animation_state.h"
#include "engine/core_object.h"
#include "sound/sound_state.h"

namespace pimbley {

namespace {

// Positions and sizes are 16-bit; a frame that keeps moving the object stops
// at the edge of that range instead of wrapping to the other side.
std::int16_t Clamp16(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

void CoreGameObject::SetCurrentFrames(const std::vector<std::string>& frameNames) {
    m_cCurrentFrames.clear();
    m_cCurrentFrames.reserve(frameNames.size());
    for (const std::string& name : frameNames) {
        // A name without a frame was reported when the animation file was read.
        if (std::shared_ptr<AnimationFrame>* frame = m_cFrames.Find(name))
            m_cCurrentFrames.push_back(*frame);
    }
}

void CoreGameObject::UpdateAnimationState() {
    std::shared_ptr<AnimationState>* found = m_cAnimationStates.Find(m_strCurrAnimation);
    if (found == nullptr || !*found) return;
    // Held here: ending the state below may start another animation.
    const std::shared_ptr<AnimationState> animation = *found;

    // The frames shown now; the first named (when it exists) places the object.
    m_cCurrentFrames.clear();
    bool firstNamed = true;
    const AnimationFrame* placing = nullptr;
    animation->ForEachCurrentFrame([&](const std::string& name) {
        std::shared_ptr<AnimationFrame>* frame = m_cFrames.Find(name);
        if (firstNamed && frame != nullptr) placing = frame->get();
        firstNamed = false;
        if (frame != nullptr) m_cCurrentFrames.push_back(*frame);
    });
    if (placing != nullptr) {
        const AnimationFrame& frame = *placing;
        m_nCurrentTextureXCoord = frame.textureX;
        m_nCurrentTextureYCoord = frame.textureY;
        m_nXPos = Clamp16(ResolveCoordinate(m_nXPos, frame.ScreenX));
        m_nYPos = Clamp16(ResolveCoordinate(m_nYPos, frame.ScreenY));
        if (frame.FrameSetWidth == 0 && frame.FrameSetHeight == 0) {
            m_nWidth = Clamp16(frame.width);
            m_nHeight = Clamp16(frame.height);
        } else {
            m_nWidth = Clamp16(frame.FrameSetWidth);
            m_nHeight = Clamp16(frame.FrameSetHeight);
        }
    }

    animation->UpdateAnimationPos();

    bool done = animation->IsLoopDone();
    if (!done && !m_strCurrSound.empty()) {
        // A sound that is gone (its record dropped) has nothing left to play.
        std::shared_ptr<SoundState>* sound = m_cSoundStates.Find(m_strCurrSound);
        done = sound == nullptr || !*sound || !(*sound)->IsPlaying();
    }
    if (done) {
        KillObjectTimer();
        OnStateDone();
    }
}

}  // namespace pimbley
