// The data file, the children file and the settings line: the load order of an
// object tree, which settings win, and faulty files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core_object.h"
#include "engine/forwarding_object.h"
#include "engine/object_factory.h"
#include "engine/object_kinds.h"
#include "engine/registries.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

// What a child looked like when its parent added it.
struct Added {
    std::string name;
    std::string state;
    bool visible = false;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::size_t children = 0;
};

// A root that records every child added to it.
class RecordingRoot : public ForwardingGameObject {
  public:
    void AddChildObject(GameObjectRef child) override {
        added.push_back({child->ObjectName(), child->CurrentState(), child->Visible(),
                         child->xpos(), child->ypos(), child->Children().Size()});
        ForwardingGameObject::AddChildObject(child);
    }
    std::vector<Added> added;
};

class ObjectFilesTest : public ::testing::Test {
  protected:
    std::int16_t width = 0;
    std::int16_t height = 0;

    void Load(GameObject& root, const std::string& name, const std::string& dataFile,
              const std::string& childrenFile, const std::string& settings) {
        root.LoadObject("hall", name, program->settings.AppPath + dataFile, 0, nullptr, width,
                        height, childrenFile, &root, settings, nullptr);
    }

    const std::vector<platform::RecordedMessageBox>& Boxes() {
        return dynamic_cast<platform::RecordingMessageBoxService&>(*program->services.messageBoxes)
            .Shown();
    }

    ScopedProgramState program;
};

class FixtureTreeTest : public ObjectFilesTest {
  protected:
    FixtureTreeTest() {
        program->settings.AppPath = std::string(PIMBLEY_FIXTURES) + "/objtree";
        doctor = CreateGameObject(program->settings.AppPath + "\\Info\\Objects\\doctor\\doctor.txt",
                                  nullptr, nullptr);
        program->registries().globalObjects.Add("doctor", doctor);
    }
    GameObjectRef doctor;
};

TEST_F(FixtureTreeTest, ChildrenAreLoadedWholeAndSetUpBeforeTheyAreAdded) {
    ASSERT_TRUE(doctor);
    RecordingRoot room;
    Load(room, "room", "\\Info\\Objects\\room\\roomdata.txt",
         "\\Info\\Objects\\room\\roomchildren.txt", "state_lit");

    EXPECT_TRUE(program->diagnostics.contentErrors.empty())
        << program->diagnostics.contentErrors.front();
    EXPECT_EQ(room.core().CurrentDirectory(), "\\Info\\Objects\\room\\");
    EXPECT_EQ(room.CurrentState(), "lit");
    EXPECT_EQ(width, 800);  // no frames: screen size
    EXPECT_EQ(height, 600);

    // Every child is added in file order, already loaded with its own children
    // and set up by this file's line, which comes after its own object file's
    // settings line. The missing global object is skipped without a word.
    const std::vector<Added> expected = {
        // own line: visible_off state_closed xpos_99; parent's: xpos_10 ypos_20 state_open
        {"door", "open", true, 10, 20, 1},
        // own line: visible_off state_on; parent's line has no settings
        {"lamp", "default", true, 0, 0, 0},
        // the same file again, refused by name; a position its line does not
        // set stays as its own object file set it
        {"door", "closed", true, 99, 0, 1},
        {"doctor", "walk", true, 0, 0, 0},
        // own line visible_off; 'visible_maybe' keeps it and 'state_talk_1' names 'talk'
        {"hidden", "talk", false, 0, 0, 0},
    };
    ASSERT_EQ(room.added.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(room.added[i].name, expected[i].name);
        EXPECT_EQ(room.added[i].state, expected[i].state);
        EXPECT_EQ(room.added[i].visible, expected[i].visible);
        EXPECT_EQ(room.added[i].x, expected[i].x);
        EXPECT_EQ(room.added[i].y, expected[i].y);
        EXPECT_EQ(room.added[i].children, expected[i].children);
    }

    ChildCollection& children = room.Children();
    ASSERT_EQ(children.Size(), 4u);
    EXPECT_EQ(children.At(2), doctor);  // the global object itself, not a copy
    GameObjectRef door = children.At(0);
    EXPECT_EQ(door->CurrentState(), "open");  // the first door stayed
    // Loaded children know the kind object as their parent; a global object
    // gets its parent when the tree is switched on.
    for (const auto& entry : children) {
        EXPECT_EQ(entry.value->Parent(), entry.value == doctor ? nullptr : &room) << entry.key;
    }

    // Paths: name macro in the data file, previous directory in the object
    // file, global directory for the knob.
    auto& doorCore = dynamic_cast<ForwardingGameObject&>(*door).core();
    EXPECT_TRUE(CoreObjectPeer(doorCore).ObjStates().Contains("closed"));
    EXPECT_EQ(dynamic_cast<ForwardingGameObject&>(*children.At(1)).core().CurrentDirectory(),
              "\\Info\\Objects\\room\\shared\\");
    GameObjectRef knob = door->Children().At(0);
    EXPECT_EQ(knob->ObjectName(), "knob");
    EXPECT_EQ(knob->Parent(), door.get());
    EXPECT_EQ(knob->xpos(), 3);
    EXPECT_EQ(knob->ypos(), 4);
    EXPECT_EQ(knob->CurrentState(), "");  // it has no states at all
}

