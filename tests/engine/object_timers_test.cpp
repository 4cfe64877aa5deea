// Animation timers: one per animating object, found by a tick through the
// registry under the decimal text of its id, standing still while the program
// is inactive.
#include "engine/object_timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animated_object_support.h"
#include "engine/core_object.h"
#include "engine/object_kinds.h"
#include "engine/registries.h"
#include "program/program_state.h"

namespace pimbley {
namespace {

using testing::AddAnimation;
using testing::AddState;
using testing::Clock;
using testing::CurrentFrameNames;
using Names = std::vector<std::string>;

class ObjectTimersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program->settings.AppActive = true;
        object = testing::MakeKind<ButtonObject>("lamp", "button");
        CoreGameObject& core = object->core();
        AddAnimation(core, "blink", 100, true, {{"on", "off", "dim"}});
        AddAnimation(core, "glow", 250, true, {{"g1", "g2"}});
        AddState(core, "default", "nothing", "blink");
        AddState(core, "same", "nothing", "blink");
        AddState(core, "kept", "nothing", "unchanged");
        AddState(core, "glowing", "nothing", "glow");
        object->ProcessState("default");
        object->TurnOn();
    }

    CoreGameObject& core() { return object->core(); }

    ScopedProgramState program;
    std::shared_ptr<ButtonObject> object;
};

TEST_F(ObjectTimersTest, TheRegistryHoldsTheCoreUnderItsTimerId) {
    const std::int32_t id = object->TimerID();
    ASSERT_NE(id, 0);
    ASSERT_EQ(program->registries().animationTimers.Size(), 1u);
    EXPECT_EQ(program->registries().animationTimers.Front(), &core());
    EXPECT_EQ(*program->registries().animationTimers.KeyOf(std::to_string(id)), std::to_string(id));

    // An interval of 100 ticks every 100 ms; the first frame showed at once.
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"on"}));
    Clock().Advance(100);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"off"}));
    Clock().Advance(200);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"on"}));

    // The same animation, or "unchanged", keeps the timer and its id.
    object->ProcessState("same");
    object->ProcessState("kept");
    EXPECT_EQ(object->TimerID(), id);

    // Another animation gets a new timer; the old one is gone from the registry.
    object->ProcessState("glowing");
    const std::int32_t glowId = object->TimerID();
    EXPECT_NE(glowId, id);
    EXPECT_EQ(program->registries().animationTimers.Find(std::to_string(id)), nullptr);
    ASSERT_NE(program->registries().animationTimers.Find(std::to_string(glowId)), nullptr);
    EXPECT_EQ(Clock().ActiveTimers(), 1u);
    Clock().Advance(249);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"g1"}));
    Clock().Advance(1);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"g2"}));
}

TEST_F(ObjectTimersTest, OffAndOnAgainRestartsWithANewTimer) {
    const std::int32_t id = object->TimerID();
    Clock().Advance(100);
    object->TurnOff();
    EXPECT_EQ(object->TimerID(), 0);
    EXPECT_TRUE(program->registries().animationTimers.Empty());
    EXPECT_EQ(Clock().ActiveTimers(), 0u);

    object->TurnOn();
    EXPECT_NE(object->TimerID(), 0);
    EXPECT_NE(object->TimerID(), id);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"on"}));  // from its first frame again
}

TEST_F(ObjectTimersTest, AnimationsStandStillWhileTheProgramIsInactive) {
    Clock().Advance(100);
    program->settings.AppActive = false;
    Clock().Advance(1000);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"off"}));
    EXPECT_EQ(Clock().ActiveTimers(), 1u);  // the timer keeps running
    program->settings.AppActive = true;
    Clock().Advance(100);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"dim"}));
}

TEST_F(ObjectTimersTest, TheCallbackIgnoresIdsNoObjectCarries) {
    const std::int32_t id = object->TimerID();
    AnimationTimerCallback(id + 100);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"on"}));
    // An object whose id no longer matches its registry key is not ticked.
    core().SetTimerID(id + 1);
    AnimationTimerCallback(id);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"on"}));
    core().SetTimerID(id);
    AnimationTimerCallback(id);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"off"}));
}

TEST_F(ObjectTimersTest, AReleasedObjectLeavesNoTimerBehind) {
    object->Release(false);
    EXPECT_TRUE(program->registries().animationTimers.Empty());
    EXPECT_EQ(Clock().ActiveTimers(), 0u);
    object.reset();
    Clock().Advance(500);
}

}  // namespace
}  // namespace pimbley
