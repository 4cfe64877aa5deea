// Changing state: what starts and stops, run states and where they return,
// the patient's pain states by difficulty, the doctor who talks while off, and
// the state-name rules scripts use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animated_object_support.h"
#include "engine/core_object.h"
#include "engine/forwarding_object.h"
#include "engine/obj_state.h"
#include "engine/object_kinds.h"
#include "engine/registries.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"

namespace pimbley {
namespace {

using testing::AddAnimation;
using testing::AddSound;
using testing::AddState;
using testing::Clock;
using testing::CurrentFrameNames;
using Names = std::vector<std::string>;

// A kind that records the state changes that reach it.
class RecordingKind : public ForwardingGameObject {
  public:
    // Records the name, then forwards, so the test sees every state change that passes through the
    // kind object, including ones started by the core's RunState.
    std::string ProcessState(const std::string& state) override {
        reached.push_back(state);
        return ForwardingGameObject::ProcessState(state);
    }
    Names reached;
};

// An object with two sounds (a short and a long one) and a few animations.
class ObjectStatesTest : public ::testing::Test {
  protected:
    // The object is a RecordingKind named "box" of type "button", wrapping a core built by Build.
    void SetUp() override {
        program->settings.AppActive = true;
        object = testing::MakeKind<RecordingKind>("box", "button");
        Build(object->core());
    }

    // "beep" lasts half a second, and "spin" loops two frames at 100 ms while "flip" plays three
    // once. The states cover the special words "nothing", "unchanged" and "terminate" for sound
    // and animation.
    static void Build(CoreGameObject& core) {
        AddSound(core, "beep", "tone_500ms.wma");
        AddSound(core, "hum", "tone_2s.wma");
        AddSound(core, "subgamemusic", "silence_1s.wma");
        AddAnimation(core, "still", 100, true, {{"s"}});
        AddAnimation(core, "spin", 100, true, {{"a", "b"}});
        AddAnimation(core, "flip", 100, false, {{"a", "b", "c"}});
        AddState(core, "default", "nothing", "still");
        AddState(core, "humming", "hum", "spin");
        AddState(core, "beeping", "beep", "spin");
        AddState(core, "flipping", "unchanged", "flip");
        AddState(core, "frozen", "unchanged", "terminate");
        AddState(core, "paused", "unchanged", "nothing");
        AddState(core, "game", "subgamemusic", "unchanged");
    }

    // The core that the kind object wraps; states and sounds live there.
    CoreGameObject& core() { return object->core(); }

