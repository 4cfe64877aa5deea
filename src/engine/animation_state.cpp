#include "engine/animation_state.h"

#include <algorithm>

#include "base/text_compare.h"

namespace pimbley {

std::int16_t AnimationState::GetNumFrames() const {
    std::size_t longest = 0;
    for (const SubAnimation& sub : subAnimations_) longest = std::max(longest, sub.frames.size());
    // A frame set line holds far fewer than 32768 names; saturate rather than wrap.
    return static_cast<std::int16_t>(std::min<std::size_t>(longest, INT16_MAX));
}

void AnimationState::AddFrameSet(const std::vector<std::string>& frameNames) {
    subAnimations_.push_back(SubAnimation{frameNames, 0, false, loop_});
}

void AnimationState::SetLoopState(const std::string& word) {
    loop_ = EqualsIgnoreCase(word, "loop");
}

bool AnimationState::IsLoopDone() const {
    return std::all_of(subAnimations_.begin(), subAnimations_.end(),
                       [](const SubAnimation& sub) { return sub.done; });
}

void AnimationState::Reset() {
    for (SubAnimation& sub : subAnimations_) {
        sub.position = 0;
        sub.done = false;
    }
}

void AnimationState::UpdateAnimationPos() {
    if (IsLoopDone()) return;
    for (SubAnimation& sub : subAnimations_) {
        if (sub.frames.empty()) {
            // Nothing to cycle through: played through at once, unless it loops.
            sub.done = !sub.loop;
            continue;
        }
        const auto count = static_cast<std::int32_t>(sub.frames.size());
        sub.position = static_cast<std::int16_t>((sub.position + 1) % count);
        // A finished sub-animation keeps cycling while others still run; its
        // done flag stays until Reset.
        if (sub.position == 0 && !sub.loop) sub.done = true;
    }
}

void AnimationState::EnumerateAllFrames(std::vector<std::string>& frameNames) const {
    for (const SubAnimation& sub : subAnimations_) {
        frameNames.insert(frameNames.end(), sub.frames.begin(), sub.frames.end());
    }
}

std::vector<std::string> AnimationState::GetCurrAnimationPos() const {
    std::vector<std::string> names;
    names.reserve(subAnimations_.size());
    for (const SubAnimation& sub : subAnimations_) {
        if (sub.frames.empty()) continue;
        names.push_back(sub.frames[static_cast<std::size_t>(sub.position)]);
    }
    return names;
}

}  // namespace pimbley
