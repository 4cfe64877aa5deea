// Reading scripts: an object's script list with its name macros, borrowed
// global scripts and included files, and the faults a list or script file can
// have. The fixture object ends to end: a click on its arm runs its script.
#include "script/script_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core_object.h"
#include "engine/global_references.h"
#include "engine/object_factory.h"
#include "engine/registries.h"
#include "program/program_state.h"
#include "script/script_state.h"
#include "support/bmp_fixture_support.h"
#include "support/core_object_peer.h"
#include "support/message_box_support.h"
#include "support/object_support.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

using testing::MakeObject;
using testing::RecordingLayer;

class ScriptLoadingTest : public ::testing::Test {
  protected:
    ScriptLoadingTest() { program->settings.AppPath = tree.str(); }

    // The fixture tree, with the patient's picture: 40 by 40, no key colour.
    void CopyFixtureTree() {
        std::filesystem::copy(std::string(PIMBLEY_FIXTURES) + "/scripts", tree.path(),
                              std::filesystem::copy_options::recursive);
        tree.Write("Info/Objects/patient/patient.bmp",
                   pimbley::testing::Bmp24Bytes(pimbley::testing::SolidPixels(40, 40, 0x3366CC)));
    }

    ScopedProgramState program;
    pimbley::testing::TempFolder tree;
};

TEST_F(ScriptLoadingTest, ClickOnTheArmRunsTheScriptAndChangesState) {
    CopyFixtureTree();
    LoadGlobalScripts();
    RecordingLayer layer;
    GameObjectRef patient = CreateGameObject(
        program->settings.AppPath + "\\Info\\Objects\\patient\\patient.txt", nullptr, &layer);
    ASSERT_NE(patient, nullptr);
    ASSERT_TRUE(program->diagnostics.contentErrors.empty())
        << program->diagnostics.contentErrors.front();
    patient->TurnOn();

    // The leg: the included lines run first, then the "elseif" branch.
    patient->UpdateGameObject(30, 10, "mouseclickhand");
    EXPECT_EQ(patient->CurrentState(), "default");
    EXPECT_EQ(layer.Messages(), (std::vector<std::string>{"heard_legmouseclickhand",
                                                          "toobj_doctor_runstate_wrongspot"}));

    // The arm changes the state; the next click runs the new state's script.
    layer.received.clear();
    patient->UpdateGameObject(10, 10, "mouseclickhand");
    EXPECT_EQ(patient->CurrentState(), "treated");
    patient->UpdateGameObject(10, 10, "mouseclickhand");
    patient->UpdateGameObject(100, 100, "mouseclickhand");
    EXPECT_EQ(layer.Messages(), (std::vector<std::string>{"heard_armmouseclickhand", "thanks"}));

    // The borrowed global script, with its included lines taken as written.
    layer.received.clear();
    patient->HandleMessage("runscript_greet", nullptr, false, false);
    EXPECT_EQ(layer.Messages(), (std::vector<std::string>{"greet_patient", "nosubscript"}));
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
    EXPECT_TRUE(pimbley::testing::ShownBoxTexts().empty());
    patient->Release(false);
}

TEST_F(ScriptLoadingTest, ListNamesAndBorrowedScripts) {
    CopyFixtureTree();
    LoadGlobalScripts();
    ASSERT_EQ(program->registries().globalScripts.Size(), 1u);

    auto patient = MakeObject("patient", "patient");
    CoreObjectPeer(patient->core()).SetCurrentDirectory("\\Info\\Objects\\patient\\");
    patient->core().LoadScriptFile(program->settings.AppPath +
                                   "\\Info\\Objects\\patient\\patientscripts.txt");
    const auto& scripts = patient->core().ScriptStates();
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0]->Name(), "patientscript");
    EXPECT_EQ(scripts[1], FindGlobalScript("GREET"));  // shared, not copied
    EXPECT_EQ(scripts[2]->Name(), "treatedscript");
    // The inclusion line is replaced by the included lines.
    ASSERT_NE(scripts[0]->RootCommand(), nullptr);
    const Command& root = *scripts[0]->RootCommand();
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].Children[0].Text, " action = *hand");
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

