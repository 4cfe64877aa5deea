// The position arithmetic of an animation state: sub-animations side by side,
// done flags, loop flags taken when a frame set is added, reset.
#include "engine/animation_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pimbley {
namespace {

using Names = std::vector<std::string>;

TEST(AnimationStateTest, SubAnimationsOfDifferentLengthsPlayOutWithTheLongest) {
    AnimationState animation;
    animation.SetLoopState("nonloop");
    animation.AddFrameSet({"a", "b", "c"});
    animation.AddFrameSet({"x", "y"});
    EXPECT_EQ(animation.GetNumFrames(), 3);

    // Shown before each advance, and whether the whole state is done after it.
    const struct {
        Names shown;
        bool doneAfter;
    } ticks[] = {{{"a", "x"}, false}, {{"b", "y"}, false}, {{"c", "x"}, true}};
    for (const auto& tick : ticks) {
        EXPECT_EQ(animation.GetCurrAnimationPos(), tick.shown);
        animation.UpdateAnimationPos();
        EXPECT_EQ(animation.IsLoopDone(), tick.doneAfter);
    }
    // Once done it stands still where the last advance left it.
    EXPECT_EQ(animation.GetCurrAnimationPos(), (Names{"a", "y"}));
    animation.UpdateAnimationPos();
    EXPECT_EQ(animation.GetCurrAnimationPos(), (Names{"a", "y"}));

    animation.Reset();
    EXPECT_FALSE(animation.IsLoopDone());
    animation.UpdateAnimationPos();
    EXPECT_EQ(animation.GetCurrAnimationPos(), (Names{"b", "y"}));
}

TEST(AnimationStateTest, EachFrameSetKeepsTheLoopFlagItWasAddedWith) {
    AnimationState animation;
    animation.SetLoopState("LOOP");
    EXPECT_TRUE(animation.GetLoopState());
    animation.AddFrameSet({"a", "b"});
    animation.SetLoopState("once");
    EXPECT_FALSE(animation.GetLoopState());
    animation.AddFrameSet({"x"});
    for (int i = 0; i < 10; ++i) animation.UpdateAnimationPos();
    // The looping sub-animation keeps the state from ever being done, and the
    // finished one keeps cycling with it.
    EXPECT_FALSE(animation.IsLoopDone());
    EXPECT_EQ(animation.GetCurrAnimationPos(), (Names{"a", "x"}));
    animation.UpdateAnimationPos();
    EXPECT_EQ(animation.GetCurrAnimationPos(), (Names{"b", "x"}));
}

TEST(AnimationStateTest, WithoutFrameSets) {
    AnimationState animation;
    animation.SetName("empty");
    animation.SetInterval(-3);
    EXPECT_EQ(animation.Name(), "empty");
    EXPECT_EQ(animation.Interval(), -3);
    EXPECT_EQ(animation.GetNumFrames(), 0);
    EXPECT_TRUE(animation.IsLoopDone());
    animation.UpdateAnimationPos();
    EXPECT_TRUE(animation.GetCurrAnimationPos().empty());
}

TEST(AnimationStateTest, EnumerateAllFramesAppendsInPlayOrder) {
    AnimationState animation;
    animation.AddFrameSet({"a", "b", "c"});
    animation.AddFrameSet({"x", "y"});
    Names names{"already"};
    animation.EnumerateAllFrames(names);
    EXPECT_EQ(names, (Names{"already", "a", "b", "c", "x", "y"}));
}

}  // namespace
}  // namespace pimbley
