/*
 * Tests how a ScreenObject acting as the tool bar lays out its children, scrolls its window of
 * tools, answers add-child questions, passes tool messages upward and removes children, and checks
 * that other screens leave these messages to the default handling. The ToolBarTest fixture builds
 * a switched-on bar named "tools" with IsToolBar set, whose parent is a ParentStub. Give adds tool
 * or button children straight to the bar, Send delivers a message with no sender, and ParentStub
 * records whatever the bar passes up. Layout turns the children's visibility and x positions into
 * one string, which the expectations compare against.
 */
#include "screens/screen_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/global_objects.h"
#include "engine/object_factory.h"
#include "engine/object_kinds.h"
#include "program/program_state.h"
#include "screens/screen_support.h"

namespace pimbley {
namespace {

using testing::MakeObject;

// Stands as the bar's parent: every message the bar passes upward is appended to `messages` in the
// order it arrives, and nothing else is done with it.
class ParentStub : public MessageReceiver {
  public:
    void HandleMessage(const std::string& message, GameObject*, bool, bool) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

// Where each child stands: "name@x" when shown, "name-" when hidden.
std::string Layout(GameObject& bar) {
    std::string text;
    // Children appear in the order Children() yields them; in these tests that matches the order
    // Give added them.
    for (const auto& entry : bar.Children()) {
        if (!text.empty()) text += " ";
        GameObject& c = *entry.value;
        text += c.ObjectName() + (c.Visible() ? "@" + std::to_string(c.xpos()) : "-");
    }
    return text;
}

class ToolBarTest : public ::testing::Test {
  protected:
    ToolBarTest() {
        // The bar is made directly rather than loaded, so IsToolBar is set by hand below; only the
        // first test checks that loading tools.txt sets it.
        bar = MakeObject<ScreenObject>("tools", "overlay");
        bar->IsToolBar = true;
        // With `layer` as parent, anything the bar sends up lands in layer.messages, where the
        // tests read it.
        bar->SetParent(&layer);
        bar->TurnOn();
    }

    // Adds children to the bar the way the children loader does.
    void Give(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // Any name containing "tool" becomes a ToolObject: "t1tool" and "scalpeltool" are
            // tools, while "scalpelcursor", "spinner" and "leftbutton" become ButtonObjects.
            const bool tool = name.find("tool") != std::string::npos;
            GameObjectRef child = tool ? GameObjectRef(MakeObject<ToolObject>(name, "tool"))
                                       : GameObjectRef(MakeObject<ButtonObject>(name, "button"));
            child->SetParent(bar.get());
            bar->AddChildObject(child);
        }
    }

    // Messages arrive as from program code: no sender, and both flags false.
    void Send(const std::string& message) { bar->HandleMessage(message, nullptr, false, false); }

