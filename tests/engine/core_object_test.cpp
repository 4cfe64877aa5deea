// The core object: its tree, its lifecycle, pointer input, the record
// queries, and the few points where it goes through its kind object.
#include "engine/core_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation_frame.h"
#include "engine/forwarding_object.h"
#include "engine/memento.h"
#include "engine/obj_state.h"
#include "engine/object_kinds.h"
#include "engine/puzzle_piece_memento.h"
#include "engine/registries.h"
#include "platform/audio/media_player.h"
#include "program/program_state.h"
#include "sound/dshow_obj.h"
#include "sound/sound_state.h"
#include "support/core_object_peer.h"
#include "support/object_support.h"

namespace pimbley {
namespace {

// A kind that counts every call the core could make through it and records
// the pointer input it receives.
class CountingKind : public ForwardingGameObject {
  public:
    std::string ProcessState(const std::string& state) override {
        processed.push_back(state);
        return ForwardingGameObject::ProcessState(state);
    }
    void AddChildObject(GameObjectRef child) override {
        added.push_back(child ? child->ObjectName() : "<null>");
        ForwardingGameObject::AddChildObject(child);
    }
    void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) override {
        updates.push_back({x, y, action});
        ForwardingGameObject::UpdateGameObject(x, y, action);
    }
    void TurnOn() override {
        ++others;
        ForwardingGameObject::TurnOn();
    }
    void TurnOff() override {
        ++others;
        ForwardingGameObject::TurnOff();
    }
    void RemoveChild(const std::string& name) override {
        ++others;
        ForwardingGameObject::RemoveChild(name);
    }
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override {
        ++others;
        ForwardingGameObject::HandleMessage(message, child, verifyMode, isValid);
    }
    void Release(bool finalRelease) override {
        ++others;
        ForwardingGameObject::Release(finalRelease);
    }

