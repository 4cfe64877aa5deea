// Running an object's scripts and the statement interpreter: the macros of the
// argument, the four commands and "showtype", which scripts run, and that
// they run against the kind object.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core_object.h"
#include "engine/obj_state.h"
#include "program/program_state.h"
#include "sound/sound_state.h"
#include "support/core_object_peer.h"
#include "support/object_support.h"

namespace pimbley {
namespace {

using testing::Adopt;
using testing::GiveScript;
using testing::MakeObject;
using testing::RecordingKind;
using testing::RecordingLayer;

class ScriptRunnerTest : public ::testing::Test {
  protected:
    ScopedProgramState program;
    RecordingLayer layer;
};

TEST_F(ScriptRunnerTest, MacrosInTheArgument) {
    struct Case {
        const char* state;
        const char* statement;
        const char* sent;  // what reaches the parent; null when nothing does
    } cases[] = {
        {"default", "mtp <rootobjectname>_x", "scalpel_x"},
        {"default", "mtp <ObjectName>", "scalpeltool"},
        {"default", "mtp <parentobjectname>", "room"},
        {"default", "mtp <curractionstate>", "armmouseclickhand"},
        {"default", "mtp <objecttype>", "tool"},
        {"default", "mtp <currentregion>", "arm"},
        {"arm-highlight", "mtp <currentstate>", "arm-highlight"},
        {"arm-highlight", "mtp <currentrootstate>", "arm"},
        {"armhighlight", "mtp <currentrootstate>", "arm"},
        {"default", "mtp <incrementstate>", "better1"},
        {"better9", "mtp <incrementstate>", "better10"},
        {"walk", "mtp <incrementstate>", "walk"},
        {"walk", "mtp toobj_doctor_runstate_<currentstate><objectname>",
         "toobj_doctor_runstate_walkscalpeltool"},
        // Only the first of the name macros that applies, each once.
        {"default", "mtp <rootobjectname>and<objectname>", "scalpeland<objectname>"},
        {"default", "mtp <objectname>_<objectname>", "scalpeltool_<objectname>"},
        {"walk", "mtp <currentstate>_<currentrootstate>", "walk_<currentrootstate>"},
        // Only word 2 is expanded, and only word 2 is the message.
        {"default", "mtp a_<objectname> <objectname>", "a_scalpeltool"},
        {"default", "MTP x", "x"},
        {"default", "<objectname> x", nullptr},
        {"default", "mtp", nullptr},
        {"default", "", nullptr},
    };
    auto room = MakeObject("room", "hall", {"default"}, &layer);
    for (const Case& c : cases) {
        auto tool = MakeObject("scalpeltool", "tool",
                               {"default", "arm-highlight", "armhighlight", "better9", "walk"});
        Adopt(*room, tool);
        CoreObjectPeer(tool->core())
            .SetCurrentObjState(*CoreObjectPeer(tool->core()).ObjStates().Find(c.state));
        CoreObjectPeer(tool->core()).SetCurrentAction("armmouseclickhand");
        CoreObjectPeer(tool->core()).SetCurrentRegion("arm");
        room->received.clear();
        tool->Interpret(c.statement, false, false);
        if (c.sent == nullptr) {
            EXPECT_TRUE(room->received.empty()) << c.statement;
        } else {
            ASSERT_EQ(room->Messages(), std::vector<std::string>{c.sent}) << c.statement;
            EXPECT_EQ(room->received[0].sender, &tool->core())
                << "the core names itself as the sender";
        }
        room->core().Children().Clear();
    }
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

TEST_F(ScriptRunnerTest, ParentMacroNeedsAGameObjectParent) {
    auto tool = MakeObject("scalpeltool", "tool", {"default"}, &layer);
    tool->Interpret("mtp x<parentobjectname>", false, false);
    EXPECT_EQ(layer.Messages(), std::vector<std::string>{"x<parentobjectname>"});
}

TEST_F(ScriptRunnerTest, CommandsActThroughTheKindWhereTheyShould) {
    auto patient = MakeObject("patient", "patient", {"default", "better1", "wave"}, &layer);
    CoreGameObject& core = patient->core();
    auto knock = std::make_shared<SoundState>();
    knock->SetName("knock");
    CoreObjectPeer(core).SoundStates().Add("knock", knock);

    patient->Interpret("change <incrementstate>", false, false);
    EXPECT_EQ(patient->processed, std::vector<std::string>{"better1"});
    EXPECT_EQ(patient->CurrentState(), "better1");

    // runstate goes to the core, which runs the state through the kind and
    // remembers where to return.
    patient->Interpret("runstate wave", false, false);
    EXPECT_EQ(patient->CurrentState(), "wave");
    EXPECT_EQ(CoreObjectPeer(core).ReturnState(), std::optional<std::string>("better1"));

    patient->Interpret("runsound <puzzlestate>", false, false);
    EXPECT_EQ(CoreObjectPeer(core).CurrentSound(), "");
    patient->Interpret("Runsound knock", false, false);
    EXPECT_EQ(CoreObjectPeer(core).CurrentSound(), "knock");

    // Unknown commands are ignored without a message.
    patient->Interpret("jump high", false, false);
    patient->Interpret("mtpx high", false, false);
    EXPECT_TRUE(layer.received.empty());
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

TEST_F(ScriptRunnerTest, ShowtypeIsTheOnlyMessageAnActionLineCanBe) {
    auto screen = MakeObject("screen", "hall", {"default"}, &layer);
    auto button = MakeObject("ok", "button");
    auto patient = MakeObject("bob", "patient");
    Adopt(*screen, button);
    Adopt(*screen, patient);
    button->SetVisible(false);

    screen->Interpret("showtype_button", false, false);
    EXPECT_TRUE(button->Visible());
    screen->Interpret("hidetype_patient", false, false);
    EXPECT_TRUE(patient->Visible());
    EXPECT_TRUE(layer.received.empty());
}

TEST_F(ScriptRunnerTest, StateScriptRunsEveryScriptOfItsName) {
    auto door = MakeObject("door", "button", {"closed", "open"}, &layer);
    GiveScript(*door, "closed", "doorscript",
               {"begin", "if action = knobmouseclick*", "change open", "endif",
                "mtp heard_<curractionstate>", "end"});
    // A second script of the same name runs too.
    door->core().ScriptStates().push_back(
        testing::MakeScript("DOORSCRIPT", {"begin", "mtp second", "end"}));
    door->core().ScriptStates().push_back(
        testing::MakeScript("other", {"begin", "mtp other", "end"}));

    CoreObjectPeer(door->core()).SetCurrentAction("knobmouseclickhand");
    door->core().RunStateScript("knobmouseclickhand");
    EXPECT_EQ(door->processed, std::vector<std::string>{"open"});  // through the kind
    EXPECT_EQ(layer.Messages(), (std::vector<std::string>{"heard_knobmouseclickhand", "second"}));

    // The open state names no script.
    layer.received.clear();
    door->core().RunStateScript("knobmouseclickhand");
    EXPECT_TRUE(layer.received.empty());
}

TEST_F(ScriptRunnerTest, NamedScriptSeesNothingAsItsAction) {
    auto door = MakeObject("door", "button", {"closed"}, &layer);
    door->core().ScriptStates().push_back(testing::MakeScript(
        "greet", {"begin", "if action = nothing", "mtp hello", "endif", "end"}));
    door->core().RunNamedScript("Greet");
    door->core().RunNamedScript("nothing");
    door->core().RunNamedScript("missing");
    EXPECT_EQ(layer.Messages(), std::vector<std::string>{"hello"});
}

// A child whose script asks its parent to hand every action back to it would
// recurse for ever; the run is cut off and reported once.
TEST_F(ScriptRunnerTest, ScriptsThatKeepTriggeringEachOtherAreCutOff) {
    auto screen = MakeObject("screen", "hall", {"default"}, &layer);
    auto echo = MakeObject("echo", "button");
    Adopt(*screen, echo);
    GiveScript(*echo, "default", "echoscript", {"begin", "mtp useraction_ping", "end"});

    echo->UpdateGameObject(-1, -1, "ping");
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 1u);
    EXPECT_NE(program->diagnostics.contentErrors[0].find("echoscript"), std::string::npos);
}

// A layer that sends "bounce" straight back down to the object "echo", which
// passes it up again: a loop of messages that no script takes part in.
class BouncingLayer : public RecordingLayer {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override {
        RecordingLayer::HandleMessage(message, child, verifyMode, isValid);
        if (message == "bounce" && screen != nullptr)
            screen->HandleMessage("toobj_echo_bounce", nullptr, false, false);
    }
    GameObject* screen = nullptr;
};

// A loop started half-way through a script is cut where it starts: the
// script that started it goes on with its next statement, and so does
// everything after it.
TEST_F(ScriptRunnerTest, ACutLoopLetsTheScriptThatStartedItGoOn) {
    BouncingLayer bouncing;
    auto screen = MakeObject("screen", "hall", {"default"}, &bouncing);
    bouncing.screen = screen.get();
    auto starter = MakeObject("starter", "patient", {"default", "happy"});
    auto echo = MakeObject("echo", "button");
    Adopt(*screen, starter);
    Adopt(*screen, echo);
    GiveScript(
        *starter, "default", "starterscript",
        {"begin", "if action = go", "mtp bounce", "mtp seen", "change happy", "endif", "end"});

    screen->HandleMessage("totype_patient_useraction_go", nullptr, false, false);
    screen->HandleMessage("after", nullptr, false, false);
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 1u);
    EXPECT_NE(program->diagnostics.contentErrors[0].find("bounce'"), std::string::npos)
        << program->diagnostics.contentErrors[0];
    std::vector<std::string> heard = bouncing.Messages();
    heard.erase(std::remove(heard.begin(), heard.end(), "bounce"), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"seen", "after"}));
    EXPECT_EQ(starter->CurrentState(), "happy");
}

}  // namespace
}  // namespace pimbley