    // Declared in this order, so the object is destroyed first, then the sound recorder, then the
    // program state.
    ScopedProgramState program;
    testing::SoundRecorder sounds;
    std::shared_ptr<RecordingKind> object;
};

TEST_F(ObjectStatesTest, AStateChangeStartsTheNewSoundAndAnimation) {
    core().SetObjectOn(true);
    // Names are matched without regard to case; the call returns "nothing" here and stores the
    // state's own spelling.
    EXPECT_EQ(object->ProcessState("HUMMING"), "nothing");
    EXPECT_EQ(object->CurrentState(), "humming");
    EXPECT_EQ(sounds.Started(), (Names{"tone_2s.wma"}));
    EXPECT_EQ(CoreObjectPeer(core()).CurrentSound(), "hum");
    EXPECT_EQ(CoreObjectPeer(core()).CurrentAnimation(), "spin");
    // A running animation holds a non-zero timer; the value is kept to show that re-entering the
    // state does not replace it.
    const std::int32_t timer = object->TimerID();
    EXPECT_NE(timer, 0);

    // A name the object does not have changes nothing, not even the sound.
    sounds.events.clear();
    object->ProcessState("nosuch");
    EXPECT_EQ(object->CurrentState(), "humming");
    EXPECT_TRUE(sounds.events.empty());

    // The same state again restarts its sound but not its animation.
    Clock().Advance(100);
    object->ProcessState("humming");
    EXPECT_EQ(sounds.events.size(), 2u);  // stopped, then started again
    EXPECT_EQ(sounds.Started(), (Names{"tone_2s.wma"}));
    EXPECT_EQ(object->TimerID(), timer);
    EXPECT_EQ(CurrentFrameNames(core()), (Names{"b"}));

    // "unchanged" leaves the sound alone.
    sounds.events.clear();
    // A sound of "unchanged" sends no stop or start, and PreviousSound keeps the last sound that
    // was started.
    object->ProcessState("flipping");
    EXPECT_TRUE(sounds.events.empty());
    EXPECT_EQ(CoreObjectPeer(core()).PreviousSound(), "hum");
}

TEST_F(ObjectStatesTest, TerminateAndNothingStopTheAnimationWhereItStands) {
    core().SetObjectOn(true);
    object->ProcessState("humming");
    Clock().Advance(100);
    // "frozen" uses "terminate" and "paused" uses "nothing"; both clear the timer, empty the timer
    // registry and leave frame "b" in place through 300 ms.
    for (const char* state : {"frozen", "paused"}) {
        SCOPED_TRACE(state);
        object->ProcessState(state);
        EXPECT_EQ(object->TimerID(), 0);
        EXPECT_TRUE(program->registries().animationTimers.Empty());
        Clock().Advance(300);
        EXPECT_EQ(CurrentFrameNames(core()), (Names{"b"}));
        // Still the running animation by name: entering "spin" again does not restart it.
        object->ProcessState("beeping");
        EXPECT_EQ(object->TimerID(), 0);
    }
}

// While off, only the state name changes; TurnOn then starts that state's sound and animation.
TEST_F(ObjectStatesTest, AnObjectThatIsOffChangesStateSilently) {
    object->ProcessState("humming");
    EXPECT_EQ(object->CurrentState(), "humming");
    EXPECT_TRUE(sounds.events.empty());
    EXPECT_EQ(object->TimerID(), 0);
    EXPECT_TRUE(CoreObjectPeer(core()).CurrentFrames().empty());
    object->TurnOn();
    EXPECT_EQ(sounds.Started(), (Names{"tone_2s.wma"}));
    EXPECT_NE(object->TimerID(), 0);
}

// The "doctor" object is never turned on, yet "beeping" starts its sound; the "game" state's
// subgamemusic does not start.
TEST_F(ObjectStatesTest, TheDoctorTalksWhileOffExceptInSubGames) {
    auto doctor = testing::MakeKind<PatientObject>("Doctor", "doctor");
    Build(doctor->core());
    doctor->ProcessState("beeping");
    doctor->ProcessState("game");
    EXPECT_EQ(sounds.Started(), (Names{"tone_500ms.wma"}));
    EXPECT_EQ(doctor->TimerID(), 0);  // no animation while off
}

// The first RunState remembers "default" as the return state, and the second keeps it rather than
// remembering "humming".
TEST_F(ObjectStatesTest, ARunStateReturnsToTheFirstStateItLeft) {
    core().SetObjectOn(true);
    object->ProcessState("default");
    object->reached.clear();
    core().RunState("humming");
    core().RunState("flipping");
    // Both went through the kind object, so its override takes part.
    EXPECT_EQ(object->reached, (Names{"humming", "flipping"}));
    EXPECT_EQ(CoreObjectPeer(core()).ReturnState(), "default");
    // "flipping" plays its three frames once; "hum" goes on meanwhile.
    Clock().Advance(200);
    EXPECT_EQ(object->CurrentState(), "default");
    EXPECT_FALSE(CoreObjectPeer(core()).ReturnState().has_value());

    // Running the state the object is in does nothing...
    object->reached.clear();
    // "Default" matches the current "default" without regard to case, so nothing reaches the kind
    // object.
    core().RunState("Default");
    EXPECT_TRUE(object->reached.empty());
    EXPECT_FALSE(CoreObjectPeer(core()).ReturnState().has_value());
}

// Unlike the button above, an object of type "doctor" re-enters the state it is in, and that state
// becomes its own return state.
TEST_F(ObjectStatesTest, TheDoctorMayRunTheStateHeIsIn) {
    auto doctor = testing::MakeKind<RecordingKind>("doctor", "doctor");
    Build(doctor->core());
    doctor->core().SetObjectOn(true);
    doctor->ProcessState("humming");
    doctor->reached.clear();
    doctor->core().RunState("humming");
    EXPECT_EQ(doctor->reached, (Names{"humming"}));
    EXPECT_EQ(CoreObjectPeer(doctor->core()).ReturnState(), "humming");
}

// "spin" loops forever, but "beep" ends at 500 ms: at 400 ms the state holds; by 700 ms it has
// returned to "default" and the timer is gone.
TEST_F(ObjectStatesTest, AStateEndsWhenItsSoundEnds) {
    core().SetObjectOn(true);
    object->ProcessState("default");
    core().RunState("beeping");  // a looping animation over a half-second sound
    Clock().Advance(400);
    EXPECT_EQ(object->CurrentState(), "beeping");
    Clock().Advance(300);
    EXPECT_EQ(object->CurrentState(), "default");
    EXPECT_EQ(object->TimerID(), 0);
}

// One report at the RunState, none of the faults ends the game, and the repeated "blank" and
// "mute" entries leave the total at three.
TEST_F(ObjectStatesTest, FaultyStatesAreReportedNotFatal) {
    AddState(core(), "mute", "nosuchsound", "spin");
    AddState(core(), "blank", "nothing", "nosuchanimation");
    core().SetObjectOn(true);
    core().RunState("mute");  // no current state yet: nothing to return to
    EXPECT_EQ(program->diagnostics.contentErrors.size(), 1u);
    EXPECT_EQ(object->CurrentState(), "");

    object->ProcessState("mute");
    EXPECT_EQ(object->CurrentState(), "mute");
    EXPECT_NE(object->TimerID(), 0);  // the animation runs without the sound
    object->ProcessState("blank");
    object->ProcessState("blank");
    object->ProcessState("mute");
    object->ProcessState("blank");
    EXPECT_EQ(object->TimerID(), 0);
    EXPECT_EQ(program->diagnostics.contentErrors.size(), 3u)
        << program->diagnostics.contentErrors.back();
}

TEST_F(ObjectStatesTest, FaultyNamesOfALoadedStateAreReportedAtTheirLines) {
    AddState(core(), "broken", "nosuchsound", "nosuchanimation");
    ObjState& broken = **CoreObjectPeer(core()).ObjStates().Find("broken");
    broken.SourceFile = "\\Info\\Objects\\box\\states.txt";
    broken.SourceLine = 7;
    core().SetObjectOn(true);
    object->ProcessState("broken");
    EXPECT_EQ(program->diagnostics.contentErrors,
              (std::vector<std::string>{
                  "\\Info\\Objects\\box\\states.txt, line 8: expected a sound named "
                  "'nosuchsound'",
                  "\\Info\\Objects\\box\\states.txt, line 9: expected an animation state "
                  "named 'nosuchanimation'"}));
}

// IncrementStateName turns "default" into "better1" and "betterN" into better(N+1), matched
// without regard to case and returned in lower case; 9 goes to 10. Other names come back
// unchanged, and "betterish" also adds one report.
TEST(StateNamesTest, IncrementAndBaseStateName) {
    ScopedProgramState program;
    CoreGameObject core;
    const struct {
        const char* in;
        const char* out;
    } increments[] = {{"default", "better1"},  {"Default", "better1"},  {"better3", "better4"},
                      {"better9", "better10"}, {"BETTER9", "better10"}, {"walk", "walk"}};
    for (const auto& c : increments) EXPECT_EQ(core.IncrementStateName(c.in), c.out) << c.in;
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
    EXPECT_EQ(core.IncrementStateName("betterish"), "betterish");
    EXPECT_EQ(program->diagnostics.contentErrors.size(), 1u);

    // BaseStateName is empty before any state; it drops "highlight", with or without a hyphen and
    // in any case, and keeps the base's own case.
    EXPECT_EQ(core.BaseStateName(), "");
    const struct {
        const char* state;
        const char* base;
    } bases[] = {{"arm-highlight", "arm"},
                 {"armhighlight", "arm"},
                 {"arm", "arm"},
                 {"Leg-HIGHLIGHT", "Leg"}};
    for (const auto& c : bases) {
        AddState(core, c.state, "nothing", "nothing");
        core.ProcessState(c.state);
        EXPECT_EQ(core.BaseStateName(), c.base) << c.state;
    }
}

// A patient's pain state ends by difficulty: on Easy the patient goes back to
// where it was and the doctor says try again; otherwise it starts over.
TEST(PainStateTest, EndsByDifficulty) {
    // Each row uses its own program state and a freshly loaded nurse; difficulty is matched
    // without regard to case.
    const struct {
        const char* difficulty;
        const char* returnsTo;
        Names messages;
    } cases[] = {
        {"Easy", "better1", {"toobj_doctor_runstate_tryagain"}},
        {"easy", "better1", {"toobj_doctor_runstate_tryagain"}},
        {"Normal",
         "default",
         {"toobj_doctor_runstate_startover", "totype_invention_changestate_default"}},
        {"Hard",
         "default",
         {"toobj_doctor_runstate_startover", "totype_invention_changestate_default"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ScopedProgramState program;
        program->settings.AppPath = PIMBLEY_FIXTURES;
        program->settings.AppActive = true;
        program->settings.DifficultyLevel = c.difficulty;
        auto nurse = testing::MakeKind<PatientObject>("nurse", "patient");
        testing::LoadNurse(*nurse);
        testing::RecordingParent parent;
        nurse->SetParent(&parent);
        nurse->ProcessState("better1");

        nurse->core().RunState("better1-owww");
        EXPECT_EQ(nurse->CurrentState(), "better1-owww");
        // The pain animation "owww" runs at 50 ms, so its two frames end within 100 ms.
        Clock().Advance(100);  // two frames at 50 ms
        EXPECT_EQ(nurse->CurrentState(), c.returnsTo);
        EXPECT_EQ(parent.messages, c.messages);
        EXPECT_FALSE(CoreObjectPeer(nurse->core()).ReturnState().has_value());
    }
}

// Changing the type from "patient" to "button" turns off pain handling: the run state simply
// returns to "better1" and no message goes to the parent.
TEST(PainStateTest, OnlyPatientsFeelPain) {
    ScopedProgramState program;
    program->settings.AppPath = PIMBLEY_FIXTURES;
    program->settings.AppActive = true;
    auto nurse = testing::MakeKind<PatientObject>("nurse", "patient");
    testing::LoadNurse(*nurse);
    nurse->core().SetObjectType("button");
    testing::RecordingParent parent;
    nurse->SetParent(&parent);
    nurse->ProcessState("better1");
    nurse->core().RunState("better1-owww");
    Clock().Advance(100);
    EXPECT_EQ(nurse->CurrentState(), "better1");
    EXPECT_TRUE(parent.messages.empty());
}

}  // namespace
}  // namespace pimbley
