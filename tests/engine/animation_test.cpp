// The animation tick: the frames shown, how the first frame moves and sizes
// the object, and the end of a state by its animation or by its sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animated_object_support.h"
#include "engine/core_object.h"
#include "engine/object_kinds.h"
#include "engine/registries.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"

namespace pimbley {
namespace {

using testing::AddAnimation;
using testing::AddFrame;
using testing::AddState;
using testing::Clock;
using testing::CurrentFrameNames;
using testing::FrameSpec;
using Names = std::vector<std::string>;

class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program->settings.AppActive = true;
        core.SetObjectName("box");
        core.SetObjectType("button");
        CoreObjectPeer(core).SetDerivedObject(&core);
        core.SetObjectOn(true);
    }

    ScopedProgramState program;
    CoreGameObject core;
};

TEST_F(AnimationTest, ARunStateShowsEveryFrameAndReturnsInItsLastTick) {
    AddAnimation(core, "three", 100, false, {{"f1", "f2", "f3"}});
    AddState(core, "default", "nothing", "nothing");
    AddState(core, "once", "nothing", "three");
    core.ProcessState("default");

    core.RunState("once");
    EXPECT_EQ(core.CurrentState(), "once");
    EXPECT_EQ(CurrentFrameNames(core), (Names{"f1"}));  // at once, before any tick
    Clock().Advance(99);
    EXPECT_EQ(CurrentFrameNames(core), (Names{"f1"}));
    Clock().Advance(1);
    EXPECT_EQ(CurrentFrameNames(core), (Names{"f2"}));
    EXPECT_EQ(core.CurrentState(), "once");
    Clock().Advance(100);
    // The third frame shows, and the same tick hands over to the state left.
    EXPECT_EQ(CurrentFrameNames(core), (Names{"f3"}));
    EXPECT_EQ(core.CurrentState(), "default");
    EXPECT_EQ(core.TimerID(), 0);
    EXPECT_TRUE(program->registries().animationTimers.Empty());
    EXPECT_FALSE(CoreObjectPeer(core).ReturnState().has_value());

    // "default" stopped the animation where it stood, so "three" still counts
    // as running: running "once" again does not restart it.
    core.RunState("once");
    EXPECT_EQ(core.TimerID(), 0);
    EXPECT_EQ(CurrentFrameNames(core), (Names{"f3"}));
}

TEST_F(AnimationTest, ASingleFrameRunStateIsDoneOnItsFirstTick) {
    AddAnimation(core, "rest", 100, true, {{"r"}});
    AddAnimation(core, "blink", 100, false, {{"b"}});
    AddState(core, "default", "nothing", "rest");
    AddState(core, "blink", "nothing", "blink");
    core.ProcessState("default");
    core.RunState("blink");
    EXPECT_EQ(core.CurrentState(), "default");
    EXPECT_EQ(CurrentFrameNames(core), (Names{"r"}));
    EXPECT_EQ(Clock().ActiveTimers(), 0u);
}

TEST_F(AnimationTest, TheFirstSubAnimationMovesAndSizesTheObject) {
    AddFrame(core, {"m1", -4, 7, 11, 12, 300, 0, 5, 6});
    AddFrame(core, {"m2", -1, -1, 13, 14, 0, 0, 20, 21});
    AddFrame(core, {"here", 250, -1, 1, 1});
    AddFrame(core, {"far", 500, 500, 99, 99, 77, 77, 90, 90});
    AddAnimation(core, "walk", 100, true, {{"m1", "m2"}, {"far"}});
    AddAnimation(core, "jump", 100, true, {{"here", "m2"}});
    AddState(core, "walk", "nothing", "walk");
    AddState(core, "jump", "nothing", "jump");
    core.Setxpos(10);
    core.Setypos(3);
    core.ProcessState("walk");

    struct Expected {
        int x, y, width, height, textureX, textureY;
        Names frames;
    };
    const Expected ticks[] = {
        {14, 7, 300, 0, 5, 6, {"m1", "far"}},    // -4: four pixels on; a frame-set width alone
        {14, 7, 13, 14, 20, 21, {"m2", "far"}},  // -1 stays; no frame set: the frame's size
        {18, 7, 300, 0, 5, 6, {"m1", "far"}},
    };
    for (std::size_t i = 0; i < std::size(ticks); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) Clock().Advance(100);
        const Expected& e = ticks[i];
        EXPECT_EQ(core.xpos(), e.x);
        EXPECT_EQ(core.ypos(), e.y);
        EXPECT_EQ(core.width(), e.width);
        EXPECT_EQ(core.height(), e.height);
        EXPECT_EQ(core.CurrentTextureXCoord(), e.textureX);
        EXPECT_EQ(core.CurrentTextureYCoord(), e.textureY);
        EXPECT_EQ(CurrentFrameNames(core), e.frames);
    }

    core.ProcessState("jump");
    EXPECT_EQ(core.xpos(), 250);
    Clock().Advance(200);
    EXPECT_EQ(core.xpos(), 250);  // an absolute coordinate places it on every tick
}

