// The default message handling: the order of the command tests, what acts on
// the children, what is delivered down and what goes up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core_object.h"
#include "engine/obj_state.h"
#include "engine/registries.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"
#include "support/object_support.h"

namespace pimbley {
namespace {

using testing::Adopt;
using testing::GiveScript;
using testing::MakeObject;
using testing::RecordingKind;
using testing::RecordingLayer;

// A screen under a layer with four children: two patients (kinds in different
// letter case), a button and a hidden door.
class MessageHandlingTest : public ::testing::Test {
  protected:
    // Adopt attaches each child under the screen; the door starts hidden, so every table case
    // starts from visibility 1110.
    MessageHandlingTest() {
        Adopt(*screen, p1);
        Adopt(*screen, p2);
        Adopt(*screen, b1);
        Adopt(*screen, door);
        door->SetVisible(false);
    }

    // Gives one character per child, in the order p1 p2 b1 door, with 1 for visible.
    std::string Visibility() {
        std::string out;
        for (const auto& c : {p1, p2, b1, door}) out += c->Visible() ? '1' : '0';
        return out;
    }

    // "name:message" for every message the children received, in order of children.
    std::string Delivered() {
        std::string out;
        for (const auto& c : {p1, p2, b1, door}) {
            for (const auto& r : c->received) {
                if (!out.empty()) out += ", ";
                out += c->ObjectName() + ":" + r.message;
                EXPECT_EQ(r.sender, &screen->core()) << "the core names itself as the sender";
            }
        }
        return out;
    }

