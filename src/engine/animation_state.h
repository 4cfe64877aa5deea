#pragma once
// One named animation of an object: sub-animations that run side by side, each
// a list of frame names played in order. The object shows one frame of each
// sub-animation per tick; the first one also moves and sizes the object.
#include <cstdint>
#include <string>
#include <vector>

namespace pimbley {

class AnimationState {
  public:
    // Members in slot order.

    // Length of the longest sub-animation; 0 with none.
    std::int16_t GetNumFrames() const;
    // Appends a sub-animation. It takes the loop flag as it stands now, so the
    // loader sets the loop flag first.
    void AddFrameSet(const std::vector<std::string>& frameNames);
    bool GetLoopState() const { return loop_; }
    // "loop" (any case) makes the animation repeat; any other word plays it once.
    void SetLoopState(const std::string& word);
    // True when every sub-animation has played through (also with none).
    bool IsLoopDone() const;
    // Every position back to the first frame, every done flag cleared.
    void Reset();
    // Advances every sub-animation by one frame; nothing once the whole
    // animation is done.
    void UpdateAnimationPos();
    // Appends every frame name, sub-animation 1 first, in play order.
    void EnumerateAllFrames(std::vector<std::string>& frameNames) const;
    // The frame name at the current position of each sub-animation, in order.
    std::vector<std::string> GetCurrAnimationPos() const;
    // Calls `visit` with each name GetCurrAnimationPos would list, in order,
    // without building the list (an animation tick runs this many times a second).
    template <class Visit>
    void ForEachCurrentFrame(Visit&& visit) const {
        for (const SubAnimation& sub : subAnimations_) {
            if (sub.frames.empty()) continue;
            visit(sub.frames[static_cast<std::size_t>(sub.position)]);
        }
    }
    std::int16_t Interval() const { return interval_; }
    void SetInterval(std::int16_t value) { interval_ = value; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& value) { name_ = value; }

  private:
    struct SubAnimation {
        std::vector<std::string> frames;
        std::int16_t position = 0;
        bool done = false;
        bool loop = false;
    };

    std::string name_;
    std::int16_t interval_ = 0;
    bool loop_ = false;
    std::vector<SubAnimation> subAnimations_;
};

}  // namespace pimbley