TEST_F(ScriptLoadingTest, NameLineMacrosAndTheObjectTypeRule) {
    tree.Write("obj/list.txt",
               "<objecttype>_<objectname>\r\n<CurrentDirectory>\\<objectname>.txt\r\n--\r\n"
               "x\r\n<CurrentDirectory>\\<objecttype>.txt\r\n--\r\n");
    tree.Write("obj/door.txt", "begin\r\nmtp door\r\nend\r\n");
    tree.Write("obj/button.txt", "begin\r\nmtp type\r\nend\r\n");
    RecordingLayer layer;
    auto door = MakeObject("door", "button", {"default"}, &layer);
    CoreObjectPeer(door->core()).SetCurrentDirectory("\\obj\\");
    door->core().LoadScriptFile(program->settings.AppPath + "\\obj\\list.txt");
    ASSERT_EQ(door->core().ScriptStates().size(), 2u);
    EXPECT_EQ(door->core().ScriptStates()[0]->Name(), "button_door");
    door->core().RunNamedScript("button_door");
    // The file line's "<objecttype>" is left to the object's own path
    // expansion, which expands it when it is the only name macro.
    door->core().RunNamedScript("x");
    EXPECT_EQ(layer.Messages(), (std::vector<std::string>{"door", "type"}));
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

TEST_F(ScriptLoadingTest, FaultyListsAndScripts) {
    tree.Write("obj/list.txt",
               "globalscript_nosuch\r\nignored\r\n--\r\n"
               "missing\r\n\\obj\\missing.txt\r\n--\r\n"
               "badinclude\r\n\\obj\\badinclude.txt\r\n--\r\n"
               "cut\r\n");
    tree.Write("obj/badinclude.txt",
               "begin\r\nsubscript\r\nsubscript \\obj\\gone.txt\r\nmtp still\r\nend\r\n");
    RecordingLayer layer;
    auto door = MakeObject("door", "button", {"default"}, &layer);
    CoreObjectPeer(door->core()).SetCurrentDirectory("\\obj\\");
    const std::string list = program->settings.AppPath + "\\obj\\list.txt";
    door->core().LoadScriptFile(list);
    // The same list read again reports nothing new.
    auto other = MakeObject("door", "button");
    CoreObjectPeer(other->core()).SetCurrentDirectory("\\obj\\");
    other->core().LoadScriptFile(list);

    ASSERT_EQ(program->diagnostics.contentErrors.size(), 3u);
    EXPECT_NE(program->diagnostics.contentErrors[0].find("nosuch"), std::string::npos);
    EXPECT_NE(program->diagnostics.contentErrors[1].find("subscript"), std::string::npos);
    EXPECT_NE(program->diagnostics.contentErrors[2].find("line 11"),
              std::string::npos);  // the cut record
    const std::vector<std::string> boxes = pimbley::testing::ShownBoxTexts();
    const std::string missing =
        "File " + program->settings.AppPath + "\\obj\\missing.txt not found";
    const std::string gone = "File " + program->settings.AppPath + "\\obj\\gone.txt not found";
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), missing), 2);  // once per read
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), gone), 2);

    // The skipped global leaves the other records in place; a script whose
    // inclusion failed keeps its own lines.
    ASSERT_EQ(door->core().ScriptStates().size(), 2u);
    door->core().RunNamedScript("badinclude");
    EXPECT_EQ(layer.Messages(), std::vector<std::string>{"still"});
}

TEST_F(ScriptLoadingTest, MissingListFile) {
    auto door = MakeObject("door", "button");
    door->core().LoadScriptFile(program->settings.AppPath + "\\obj\\nolist.txt");
    EXPECT_TRUE(door->core().ScriptStates().empty());
    EXPECT_EQ(pimbley::testing::ShownBoxTexts(),
              std::vector<std::string>{"File " + program->settings.AppPath +
                                       "\\obj\\nolist.txt not found"});
}

}  // namespace
}  // namespace pimbley
