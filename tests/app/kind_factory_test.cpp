/*
 * Tests that CreateGameObject reads an object file and builds the class its first line names, and
 * that faulty files make no object. The fixture points AppPath at a temporary folder and writes
 * one shared data file there. WriteObject then puts each object file one folder below it, so the
 * `<PreviousDirectory>` data line of every ObjectFile body resolves to that shared file. Each test
 * checks what was reported through program->diagnostics.contentErrors or the recording message-box
 * service, and ErrorsText joins the errors for failure output.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/object_factory.h"
#include "engine/object_kinds.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"
#include "screens/screen_object.h"
#include "subgames/cellgames/play_areas.h"
#include "subgames/points/point_system_object.h"
#include "subgames/puzzle/puzzle_objects.h"
#include "subgames/space/space_objects.h"
#include "support/core_object_peer.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

class ObjectFactoryTest : public ::testing::Test {
  protected:
    ObjectFactoryTest() {
        program->settings.AppPath = root.str();
        // Written once for all tests. Every ObjectFile body names it through
        // `<PreviousDirectory>`, so an object file must sit exactly one folder below Info/plain to
        // find it.
        root.Write("Info/plain/plaindata.txt", "nothing\nnothing\nnothing\nnothing\nunused\n");
    }

    // An object file in its own folder, its data file one folder up.
    std::string WriteObject(const std::string& name, const std::string& body) {
        root.Write("Info/plain/" + name + "/" + name + ".txt", body);
        // The file is written with a relative forward-slash path, but the path handed to the
        // factory is the full temp folder plus backslashes. The missing-file message test shows
        // paths kept in that backslash form.
        return root.str() + "\\Info\\plain\\" + name + "\\" + name + ".txt";
    }
    std::string ObjectFile(const std::string& kind, const std::string& numbers = "0\n0\n10\n10\n") {
        return kind + "\nthing\n" + numbers +
               "<PreviousDirectory>\\plaindata.txt\nnothing\nstate_default\n";
    }
    // Each error ends in a line break so a failure message shows one error per line.
    std::string ErrorsText() {
        std::string all;
        for (const std::string& e : program->diagnostics.contentErrors) all += e + "\n";
        return all;
    }

    // Holds the diagnostics and services the tests inspect. AMissingObjectFileShowsItsOwnMessage
    // casts its message-box service to the recording kind.
    ScopedProgramState program;
    testing::TempFolder root;
};

// Kind names are matched without regard to case ("OVERLAY", "Patient", "PATIENT"), and several
// kinds share one class, such as hall and overlay, or doctor and patient.
TEST_F(ObjectFactoryTest, KindStringsChooseTheClass) {
    struct Case {
        std::string kind;
        std::type_index type;
    } cases[] = {
        {"hall", typeid(ScreenObject)},
        {"OVERLAY", typeid(ScreenObject)},
        {"dialog", typeid(ButtonObject)},
        {"button", typeid(ButtonObject)},
        {"invention", typeid(ButtonObject)},
        {"Key", typeid(ButtonObject)},
        {"shootingstar", typeid(shootingStar)},
        {"piemenu", typeid(PieMenuObject)},
        {"subgame", typeid(SubgameObject)},
        {"doctor", typeid(PatientObject)},
        {"patient", typeid(PatientObject)},
        {"Patient", typeid(PatientObject)},
        {"PATIENT", typeid(PatientObject)},
        {"menu", typeid(MenuObject)},
        {"playareablinker", typeid(PlayAreaObject_Bkr)},
        {"playareabobbler", typeid(PlayAreaObject_Bob)},
        {"playareashooter", typeid(PlayAreaObject_Shtr)},
        {"tool", typeid(ToolObject)},
        {"bodyview", typeid(BodyViewObject)},
        {"pointsystem", typeid(PointSystemObject)},
        {"puzzle", typeid(PuzzleObject)},
        {"planetobject", typeid(PlanetObject)},
        {"questionobject", typeid(QuestionObject)},
        {"starobject", typeid(StarObject)},
        {"wormholeobject", typeid(WormholeObject)},
    };
    // The counter gives each case its own folder o0, o1 and so on, so no case overwrites another's
    // file.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string path = WriteObject("o" + std::to_string(n++), ObjectFile(c.kind));
        // Both pointers are null here; the third argument is the parent, as the next test shows.
        GameObjectRef object = CreateGameObject(path, nullptr, nullptr);
        ASSERT_TRUE(object);
        const GameObject& made = *object;
        // typeid on a reference to a polymorphic object yields its dynamic type, so this checks
        // the class actually built and not GameObject.
        EXPECT_EQ(std::type_index(typeid(made)), c.type);
        EXPECT_EQ(object->ObjectType(), c.kind);  // as the file writes it
        EXPECT_EQ(object->ObjectName(), "thing");
        EXPECT_EQ(object->CurrentState(), "");  // no states to enter
        EXPECT_EQ(object->width(), 800);        // the numbers have no effect
    }
    // Every kind above builds without a single content error.
    EXPECT_TRUE(program->diagnostics.contentErrors.empty()) << ErrorsText();
}

TEST_F(ObjectFactoryTest, TheObjectIsItsOwnKindObjectAndKnowsItsParent) {
    ButtonObject parent;
    GameObjectRef object =
        CreateGameObject(WriteObject("child", ObjectFile("tool")), nullptr, &parent);
    ASSERT_TRUE(object);
    // The parent pointer passed in comes back unchanged.
    EXPECT_EQ(object->Parent(), &parent);
    // CoreObjectPeer exposes the core's link back to its owner. It must point at the very object
    // the factory returned, not at a copy or a base subobject.
    EXPECT_EQ(CoreObjectPeer(dynamic_cast<ToolObject&>(*object).core()).DerivedObject(),
              object.get());
    // The object file sits at \Info\plain\child\child.txt, so its current directory is the folder
    // one level up, given relative to AppPath.
    EXPECT_EQ(dynamic_cast<ToolObject&>(*object).core().CurrentDirectory(), "\\Info\\plain\\");
}

TEST_F(ObjectFactoryTest, FaultyObjectFilesMakeNoObject) {
    struct Case {
        std::string body;
        std::string errorAt;  // in the report: file, line and what was expected
    } cases[] = {
        {ObjectFile("playareasquare"),
         ", line 1: expected an object kind that makes an object, not 'playareasquare'"},
        {ObjectFile("cupboard"),
         ", line 1: expected an object kind that makes an object, not 'cupboard'"},
        {ObjectFile("button", "0\nwide\n10\n10\n"), ", line 4:"},
        {ObjectFile("button", "0\n0\n40000\n10\n"), ", line 5:"},
        {"button\nthing\n0\n0\n", ", line 5:"},
        {"button\nthing\n0\n0\n1\n1\n\\Info\\plain\\plaindata.txt\nnothing\n", ", line 9:"},
        {"", ", line 1:"},
        {"button\nthing\n0\n0\n1\n1\n<PreviousDirectory>\\x.txt\nnothing\n\n", ", line 7:"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Cleared each turn so the size check counts only this case's error.
        program->diagnostics.contentErrors.clear();
        std::string path = WriteObject("bad" + std::to_string(n++), c.body);
        if (c.errorAt == ", line 7:") {
            // An object file whose path has no folder left once the program
            // folder is cut out: there is no folder above it.
            program->settings.AppPath = root.str() + "\\sub";
            root.Write("subtop.txt", c.body);
            path = root.str() + "\\subtop.txt";
        }
        EXPECT_EQ(CreateGameObject(path, nullptr, nullptr), nullptr);
        // Restored before the checks so every later case builds its paths against the temp folder
        // again.
        program->settings.AppPath = root.str();
        ASSERT_EQ(program->diagnostics.contentErrors.size(), 1u) << ErrorsText();
        // rfind with start 0 is a starts-with test: the report must begin with the full file path
        // followed by ", line N:".
        EXPECT_EQ(program->diagnostics.contentErrors[0].rfind(path + c.errorAt, 0), 0u)
            << ErrorsText();
    }
}

TEST_F(ObjectFactoryTest, NumbersAreTakenDownToSixteenBits) {
    struct Case {
        std::string numbers;
        bool made;
    } cases[] = {
        {"-0.5\n2.7\n1e3\n 32767 \n", true},
        {"-32768\n-32768.0\n0\n0\n", true},
        {"0\n-32768.1\n0\n0\n", false},  // taken down to -32769
        {"0\n0\n0\n32768\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers);
        program->diagnostics.contentErrors.clear();
        GameObjectRef object =
            CreateGameObject(WriteObject("n", ObjectFile("button", c.numbers)), nullptr, nullptr);
        EXPECT_EQ(object != nullptr, c.made);
        // A rejected number gives exactly one content error and an accepted set gives none.
        EXPECT_EQ(program->diagnostics.contentErrors.size(), c.made ? 0u : 1u) << ErrorsText();
    }
}

// A file that does not exist is reported through a message box and never as a content error.
TEST_F(ObjectFactoryTest, AMissingObjectFileShowsItsOwnMessage) {
    EXPECT_EQ(CreateGameObject(root.str() + "\\nowhere.txt", nullptr, nullptr), nullptr);
    // The cast throws std::bad_cast unless the scoped program state holds the recording service.
    const auto& boxes =
        dynamic_cast<platform::RecordingMessageBoxService&>(*program->services.messageBoxes)
            .Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File " + root.str() + "\\nowhere.txt not found");
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

}  // namespace
}  // namespace pimbley