    struct Update {
        std::int16_t x;
        std::int16_t y;
        std::string action;
    };
    std::vector<std::string> processed;
    std::vector<std::string> added;
    std::vector<Update> updates;
    int others = 0;
};

// An object as a load would leave it: named, with these states, knowing its
// kind object.
template <class Kind = ButtonObject>
std::shared_ptr<Kind> MakeObject(const std::string& name,
                                 std::vector<std::string> states = {"default"},
                                 const std::string& type = "button") {
    return testing::MakeObjectOf<Kind>(name, type, states);
}

class CoreObjectTest : public ::testing::Test {
  protected:
    ScopedProgramState program;
};

TEST_F(CoreObjectTest, KindIsReachedOnlyAtItsThreePoints) {
    program->settings.AppPath = std::string(PIMBLEY_FIXTURES) + "/objtree";
    CountingKind kind;
    std::int16_t width = 0;
    std::int16_t height = 0;
    kind.LoadObject("button", "counting",
                    program->settings.AppPath + "\\Info\\Objects\\counting\\countingdata.txt", 0,
                    nullptr, width, height, "\\Info\\Objects\\counting\\countingchildren.txt",
                    &kind, "runstate_jump", nullptr);
    ASSERT_TRUE(program->diagnostics.contentErrors.empty())
        << program->diagnostics.contentErrors.front();
    CoreGameObject& core = kind.core();

    // Loading: the own settings go to the core ("default" is not seen here),
    // the run state goes through the kind, and so does every loaded child,
    // which knows the kind as its parent.
    EXPECT_EQ(kind.processed, std::vector<std::string>{"jump"});
    EXPECT_EQ(kind.added, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(core.Children().Size(), 2u);
    for (auto& entry : core.Children()) {
        EXPECT_EQ(entry.value->Parent(), &kind);
        entry.value->SetParent(nullptr);
    }

    // Switching on hands the kind to the children again, and processes the
    // current state on the core.
    core.TurnOn();
    for (auto& entry : core.Children()) EXPECT_EQ(entry.value->Parent(), &kind);

    // None of the core's other operations reaches the kind.
    core.TurnOff();  // returns to "default" from the run state, on the core
    EXPECT_EQ(core.CurrentState(), "default");
    core.UpdateGameObject(5, 5, "mouseclick");
    core.UpdateGameObject(-1, -1, "gamewon");
    GameObjectMemento memento;
    core.CreateMemento(memento);
    core.LoadMemento(memento);
    GameObjectRef first = core.Children().At(0);
    core.RemoveChild("first");
    core.AddChildObject(first);
    core.NotifyChild("specialeffect_x", "button");  // taken, not passed up
    core.ApplySettings("state_jump visible_on", nullptr);
    EXPECT_EQ(kind.processed, std::vector<std::string>{"jump"});
    EXPECT_EQ(kind.added, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(kind.updates.empty());
    EXPECT_EQ(kind.others, 0);

    // A run state goes through the kind every time.
    core.ProcessState("default");
    core.RunState("jump");
    EXPECT_EQ(kind.processed, (std::vector<std::string>{"jump", "jump"}));
    core.Release(false);
    EXPECT_EQ(kind.others, 0);
}

TEST_F(CoreObjectTest, SizeComesFromTheFirstLoadedFrame) {
    program->settings.AppPath = std::string(PIMBLEY_FIXTURES) + "/objtree";
    struct Case {
        std::string name;  // its frame file's first frame
        std::int16_t width, height;
    } cases[] = {
        {"own", 30, 40},       // no frame-set size: the frame's own
        {"wideonly", 300, 0},  // only one given: the other is 0
        {"set", 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonObject object;
        std::int16_t width = 1;
        std::int16_t height = 1;
        object.LoadObject(
            "button", c.name,
            program->settings.AppPath + "\\Info\\Objects\\sized\\" + c.name + "data.txt", 0,
            nullptr, width, height, "nothing", &object, "", nullptr);
        ASSERT_TRUE(program->diagnostics.contentErrors.empty())
            << program->diagnostics.contentErrors.front();
        ASSERT_EQ(object.core().Frames().Size(), 2u);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(object.width(), c.width);
        EXPECT_EQ(object.height(), c.height);
        EXPECT_TRUE(object.PictureHandle());
    }
}

TEST_F(CoreObjectTest, AnObjectNeverBecomesAChildInsideItsOwnTree) {
    auto parent = MakeObject("parent");
    auto child = MakeObject("child");
    auto grandchild = MakeObject("grandchild");
    parent->AddChildObject(child);
    child->AddChildObject(grandchild);

    parent->AddChildObject(parent);      // itself
    grandchild->AddChildObject(parent);  // its own grandparent
    EXPECT_EQ(parent->Children().Size(), 1u);
    EXPECT_TRUE(grandchild->Children().Empty());
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 2u);
    EXPECT_NE(program->diagnostics.contentErrors[1].find(
                  "'parent' cannot become a child of 'grandchild'"),
              std::string::npos)
        << program->diagnostics.contentErrors[1];

    // Every walk over the tree still ends.
    parent->TurnOn();
    EXPECT_TRUE(grandchild->ObjectOn());
    parent->UpdateGameObject(-1, -1, "mouseclickhand");
    parent->Release(false);
}

// A path an object reads expands against its own folder, name and kind. With
// no folder to stand on, "<PreviousDirectory>" is reported naming the object,
// and the path is skipped.
TEST_F(CoreObjectTest, PathsExpandAgainstTheObjectsFolderNameAndKind) {
    CoreGameObject door;
    CoreObjectPeer(door).SetCurrentDirectory("\\Info\\Objects\\door\\");
    door.SetObjectName("doortool");
    door.SetObjectType("button");
    EXPECT_EQ(door.RootObjectName(), "door");
    EXPECT_EQ(door.LoadCurrentDirectory("<CurrentDirectory>\\<RootObjectName>\\a.txt"),
              "\\Info\\Objects\\door\\door\\a.txt");
    EXPECT_EQ(door.LoadCurrentDirectory("<PreviousDirectory>\\<ObjectType>.txt"),
              "\\Info\\Objects\\button.txt");
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());

    CoreGameObject unloaded;  // no current directory
    unloaded.SetObjectName("lamp");
    EXPECT_EQ(unloaded.LoadCurrentDirectory("<PreviousDirectory>\\b.txt"), "nothing");
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 1u);
    const std::string& error = program->diagnostics.contentErrors[0];
    EXPECT_NE(error.find("<PreviousDirectory>"), std::string::npos) << error;
    EXPECT_NE(error.find("lamp"), std::string::npos) << error;
}

TEST_F(CoreObjectTest, AddAndRemoveChildren) {
    auto parent = MakeObject("parent");
    auto door = MakeObject("door");
    auto otherDoor = MakeObject("Door");

    parent->AddChildObject(door);
    parent->AddChildObject(otherDoor);  // same name ignoring case: nothing happens
    parent->AddChildObject(nullptr);
    ASSERT_EQ(parent->Children().Size(), 1u);
    EXPECT_EQ(parent->Children().At(0), door);
    EXPECT_FALSE(door->ObjectOn());  // added to a parent that is off

    parent->TurnOn();
    EXPECT_TRUE(door->ObjectOn());
    EXPECT_EQ(door->Parent(), parent.get());
    auto lamp = MakeObject("lamp");
    parent->AddChildObject(lamp);  // added to a parent that is on
    EXPECT_TRUE(lamp->ObjectOn());

    parent->RemoveChild("DOOR");
    EXPECT_FALSE(door->ObjectOn());
    EXPECT_EQ(door->CurrentState(), "default");  // still loaded
    ASSERT_EQ(parent->Children().Size(), 1u);
    parent->RemoveChild("nobody");
    EXPECT_EQ(parent->Children().Size(), 1u);
    parent->AddChildObject(door);  // can be added again
    EXPECT_TRUE(door->ObjectOn());
    EXPECT_EQ(parent->Children().At(1), door);
}

TEST_F(CoreObjectTest, OnAndOff) {
    auto parent = MakeObject("parent", {"default", "wave"});
    auto child = MakeObject("child");
    auto grandchild = MakeObject("grandchild");
    child->AddChildObject(grandchild);
    parent->AddChildObject(child);
    parent->ProcessState("default");

    parent->TurnOn();
    for (auto* o : {parent.get(), child.get(), grandchild.get()}) EXPECT_TRUE(o->ObjectOn());
    EXPECT_EQ(grandchild->Parent(), child.get());

    // Off in a run state: back to the state it was run from.
    parent->core().RunState("wave");
    EXPECT_EQ(parent->CurrentState(), "wave");
    parent->TurnOff();
    EXPECT_EQ(parent->CurrentState(), "default");
    EXPECT_FALSE(CoreObjectPeer(parent->core()).ReturnState().has_value());
    for (auto* o : {parent.get(), child.get(), grandchild.get()}) EXPECT_FALSE(o->ObjectOn());

    // No current state at all: switched on all the same, children too.
    auto stateless = MakeObject("stateless", {});
    auto under = MakeObject("under");
    stateless->AddChildObject(under);
    stateless->TurnOn();
    EXPECT_TRUE(stateless->ObjectOn());
    EXPECT_EQ(stateless->CurrentState(), "");
    EXPECT_TRUE(under->ObjectOn());
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

TEST_F(CoreObjectTest, TurnOffStopsTheCurrentSound) {
    auto object = MakeObject("radio", {});
    auto state = std::make_shared<ObjState>();
    state->Name = "default";
    state->SoundState = "tone";
    CoreObjectPeer(object->core()).ObjStates().Add("default", state);
    auto sound = std::make_shared<SoundState>();
    sound->SetName("tone");
    sound->SetParent(object.get());
    sound->Initialize(std::string(PIMBLEY_FIXTURES) + "/sounds/tone_2s.wma", false);
    CoreObjectPeer(object->core()).SoundStates().Add("tone", sound);
    object->ProcessState("default");

    object->TurnOn();
    ASSERT_EQ(CoreObjectPeer(object->core()).CurrentSound(), "tone");
    ASSERT_TRUE(object->GetDShowObj() && object->GetDShowObj()->Player());
    EXPECT_TRUE(object->GetDShowObj()->Player()->IsPlaying());
    object->TurnOff();
    EXPECT_FALSE(object->GetDShowObj()->Player()->IsPlaying());
}

TEST_F(CoreObjectTest, ReleaseSparesGlobalObjects) {
    auto screen = MakeObject("screen");
    auto door = MakeObject("door");
    auto knob = MakeObject("knob");
    auto doctor = MakeObject("doctor", {"default", "walk"});
    auto stethoscope = MakeObject("stethoscope");
    door->AddChildObject(knob);
    doctor->AddChildObject(stethoscope);
    screen->AddChildObject(door);
    screen->AddChildObject(doctor);
    program->registries().globalObjects.Add("doctor", doctor);
    screen->TurnOn();
    EXPECT_EQ(doctor->Parent(), screen.get());

    screen->Release(false);
    EXPECT_TRUE(screen->Children().Empty());
    EXPECT_TRUE(door->Children().Empty());
    EXPECT_TRUE(CoreObjectPeer(door->core()).ObjStates().Empty());
    EXPECT_EQ(door->Parent(), nullptr);
    EXPECT_TRUE(CoreObjectPeer(knob->core()).ObjStates().Empty());
    // The global doctor keeps its children and states, and no longer points
    // at the released screen.
    EXPECT_EQ(doctor->Children().Size(), 1u);
    EXPECT_EQ(CoreObjectPeer(doctor->core()).ObjStates().Size(), 2u);
    EXPECT_EQ(doctor->Parent(), nullptr);

    // Release of the global object itself: spared, unless final or while the
    // globals are being released.
    doctor->Release(false);
    EXPECT_EQ(CoreObjectPeer(doctor->core()).ObjStates().Size(), 2u);
    program->settings.ReleasingGlobals = true;
    doctor->Release(false);
    EXPECT_TRUE(CoreObjectPeer(doctor->core()).ObjStates().Empty());
    EXPECT_TRUE(CoreObjectPeer(stethoscope->core()).ObjStates().Empty());
    EXPECT_EQ(doctor->GetDShowObj(), nullptr);
}

TEST_F(CoreObjectTest, InputGoesToVisibleChildrenRelativeToTheirParent) {
    auto screen = MakeObject<CountingKind>("screen");
    auto door = MakeObject<CountingKind>("door");
    auto knob = MakeObject<CountingKind>("knob");
    auto hidden = MakeObject<CountingKind>("hidden");
    door->Setxpos(10);
    door->Setypos(20);
    hidden->SetVisible(false);
    door->AddChildObject(knob);
    screen->AddChildObject(door);
    screen->AddChildObject(hidden);
    screen->Setxpos(5);

    struct Case {
        std::int16_t x, y;
        std::string screenAction;   // what the screen's script sees (nothing has a picture)
        std::int16_t doorX, doorY;  // what the door is given
        std::int16_t knobX, knobY;
    } cases[] = {
        {100, 50, "notmouseclick", 95, 50, 85, 30},
        // An input without a position stays without one all the way down.
        {-1, -1, "mouseclick", -1, -1, -1, -1},
        {-1, 7, "notmouseclick", -6, 7, -16, -13},
    };
    for (const Case& c : cases) {
        door->updates.clear();
        knob->updates.clear();
        screen->UpdateGameObject(c.x, c.y, "mouseclick");
        EXPECT_EQ(CoreObjectPeer(screen->core()).CurrentAction(), c.screenAction);
        ASSERT_EQ(door->updates.size(), 1u);
        EXPECT_EQ(door->updates[0].x, c.doorX);
        EXPECT_EQ(door->updates[0].y, c.doorY);
        EXPECT_EQ(door->updates[0].action, "mouseclick");  // children get the action unchanged
        ASSERT_EQ(knob->updates.size(), 1u);
        EXPECT_EQ(knob->updates[0].x, c.knobX);
        EXPECT_EQ(knob->updates[0].y, c.knobY);
        EXPECT_TRUE(hidden->updates.empty());
    }
    EXPECT_EQ(CoreObjectPeer(knob->core()).CurrentAction(), "notmouseclick");

    // An invisible object called directly sees "not" and still passes the
    // input on to its visible children.
    door->updates.clear();
    screen->SetVisible(false);
    screen->UpdateGameObject(-1, -1, "gamewon");
    EXPECT_EQ(CoreObjectPeer(screen->core()).CurrentAction(), "notgamewon");
    ASSERT_EQ(door->updates.size(), 1u);
    EXPECT_EQ(CoreObjectPeer(door->core()).CurrentAction(), "gamewon");
}

TEST_F(CoreObjectTest, MessagesNameTheCoreAsSender) {
    struct Receiver : MessageReceiver {
        void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                           bool isValid) override {
            got.push_back({message, child, verifyMode, isValid});
        }
        struct Got {
            std::string message;
            GameObject* child;
            bool verifyMode, isValid;
        };
        std::vector<Got> got;
    } layer;
    auto parent = MakeObject<CountingKind>("parent");
    auto menu = MakeObject<CountingKind>("menu", {"default"}, "Menu");
    auto other = MakeObject<CountingKind>("other", {"default"}, "button");
    parent->AddChildObject(menu);
    parent->AddChildObject(other);

    parent->NotifyParent("up_1", false, true);  // no parent: dropped
    parent->SetParent(&layer);
    parent->NotifyParent("up_2", true, false);
    ASSERT_EQ(layer.got.size(), 1u);
    EXPECT_EQ(layer.got[0].message, "up_2");
    EXPECT_EQ(layer.got[0].child, &parent->core());
    EXPECT_TRUE(layer.got[0].verifyMode);
    EXPECT_FALSE(layer.got[0].isValid);

    parent->NotifyChild("specialeffect_x", "MENU");
    EXPECT_EQ(menu->others, 1);  // its HandleMessage
    EXPECT_EQ(other->others, 0);
}

TEST_F(CoreObjectTest, QueriesFindTheLastRecordOfThatOwnName) {
    auto object = MakeObject("door", {"default", "Open"});
    CoreGameObject& core = object->core();
    auto slam = std::make_shared<SoundState>();
    slam->SetName("slam");
    auto alias = std::make_shared<SoundState>();
    alias->SetName("slam");  // a global sound stored under a local alias
    CoreObjectPeer(core).SoundStates().Add("slam", slam);
    CoreObjectPeer(core).SoundStates().Add("doorclose", alias);
    EXPECT_EQ(core.QuerySoundState("SLAM"), alias);
    EXPECT_EQ(core.QuerySoundState("doorclose"), nullptr);

    auto f1 = std::make_shared<AnimationFrame>();
    f1->Name = "frame";
    auto f2 = std::make_shared<AnimationFrame>();
    f2->Name = "Frame";
    core.Frames().Add("a", f1);
    core.Frames().Add("b", f2);
    EXPECT_EQ(core.QueryFrameState("frame"), f2);
    EXPECT_EQ(core.QueryFrameState("a"), nullptr);

    ASSERT_TRUE(core.QueryObjState("open"));
    EXPECT_EQ(core.QueryObjState("open")->Name, "Open");
    EXPECT_EQ(core.QueryObjState("closed"), nullptr);
    EXPECT_EQ(core.QueryAnimationState("walk"), nullptr);
}

TEST_F(CoreObjectTest, PuzzlePieceInfoIsCopiedIntoTheObjectsOwnRecord) {
    CoreGameObject core;
    EXPECT_EQ(core.PuzzlePieceInfo(), nullptr);

    PuzzlePieceMemento record;
    record.m_bMovable = true;
    record.m_bVisible = false;
    record.m_nAccelerationX = 1;
    record.m_nAccelerationY = 2;
    record.m_nMass = 3;
    record.m_nTemperature = 4;
    record.m_nVelocityX = 5;
    record.m_nVelocityY = 6;
    record.m_nXPos = 7;
    record.m_nYPos = 8;
    record.m_nGridPosX = 9;
    record.m_nGridPosY = 10;
    record.m_strName = "mirror";
    record.m_strState = "on";
    record.m_strSubType = "left";
    record.m_nAngle = 45;
    record.m_strTag = "t";
    variable layer;
    layer.m_strName = "light";
    layer.m_pValue = "red";
    layer.m_strType = "colour";
    record.m_ptrLayers->push_back(layer);
    record.m_ptrShapes.push_back(nullptr);

    core.SetPuzzlePieceInfo(record);
    std::shared_ptr<PuzzlePieceMemento> own = core.PuzzlePieceInfo();
    ASSERT_TRUE(own);
    EXPECT_NE(own.get(), &record);
    EXPECT_TRUE(own->m_bMovable);
    EXPECT_FALSE(own->m_bVisible);
    // Each field on its own: a sum or a joined text would miss two fields swapped.
    const struct {
        std::int32_t PuzzlePieceMemento::*field;
        std::int32_t expected;
    } numbers[] = {
        {&PuzzlePieceMemento::m_nAccelerationX, 1}, {&PuzzlePieceMemento::m_nAccelerationY, 2},
        {&PuzzlePieceMemento::m_nMass, 3},          {&PuzzlePieceMemento::m_nTemperature, 4},
        {&PuzzlePieceMemento::m_nVelocityX, 5},     {&PuzzlePieceMemento::m_nVelocityY, 6},
        {&PuzzlePieceMemento::m_nXPos, 7},          {&PuzzlePieceMemento::m_nYPos, 8},
        {&PuzzlePieceMemento::m_nGridPosX, 9},      {&PuzzlePieceMemento::m_nGridPosY, 10},
    };
    for (const auto& n : numbers) EXPECT_EQ((*own).*(n.field), n.expected) << n.expected;
    EXPECT_EQ(own->m_strName, "mirror");
    EXPECT_EQ(own->m_strState, "on");
    EXPECT_EQ(own->m_strSubType, "left");
    EXPECT_EQ(own->m_strTag, "t");
    EXPECT_EQ(own->m_nAngle, 45);
    EXPECT_TRUE(own->m_ptrShapes.empty());  // shapes stay with the puzzle
    ASSERT_EQ(own->m_ptrLayers->size(), 1u);
    EXPECT_NE(own->m_ptrLayers, record.m_ptrLayers);  // a list of its own
    EXPECT_EQ((*own->m_ptrLayers)[0].m_strName, "light");
    EXPECT_EQ((*own->m_ptrLayers)[0].m_pValue, "red");
    record.m_ptrLayers->front().m_pValue = "blue";
    EXPECT_EQ((*own->m_ptrLayers)[0].m_pValue, "red");

    // Later assignments fill the same record, also from itself.
    record.m_strName = "prism";
    core.SetPuzzlePieceInfo(record);
    EXPECT_EQ(core.PuzzlePieceInfo(), own);
    EXPECT_EQ(own->m_strName, "prism");
    core.SetPuzzlePieceInfo(*own);
    EXPECT_EQ(own->m_ptrLayers->size(), 1u);
    EXPECT_EQ((*own->m_ptrLayers)[0].m_pValue, "blue");
}

}  // namespace
}  // namespace pimbley