    ScopedProgramState program;
    RecordingLayer layer;
    // Only the screen sits under the recording layer, so the layer's log holds exactly what the
    // screen passes up.
    std::shared_ptr<RecordingKind> screen = MakeObject("screen", "hall", {"default"}, &layer);
    std::shared_ptr<RecordingKind> p1 = MakeObject("p1", "patient", {"default", "open"});
    // p2's kind is in upper case, so a kind test that hides p1 and p2 together matches kinds in
    // any letter case.
    std::shared_ptr<RecordingKind> p2 = MakeObject("p2", "PATIENT", {"default", "open"});
    std::shared_ptr<RecordingKind> b1 = MakeObject("b1", "button", {"default", "open"});
    std::shared_ptr<RecordingKind> door = MakeObject("door", "button", {"default", "open"});
};

// Each message goes to the screen from a reset start. The table records which children changed,
// which received what, and whether the screen forwarded the message to its layer unchanged.
TEST_F(MessageHandlingTest, CommandTable) {
    struct Case {
        const char* message;
        const char* visibility;  // p1 p2 b1 door afterwards (before: 1110)
        const char* delivered;
        bool passedUp;
    } cases[] = {
        {"showobj_door", "1111", "", false},
        {"hidetype_patient", "0010", "", true},
        {"showtype_button", "1111", "", false},
        {"hideobj_B1", "1100", "", true},
        {"totype_patient_useraction_gamewon_x", "1110",
         "p1:useraction_gamewon_x, p2:useraction_gamewon_x", false},
        {"toobj_door_runstate_open", "1110", "door:runstate_open", false},
        {"__toobj__door___specialeffect__b_", "1110", "door:specialeffect_b", false},
        {"toobj_nobody_x", "1110", "", false},
        {"toscreen_hall2_x", "1110", "", true},
        {"toscreenx_y", "1110", "", true},  // not "toscreen": passed up at the end
        {"xcsy_z", "1110", "", true},       // contains "cs"
        {"specialeffect_flowerfireworks", "1110", "", false},
        {"removeobj_ghost", "1110", "", true},
        {"getcoords", "1110", "", false},
        {"unknown_message", "1110", "", true},
        {"", "1110", "", true},
        // The first test passed decides: "showobj" comes before "hidetype".
        {"hidetypeshowobj_door", "1111", "", false},
        // "hideobj" comes after "turnontype": the door is shown and switched on.
        {"turnontypehideobj_button", "1111", "", true},
    };
    // Resets visibility to 1110 and clears every log, so no case sees another's effects.
    for (const Case& c : cases) {
        for (const auto& child : {p1, p2, b1}) child->SetVisible(true);
        door->SetVisible(false);
        for (const auto& child : {p1, p2, b1, door}) child->received.clear();
        layer.received.clear();

        // Sent with no sender; anything passed up carries the screen's core as sender instead.
        screen->HandleMessage(c.message, nullptr, false, false);
        EXPECT_EQ(Visibility(), c.visibility) << c.message;
        EXPECT_EQ(Delivered(), c.delivered) << c.message;
        // Passed-up messages reach the layer unchanged, exactly once.
        if (c.passedUp) {
            ASSERT_EQ(layer.Messages(), std::vector<std::string>{c.message}) << c.message;
            EXPECT_EQ(layer.received[0].sender, &screen->core());
        } else {
            EXPECT_TRUE(layer.received.empty()) << c.message;
        }
    }
    // None of the commands changed the child list, removeobj_ghost included, since no child is
    // named ghost.
    EXPECT_EQ(screen->core().Children().Size(), 4u);
}

TEST_F(MessageHandlingTest, TurnOnAndOffByKind) {
    // turnontype switches on and shows every child of the kind, and turnofftype switches off and
    // hides them; both messages also go up to the layer.
    screen->HandleMessage("turnontype_button", nullptr, false, false);
    EXPECT_TRUE(b1->ObjectOn() && door->ObjectOn() && door->Visible());
    EXPECT_FALSE(p1->ObjectOn());
    screen->HandleMessage("turnofftype_button", nullptr, false, false);
    EXPECT_FALSE(b1->ObjectOn() || door->ObjectOn() || b1->Visible());
    EXPECT_EQ(layer.Messages(),
              (std::vector<std::string>{"turnontype_button", "turnofftype_button"}));
}

// The global doctor is registered but is not a child of the screen.
TEST_F(MessageHandlingTest, ToobjDoctorFallsBackToTheGlobalDoctor) {
    auto doctor = MakeObject("Doctor", "doctor", {"default", "floordone"});
    program->registries().globalObjects.Add("doctor", doctor);

    // No child is named doctor, so the message goes to the global doctor, which runs the state.
    screen->HandleMessage("toobj_doctor_runstate_floordone", nullptr, false, false);
    EXPECT_EQ(doctor->Messages(), std::vector<std::string>{"runstate_floordone"});
    EXPECT_EQ(doctor->CurrentState(), "floordone");

    // A child named "doctor" takes it instead; other names have no fall-back.
    auto localDoctor = MakeObject("doctor", "doctor");
    Adopt(*screen, localDoctor);
    // Now the child named doctor receives it. The nurse message, with no such child and no
    // fall-back, reaches nobody, not even the layer.
    screen->HandleMessage("toobj_doctor_specialeffect", nullptr, false, false);
    screen->HandleMessage("toobj_nurse_specialeffect", nullptr, false, false);
    EXPECT_EQ(localDoctor->Messages(), std::vector<std::string>{"specialeffect"});
    EXPECT_EQ(doctor->Messages().size(), 1u);
    EXPECT_TRUE(layer.received.empty());
}

TEST_F(MessageHandlingTest, StateMessages) {
    // runstate goes to the core (remembering the state to return to);
    // processstate and changestate to the kind.
    screen->HandleMessage("toobj_p1_runstate_open", nullptr, false, false);
    EXPECT_EQ(p1->CurrentState(), "open");
    // ReturnState holds the state from before the run.
    EXPECT_EQ(CoreObjectPeer(p1->core()).ReturnState(), std::optional<std::string>("default"));
    EXPECT_EQ(p1->processed,
              std::vector<std::string>{"open"});  // RunState itself goes through the kind

    // Both commands, in any letter case, reach the kind's ProcessState with the text after the
    // first underscore.
    b1->HandleMessage("processstate_open", nullptr, false, false);
    door->HandleMessage("ChangeState_open", nullptr, false, false);
    EXPECT_EQ(b1->processed, std::vector<std::string>{"open"});
    EXPECT_EQ(door->processed, std::vector<std::string>{"open"});

    auto patient = MakeObject("bob", "patient", {"default", "better1"});
    Adopt(*screen, patient);
    // incrementstate moves to the next state in the object's list: default to better1.
    patient->HandleMessage("incrementstate", nullptr, false, false);
    EXPECT_EQ(patient->processed, std::vector<std::string>{"better1"});

    // The doctor is asked to run this object's state followed by its name.
    patient->HandleMessage("rundoctorstate", nullptr, false, false);
    EXPECT_EQ(screen->Messages().back(), "toobj_doctor_runstate_better1bob");
}

TEST_F(MessageHandlingTest, RemoveAndAddChildren) {
    // Object names match in any case; removal is handled at the screen and is not passed up.
    screen->HandleMessage("removeobj_B1", nullptr, false, false);
    EXPECT_FALSE(screen->Children().Contains("b1"));
    EXPECT_TRUE(layer.received.empty());

    auto doctor = MakeObject("doctor", "doctor");
    program->registries().globalObjects.Add("doctor", doctor);
    // Adding goes through the kind's hook, recorded in added; a name with no global object is
    // neither added nor passed up.
    screen->HandleMessage("addglobalobj_doctor", nullptr, false, false);
    screen->HandleMessage("addglobalobj_nobody", nullptr, false, false);
    EXPECT_EQ(screen->added, std::vector<std::string>{"doctor"});  // through the kind
    EXPECT_TRUE(screen->Children().Contains("doctor"));
    EXPECT_TRUE(layer.received.empty());
}

TEST_F(MessageHandlingTest, ScriptsRunFromMessages) {
    // The script sends one of two messages, depending on whether the action reads notgamewon.
    GiveScript(*door, "default", "doorscript",
               {"begin", "if action = notgamewon", "mtp sawnot", "else",
                "mtp saw_<curractionstate>", "endif", "end"});
    // A second script, reachable by name through runscript_greet.
    door->core().ScriptStates().push_back(
        testing::MakeScript("greet", {"begin", "mtp greeted_<curractionstate>", "end"}));

    // The door is hidden: its script sees "not" in front of the word.
    screen->HandleMessage("toobj_door_useraction_gamewon", nullptr, false, false);
    door->SetVisible(true);
    door->HandleMessage("useraction_gamewon", nullptr, false, false);
    door->HandleMessage("runscript_greet", nullptr, false, false);
    // The screen logs the message it was sent first, then each mtp message the door's scripts
    // sent. greet still sees gamewon as the current action word.
    EXPECT_EQ(screen->Messages(),
              (std::vector<std::string>{"toobj_door_useraction_gamewon", "sawnot", "saw_gamewon",
                                        "greeted_gamewon"}));
}

TEST_F(MessageHandlingTest, GetcoordsTakesTheLastReportedCoordinates) {
    // getcoords copies the last reported position and size from the registries into the object;
    // the text after getcoords does not matter.
    program->registries().lastReportedX = 12;
    program->registries().lastReportedY = -3;
    program->registries().lastReportedWidth = 40;
    program->registries().lastReportedHeight = 50;
    b1->HandleMessage("getcoords_whatever", nullptr, false, false);
    EXPECT_EQ(b1->xpos(), 12);
    EXPECT_EQ(b1->ypos(), -3);
    EXPECT_EQ(b1->width(), 40);
    EXPECT_EQ(b1->height(), 50);
}

}  // namespace
}  // namespace pimbley