    // Declared first, so the program state is built before `layer` and `bar` and destroyed after
    // them.
    ScopedProgramState program;
    ParentStub layer;
    std::shared_ptr<ScreenObject> bar;
};

TEST_F(ToolBarTest, OnlyTheScreenNamedToolsIsTheToolBar) {
    testing::ScreensTree tree(program.state());
    // The fixture screens and their children are looked up among the global objects, so these are
    // registered before either file is loaded.
    testing::InstallGlobals();
    GameObjectRef tools =
        CreateGameObject(tree.Path("\\Info\\Screens\\tools.txt"), nullptr, &layer);
    GameObjectRef hall =
        CreateGameObject(tree.Path("\\Info\\Screens\\floor1hall1.txt"), nullptr, &layer);
    ASSERT_TRUE(tools && hall);
    EXPECT_TRUE(static_cast<ScreenObject&>(*tools).IsToolBar);
    EXPECT_FALSE(static_cast<ScreenObject&>(*hall).IsToolBar);
    // Loading does not lay out; switching on does.
    EXPECT_EQ(Layout(*tools), "leftbutton@0 rightbutton@0 handtool@0 medicalbooktool@0");
    // After switching on, the two buttons are hidden because every tool fits, and the tools start
    // at x 60 with a step of 85.
    tools->TurnOn();
    EXPECT_EQ(Layout(*tools), "leftbutton- rightbutton- handtool@60 medicalbooktool@145");
}

// With six or fewer tools the buttons stay hidden and the tools sit at 60 + 85·i, so the sixth
// lands at 485 and every visible child sits at y 500.
TEST_F(ToolBarTest, SixToolsFitAndTheSeventhScrollsTheBar) {
    Give({"leftbutton", "rightbutton", "handtool", "medicalbooktool", "scalpeltool", "forcepstool",
          "gauzetool", "dropstool"});
    EXPECT_EQ(
        Layout(*bar),
        "leftbutton- rightbutton- handtool@60 medicalbooktool@145 scalpeltool@230 forcepstool@315 "
        "gauzetool@400 dropstool@485");
    for (const auto& entry : bar->Children()) {
        if (entry.value->Visible()) {
            EXPECT_EQ(entry.value->ypos(), 500);
        }
    }

    testing::AddGlobal(MakeObject<ToolObject>("sawtool", "tool"));
    // The message brings the global "sawtool" onto the bar. Seven tools no longer fit, so
    // FirstTool becomes 1: handtool is hidden, medicalbooktool moves to 60, and the scroll buttons
    // appear at 15 and 620.
    Send("addglobalobj_sawtool");
    EXPECT_EQ(bar->FirstTool, 1);
    EXPECT_EQ(Layout(*bar),
              "leftbutton@15 rightbutton@620 handtool- medicalbooktool@60 scalpeltool@145 "
              "forcepstool@230 "
              "gauzetool@315 dropstool@400 sawtool@485");

    // A third child that is no tool goes on along the right end.
    Give({"spinner"});
    GameObject& spinner = **bar->Children().Find("spinner");
    // The third button goes 50 past the right button, 620 + 50 = 670, on the same row.
    EXPECT_EQ(spinner.xpos(), 670);
    EXPECT_EQ(spinner.ypos(), 500);
}

TEST_F(ToolBarTest, ScrollCountersMoveTheWindowWithinBounds) {
    Give({"leftbutton", "rightbutton", "handtool", "medicalbooktool", "scalpeltool", "forcepstool",
          "gauzetool", "dropstool", "sawtool"});
    // Nine children means two buttons and seven tools, so there is one step of scroll room at the
    // start.
    ASSERT_EQ(bar->FirstTool, 0);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        Send("inctoolcounter");
        seen.push_back(bar->FirstTool);
    }
    // n = 9 children: the window moves while n >= FirstTool + 6.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 4, 4}));
    // At FirstTool 4 the four tools before gauzetool are hidden and the window starts again at 60.
    EXPECT_EQ(Layout(*bar),
              "leftbutton@15 rightbutton@620 handtool- medicalbooktool- scalpeltool- forcepstool- "
              "gauzetool@60 dropstool@145 sawtool@230");
    seen.clear();
    for (int i = 0; i < 6; ++i) {
        // Mixed case on purpose: the bar matches this message in either case. Decrements stop at 0
        // just as increments stop at 4.
        Send("DecToolCounter");
        seen.push_back(bar->FirstTool);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0, 0, 0}));
    // Scrolling is handled inside the bar; nothing goes up to the parent.
    EXPECT_TRUE(layer.messages.empty());
}