TEST_F(AnimationTest, AnObjectThatKeepsMovingStopsAtTheEdgeOfItsRange) {
    AddFrame(core, {"step", -10000, -1, 1, 1});
    AddAnimation(core, "run", 10, true, {{"step", "step"}});
    AddState(core, "run", "nothing", "run");
    core.ProcessState("run");
    Clock().Advance(100);
    EXPECT_EQ(core.xpos(), 32767);
}

// The fixture patient: clicks run its scripts, which run states whose
// animations and sounds decide when they end.
class NurseAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program->settings.AppPath = PIMBLEY_FIXTURES;
        program->settings.AppActive = true;
        nurse = testing::MakeKind<PatientObject>("nurse", "patient");
        testing::LoadNurse(*nurse);
        ASSERT_TRUE(program->diagnostics.contentErrors.empty())
            << program->diagnostics.contentErrors.front();
    }

    ScopedProgramState program;
    testing::SoundRecorder sounds;
    std::shared_ptr<PatientObject> nurse;
};

TEST_F(NurseAnimationTest, ATalkingAnimationLoopsUntilItsSpeechEnds) {
    CoreGameObject& core = nurse->core();
    EXPECT_EQ(core.xpos(), 100);
    EXPECT_EQ(core.ypos(), 50);
    // A click on the head region runs "talk".
    nurse->UpdateGameObject(108, 53, "mouseclickhand");
    ASSERT_EQ(nurse->CurrentState(), "talk");
    EXPECT_EQ(sounds.Started(), (Names{"tone_2s.wma"}));
    EXPECT_EQ(CurrentFrameNames(core), (Names{"mouth1"}));
    Clock().Advance(100);
    EXPECT_EQ(CurrentFrameNames(core), (Names{"mouth2"}));
    Clock().Advance(1800);  // the speech lasts two seconds
    EXPECT_EQ(nurse->CurrentState(), "talk");
    Clock().Advance(200);
    EXPECT_EQ(nurse->CurrentState(), "default");
    EXPECT_EQ(CurrentFrameNames(core), (Names{"stand"}));
    EXPECT_EQ(core.TimerID(), 0);

    // A later run state plays its whole animation: the stopped speech does
    // not end it. "wave" moves the nurse with its second frame ('stable+4')
    // and sizes it with its third ('stable/120', 'stable/90').
    nurse->UpdateGameObject(103, 65, "mouseclickhand");
    ASSERT_EQ(nurse->CurrentState(), "wave");
    EXPECT_EQ(CurrentFrameNames(core), (Names{"wave1", "stand"}));
    Clock().Advance(100);
    EXPECT_EQ(CurrentFrameNames(core), (Names{"wave2", "mouth1"}));
    EXPECT_EQ(core.xpos(), 104);
    EXPECT_EQ(nurse->CurrentState(), "wave");
    Clock().Advance(100);
    EXPECT_EQ(nurse->CurrentState(), "default");
    EXPECT_EQ(core.xpos(), 100);
}

TEST_F(NurseAnimationTest, TurningOffDuringARunStateReturnsSilently) {
    nurse->UpdateGameObject(108, 53, "mouseclickhand");
    ASSERT_EQ(nurse->CurrentState(), "talk");
    sounds.events.clear();
    nurse->TurnOff();
    EXPECT_EQ(nurse->CurrentState(), "default");
    EXPECT_TRUE(sounds.Started().empty());
    EXPECT_EQ(nurse->TimerID(), 0);
    EXPECT_TRUE(program->registries().animationTimers.Empty());
    Clock().Advance(5000);
    EXPECT_EQ(nurse->CurrentState(), "default");
    // On again, the remembered state starts afresh.
    nurse->TurnOn();
    EXPECT_EQ(CurrentFrameNames(nurse->core()), (Names{"stand"}));
}

}  // namespace
}  // namespace pimbley
