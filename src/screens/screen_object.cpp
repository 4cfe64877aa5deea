// The screen object and the tool bar's own behaviour: its layout, scrolling,
// and the answer to whether a tool may join.
#include "screens/screen_object.h"

#include <string>
#include <vector>

#include "base/text_compare.h"
#include "content/path_macros.h"
#include "content/string_functions.h"
#include "engine/global_objects.h"

namespace pimbley {

namespace {

// Tools are told apart from the bar's other children (the scroll buttons) by their object type
// alone, compared ignoring case.
bool IsTool(GameObject& object) {
    return EqualsIgnoreCase(object.ObjectType(), "tool");
}

// A held snapshot of the non-null children, so the loops below can remove children or lay the bar
// out again without walking a collection that changes under them.
std::vector<GameObjectRef> ChildrenNow(ChildCollection& children) {
    std::vector<GameObjectRef> copy;
    copy.reserve(children.Size());
    for (const auto& entry : children) {
        if (entry.value) copy.push_back(entry.value);
    }
    return copy;
}

// The answer a full tool bar gives once it has more children than this.
constexpr std::size_t kMostToolBarChildren = 11;

}  // namespace

void ScreenObject::LoadObject(const std::string& objType, const std::string& objName,
                              const std::string& dataFileName, std::int16_t depth,
                              MessageReceiver* parent, std::int16_t& width, std::int16_t& height,
                              const std::string& children, GameObject* derivedObject,
                              const std::string& preferences, SurfaceRef drawingSurfaceNew) {
    ForwardingGameObject::LoadObject(objType, objName, dataFileName, depth, parent, width, height,
                                     children, derivedObject, preferences,
                                     std::move(drawingSurfaceNew));
    // Only the screen named "tools" (any case) gets the tool bar behaviour; each override below
    // checks this flag before laying anything out.
    IsToolBar = EqualsIgnoreCase(objName, "tools");
}

void ScreenObject::TurnOn() {
    ForwardingGameObject::TurnOn();
    if (IsToolBar) LayOutTools();
}

void ScreenObject::AddChildObject(GameObjectRef newObject) {
    ForwardingGameObject::AddChildObject(std::move(newObject));
    if (IsToolBar) LayOutTools();
}

void ScreenObject::RemoveChild(const std::string& Name) {
    ForwardingGameObject::RemoveChild(Name);
    if (IsToolBar) LayOutTools();
}

void ScreenObject::LayOutTools() {
    const std::vector<GameObjectRef> children = ChildrenNow(Children());
    // The switch to scrolling counts every child, scroll buttons included, not just tools: eight
    // children still lay out in one row, nine scroll.
    const std::size_t n = Children().Size();
    if (n < 9) {
        // Everything fits: the tools in a row, nothing to scroll with.
        int k = 0;
        for (const GameObjectRef& child : children) {
            if (!IsTool(*child)) {
                child->SetVisible(false);
                continue;
            }
            // Tools fill slots 85 pixels apart from x 60: the third tool (k 2) lands at 60 + 170 =
            // 230.
            child->Setxpos(static_cast<std::int16_t>(kFirstToolX + kToolSpacing * k));
            child->Setypos(kToolRowY);
            child->SetVisible(true);
            ++k;
        }
        return;
    }
    // A window of six tools, with the other children (the scroll buttons) at
    // the two ends of the bar.
    int others = 0;
    int tools = 0;
    for (const GameObjectRef& child : children) {
        if (!IsTool(*child)) {
            // The first non-tool goes to the left end at x 15; each later one goes to 570 + 50 per
            // earlier one, so the second lands at 620.
            child->Setxpos(static_cast<std::int16_t>(others == 0 ? 15 : 570 + 50 * others));
            child->Setypos(kToolRowY);
            child->SetVisible(true);
            ++others;
            continue;
        }
        // The slot is the tool's index minus FirstTool: with FirstTool 2, tools 2 to 7 take slots
        // 0 to 5 (x 60 to 485), and the rest are hidden.
        const int shown = tools - FirstTool;
        if (shown >= 0 && shown < kVisibleTools) {
            child->Setxpos(static_cast<std::int16_t>(kFirstToolX + kToolSpacing * shown));
            child->Setypos(kToolRowY);
            child->SetVisible(true);
        } else {
            child->SetVisible(false);
        }
        ++tools;
    }
}

void ScreenObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                 bool isValid) {
    auto has = [&message](const char* text) { return ContainsIgnoreCase(message, text); };
    CoreGameObject& self = core();

    if (has("addglobalobj")) {
        self.HandleMessage(message, child, verifyMode, isValid);
        if (IsToolBar) {
            // Newly added tools show at the end of the window.
            const std::size_t n = Children().Size();
            // With ten children FirstTool becomes 2; with seven or fewer it is left as it was.
            if (n > 7) FirstTool = static_cast<std::int16_t>(n - 8);
            LayOutTools();
        }
        return;
    }
    if (EqualsIgnoreCase(message, "inctoolcounter")) {
        // Scrolling on is allowed while the child count is at least FirstTool + 6: with ten
        // children FirstTool can rise to 5 and no further.
        if (static_cast<int>(Children().Size()) >= FirstTool + kVisibleTools) ++FirstTool;
        LayOutTools();
        return;
    }
    if (EqualsIgnoreCase(message, "dectoolcounter")) {
        if (FirstTool > 0) --FirstTool;
        LayOutTools();
        return;
    }
    // The exact counter messages are matched first because they contain "tool". From here on, any
    // message naming a tool (except removeobj, runscript and toobj) or a sub-game goes up to the
    // parent, so later branches see only the rest.
    if ((has("tool") && !has("removeobj") && !has("runscript") && !has("toobj")) ||
        has("subgame")) {
        self.NotifyParent(message, verifyMode, isValid);
        return;
    }
    if (IsToolBar && has("removeallchildren")) {
        // Each removal lays the bar out again, which the snapshot makes harmless to the loop; the
        // hand tool always stays.
        for (const GameObjectRef& c : ChildrenNow(Children())) {
            if (IsTool(*c) && !EqualsIgnoreCase(c->ObjectName(), "handtool"))
                RemoveChild(c->ObjectName());
        }
        return;
    }
    if (IsToolBar && has("removechildren")) {
        for (const GameObjectRef& c : ChildrenNow(Children())) {
            if (!IsTool(*c)) continue;
            const std::string name = c->ObjectName();
            // Unlike "removeallchildren", this also keeps the medical book tool.
            if (EqualsIgnoreCase(name, "handtool") || EqualsIgnoreCase(name, "medicalbooktool"))
                continue;
            RemoveChild(name);
        }
        return;
    }
    // Words are split on "_": in "addchild?_hammer" the argument is "hammer"; without a second
    // word it is empty.
    const std::vector<std::string> words = SplitTokens(message, "_");
    const std::string argument = words.size() > 1 ? words[1] : std::string();
    if (IsToolBar && has("addchild?")) {
        // A question without a tool name has no answer.
        if (argument.empty()) return;
        std::string answer;
        for (const GameObjectRef& c : ChildrenNow(Children())) {
            if (EqualsIgnoreCase(ToolBaseName(c->ObjectName()), argument)) {
                answer = "tool_alreadyhavetool";
                break;
            }
        }
        if (answer.empty()) {
            // Twelve or more children answer "tool_toomany"; otherwise the parent hears
            // "tool_yes_" plus the asked name, e.g. "tool_yes_hammer".
            answer =
                Children().Size() > kMostToolBarChildren ? "tool_toomany" : "tool_yes_" + argument;
        }
        self.NotifyParent(answer, verifyMode, isValid);
        return;
    }
    if (has("addchild")) {
        // The named global object is reparented to this screen and added through the core; an
        // unknown name does nothing.
        if (GameObjectRef global = FindGlobalObject(argument)) {
            global->SetParent(this);
            self.AddChildObject(global);
        }
        return;
    }
    self.HandleMessage(message, child, verifyMode, isValid);
}

}  // namespace pimbley