TEST_F(FixtureTreeTest, AWholeTreeFromItsObjectFile) {
    GameObjectRef room = CreateGameObject(
        program->settings.AppPath + "\\Info\\Objects\\room\\room.txt", nullptr, nullptr);
    ASSERT_TRUE(room);
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
    EXPECT_EQ(room->ObjectType(), "hall");
    EXPECT_EQ(room->CurrentState(), "default");
    EXPECT_EQ(room->Children().Size(), 4u);
    EXPECT_FALSE(room->ObjectOn());  // loaded, not switched on

    room->TurnOn();
    EXPECT_TRUE(doctor->ObjectOn());
    EXPECT_EQ(doctor->Parent(), room.get());
    EXPECT_TRUE(room->Children().At(0)->Children().At(0)->ObjectOn());  // the knob
    room->Release(false);
    // The global doctor is spared, and forgets the released parent.
    EXPECT_EQ(doctor->CurrentState(), "walk");
    EXPECT_EQ(doctor->Parent(), nullptr);
    EXPECT_TRUE(CoreObjectPeer(dynamic_cast<ForwardingGameObject&>(*doctor).core())
                    .ObjStates()
                    .Contains("wave"));
}

// ---- faulty files ----

class FaultyFilesTest : public ObjectFilesTest {
  protected:
    FaultyFilesTest() {
        program->settings.AppPath = root.str();
        root.Write("states.txt", "default\nnothing\nnothing\nnothing\n-\n-\n");
        root.Write("plain.txt", "nothing\nnothing\nnothing\nnothing\nunused\n");
        root.Write("child.txt", "button\nchild\n0\n0\n1\n1\n\\plain.txt\nnothing\n\n");
    }
    std::string ErrorsText() {
        std::string all;
        for (const std::string& e : program->diagnostics.contentErrors) all += e + "\n";
        return all;
    }
    testing::TempFolder root;
};