// The bar answers "Addchild?_<name>" to its parent. A child whose name holds the tool name,
// including its cursor form, gives "tool_alreadyhavetool" before the count is checked. Twelve
// children give "tool_toomany". Anything else gives "tool_yes_<name>".
TEST_F(ToolBarTest, AddChildQuestionIsAnsweredToTheParent) {
    struct Case {
        const char* what;
        std::vector<std::string> children;
        std::string answer;
    } cases[] = {
        {"room and no such tool", {"leftbutton", "rightbutton", "handtool"}, "tool_yes_scalpel"},
        {"holds it", {"handtool", "scalpeltool"}, "tool_alreadyhavetool"},
        {"holds its cursor form", {"handtool", "scalpelcursor"}, "tool_alreadyhavetool"},
        {"eleven children still have room",
         {"b1", "b2", "t1tool", "t2tool", "t3tool", "t4tool", "t5tool", "t6tool", "t7tool",
          "t8tool", "t9tool"},
         "tool_yes_scalpel"},
        {"twelve children are too many",
         {"b1", "b2", "t1tool", "t2tool", "t3tool", "t4tool", "t5tool", "t6tool", "t7tool",
          "t8tool", "t9tool", "t10tool"},
         "tool_toomany"},
        {"held even when full",
         {"b1", "b2", "t1tool", "t2tool", "t3tool", "t4tool", "t5tool", "t6tool", "t7tool",
          "t8tool", "t9tool", "scalpeltool"},
         "tool_alreadyhavetool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty bar and an empty record, so the one expected answer is
        // the only message.
        bar->Children().Clear();
        layer.messages.clear();
        Give(c.children);
        Send("Addchild?_scalpel");
        EXPECT_EQ(layer.messages, std::vector<std::string>{c.answer});
    }
    layer.messages.clear();
    Send("addchild?");  // no tool named: no answer
    EXPECT_TRUE(layer.messages.empty());
}

// Messages such as "tool_..." and "cursor_subgame" are passed up unchanged. A
// "toobj_<child>_<rest>" message is instead delivered to that child with its prefix stripped, and
// is not passed up.
TEST_F(ToolBarTest, ToolAndSubGameMessagesGoUpNotDown) {
    auto scalpel = testing::MakeRecorder("scalpeltool", "tool");
    scalpel->SetParent(bar.get());
    bar->AddChildObject(scalpel);
    for (const char* message : {"tool_yes_scalpel", "cursor_subgame", "tool_toomany"})
        Send(message);
    EXPECT_EQ(layer.messages,
              (std::vector<std::string>{"tool_yes_scalpel", "cursor_subgame", "tool_toomany"}));
    // These name "tool" but are meant for the children.
    Send("toobj_scalpeltool_runscript_toolwon");
    Send("toobj_scalpeltool_changestate_default");
    EXPECT_EQ(scalpel->messages,
              (std::vector<std::string>{"runscript_toolwon", "changestate_default"}));
    // Still the three earlier messages: the two toobj_ messages went down only.
    EXPECT_EQ(layer.messages.size(), 3u);
}

// "removechildren" keeps handtool and medicalbooktool, while "removeallchildren" keeps only
// handtool. The button stays in both cases but is hidden, since the remaining tools fit.
TEST_F(ToolBarTest, RemovingChildrenKeepsTheHandAndOnRequestTheMedicalBook) {
    const std::vector<std::string> all = {"leftbutton", "handtool", "medicalbooktool",
                                          "scalpeltool", "forcepstool"};
    struct Case {
        const char* message;
        std::string layout;
    } cases[] = {
        {"removechildren", "leftbutton- handtool@60 medicalbooktool@145"},
        {"removeallchildren", "leftbutton- handtool@60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        bar->Children().Clear();
        Give(all);
        GameObjectRef scalpel = *bar->Children().Find("scalpeltool");
        // A precondition, so the later check that the scalpel is off shows that removal switched
        // it off.
        ASSERT_TRUE(scalpel->ObjectOn());
        Send(c.message);
        EXPECT_EQ(Layout(*bar), c.layout);
        EXPECT_FALSE(scalpel->ObjectOn());  // removed objects are switched off
    }
}

TEST_F(ToolBarTest, OtherScreensLeaveToolBarMessagesToTheDefaultHandling) {
    auto hall = MakeObject<ScreenObject>("floor1hall1", "hall");
    hall->SetParent(&layer);
    hall->TurnOn();
    auto book = testing::MakeRecorder("medicalbooktool", "tool");
    book->SetParent(hall.get());
    hall->AddChildObject(book);
    // A position no layout would give, so any relayout would show up in the check below.
    book->Setxpos(33);

    hall->HandleMessage("removeallchildren", nullptr, false, false);
    hall->HandleMessage("Addchild?_scalpel", nullptr, false, false);
    EXPECT_EQ(hall->Children().Size(), 1u);
    EXPECT_EQ(book->xpos(), 33);  // no layout
    // Only "removeallchildren" went up: the add-child question on a non-bar screen gets no answer
    // at all.
    EXPECT_EQ(layer.messages, std::vector<std::string>{"removeallchildren"});

    // "addchild" adds a global object, without layout, and makes the screen
    // its parent; a name with "tool" in it is a tool message and goes up.
    auto saw = MakeObject<ToolObject>("sawblade", "tool");
    testing::AddGlobal(saw);
    hall->HandleMessage("addchild_sawblade", nullptr, false, false);
    hall->HandleMessage("addchild_sawtool", nullptr, false, false);
    EXPECT_EQ(layer.messages, (std::vector<std::string>{"removeallchildren", "addchild_sawtool"}));
    EXPECT_TRUE(hall->Children().Contains("sawblade"));
    EXPECT_EQ(saw->Parent(), hall.get());
    // Still 0, so adding the child did not lay it out, while it was switched on.
    EXPECT_EQ(saw->xpos(), 0);
    EXPECT_TRUE(saw->ObjectOn());
}

}  // namespace
}  // namespace pimbley