TEST_F(FaultyFilesTest, DataFileCutShortKeepsWhatCameBefore) {
    struct Case {
        std::string data;
        std::string errorAt;
        bool statesLoaded;
    } cases[] = {
        // line 5 is not used but must be there
        {"\\states.txt\nnothing\nnothing\nnothing\n", "data.txt, line 5", true},
        {"\\states.txt\nnothing\n", "data.txt, line 3", true},
        {"", "data.txt, line 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        program->diagnostics.contentErrors.clear();
        root.Write("data.txt", c.data);
        ButtonObject object;
        Load(object, "x", "\\data.txt", "nothing", "");
        ASSERT_EQ(program->diagnostics.contentErrors.size(), 1u) << ErrorsText();
        EXPECT_NE(program->diagnostics.contentErrors[0].find(c.errorAt), std::string::npos)
            << ErrorsText();
        EXPECT_EQ(object.CurrentState(), c.statesLoaded ? "default" : "");
    }
}

TEST_F(FaultyFilesTest, FaultySettingsWordsAreReportedAndSkipped) {
    root.Write("children.txt",
               "\\child.txt xpos ypos_7 state\n"
               "\\child.txt xpos_abc visible_off\n"
               "GlobalObject visible_on\n"
               "\\missing.txt\n"
               "\n"
               "\\child.txt depth_3\n");
    RecordingRoot parent;
    Load(parent, "parent", "\\plain.txt", "\\children.txt", "");

    // Each fault once, with its file and line; the good words still apply.
    const std::vector<std::string> expectedAt = {"children.txt, line 1", "children.txt, line 1",
                                                 "children.txt, line 2", "children.txt, line 3"};
    ASSERT_EQ(program->diagnostics.contentErrors.size(), expectedAt.size()) << ErrorsText();
    for (std::size_t i = 0; i < expectedAt.size(); ++i) {
        EXPECT_NE(program->diagnostics.contentErrors[i].find(expectedAt[i]), std::string::npos)
            << ErrorsText();
    }
    ASSERT_EQ(parent.added.size(), 3u);
    EXPECT_EQ(parent.added[0].y, 7);
    EXPECT_EQ(parent.added[0].x, 0);
    EXPECT_FALSE(parent.added[1].visible);
    EXPECT_EQ(parent.Children().Size(), 1u);  // the same name each time

    // A child whose object file is missing: the file's own message, then the
    // next line.
    ASSERT_EQ(Boxes().size(), expectedAt.size() + 1);
    bool missingShown = false;
    for (const auto& box : Boxes())
        missingShown |= box.text == "File " + root.str() + "\\missing.txt not found";
    EXPECT_TRUE(missingShown);
}

TEST_F(FaultyFilesTest, ObjectSettingsLineFaultsNameTheObjectFile) {
    root.Write("obj.txt",
               "button\nobj\n0\n0\n1\n1\n\\plain.txt\nnothing\nstate_default runstate xpos_5\n");
    GameObjectRef object = CreateGameObject(root.str() + "\\obj.txt", nullptr, nullptr);
    ASSERT_TRUE(object);
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 1u) << ErrorsText();
    EXPECT_NE(program->diagnostics.contentErrors[0].find("obj.txt, line 9"), std::string::npos);
    EXPECT_EQ(object->xpos(), 5);
}

TEST_F(FaultyFilesTest, AnObjectThatContainsItselfIsRefused) {
    root.Write("loop.txt", "button\nloop\n0\n0\n1\n1\n\\plain.txt\n\\loopchildren.txt\n\n");
    root.Write("loopchildren.txt", "\\loop.txt\n\\child.txt\n");
    GameObjectRef object = CreateGameObject(root.str() + "\\loop.txt", nullptr, nullptr);
    ASSERT_TRUE(object);
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 1u) << ErrorsText();
    EXPECT_NE(program->diagnostics.contentErrors[0].find("loop.txt"), std::string::npos);
    ASSERT_EQ(object->Children().Size(), 1u);
    EXPECT_EQ(object->Children().At(0)->ObjectName(), "child");
}

TEST_F(FaultyFilesTest, NothingMeansNone) {
    RecordingRoot object;
    Load(object, "x", "\\plain.txt", "NOTHING", "");
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(object.added.empty());
    EXPECT_TRUE(CoreObjectPeer(object.core()).ObjStates().Empty());
    EXPECT_TRUE(object.Visible());
}

// Two stand-in factories that say which one made an object.
GameObjectRef MadeByFirst(const std::string&, SurfaceRef, MessageReceiver*) {
    auto object = std::make_shared<CoreGameObject>();
    object->SetObjectName("first");
    return object;
}
GameObjectRef MadeBySecond(const std::string&, SurfaceRef, MessageReceiver*) {
    auto object = std::make_shared<CoreGameObject>();
    object->SetObjectName("second");
    return object;
}

// The installed factory belongs to the program state: two games (or two
// tests) in one process each create objects as they installed.
TEST(ObjectFactoryTest, EachProgramStateKeepsTheFactoryItInstalled) {
    const auto madeBy = [] { return CreateGameObject("obj.txt", nullptr, nullptr)->ObjectName(); };
    ScopedProgramState first;
    InstallObjectFactory(&MadeByFirst);
    {
        ScopedProgramState second;
        EXPECT_EQ(madeBy(), "first") << "a state starts with the factory of the one it was made in";
        InstallObjectFactory(&MadeBySecond);
        EXPECT_EQ(madeBy(), "second");
    }
    EXPECT_EQ(madeBy(), "first");
}

}  // namespace
}  // namespace pimbley
