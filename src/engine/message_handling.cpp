// The message language: the default handling every object kind falls back on.
// A message is words joined by "_"; the first word is the command, the second
// its argument, and for the two delivery commands the words from the third on
// are the message delivered.
#include <cstddef>
#include <string>
#include <vector>

#include "base/text_compare.h"
#include "content/string_functions.h"
#include "engine/core_object.h"
#include "engine/global_objects.h"
#include "engine/message_guard.h"
#include "engine/registries.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

// The children as they are now: handling a message may run scripts that add,
// remove or release children, so every walk goes over a copy.
std::vector<GameObjectRef> ChildrenNow(const ChildCollection& children) {
    std::vector<GameObjectRef> copy;
    copy.reserve(children.Size());
    for (const auto& entry : children) {
        if (entry.value) copy.push_back(entry.value);
    }
    return copy;
}

}  // namespace

void CoreGameObject::HandleMessage(const std::string& message, GameObject* /*child*/,
                                   bool verifyMode, bool isValid) {
    const MessagePassage passage(message);
    if (!passage.Open()) return;
    const std::vector<std::string> words = SplitTokens(message, "_");
    const std::string command = words.empty() ? std::string() : words[0];
    const std::string argument = words.size() > 1 ? words[1] : std::string();
    auto has = [&command](const char* name) { return ContainsIgnoreCase(command, name); };
    auto is = [&command](const char* name) { return EqualsIgnoreCase(command, name); };
    auto named = [&argument](const GameObjectRef& c) {
        return EqualsIgnoreCase(c->ObjectName(), argument);
    };
    auto ofKind = [&argument](const GameObjectRef& c) {
        return EqualsIgnoreCase(c->ObjectType(), argument);
    };
    auto passUp = [&] { CoreGameObject::NotifyParent(message, verifyMode, isValid); };

    // The tests run in this order; the first that matches decides.
    if (has("showobj")) {
        for (const GameObjectRef& c : ChildrenNow(m_cChildren)) {
            if (named(c)) c->SetVisible(true);
        }
    } else if (has("runscript")) {
        RunNamedScript(argument);
    } else if (is("useraction")) {
        CoreGameObject::UpdateGameObject(-1, -1, argument);
    } else if (has("hidetype")) {
        for (const GameObjectRef& c : ChildrenNow(m_cChildren)) {
            if (ofKind(c)) c->SetVisible(false);
        }
        passUp();
    } else if (has("turnofftype")) {
        for (const GameObjectRef& c : ChildrenNow(m_cChildren)) {
            if (!ofKind(c)) continue;
            c->SetVisible(false);
            c->TurnOff();
        }
        passUp();
    } else if (has("turnontype")) {
        for (const GameObjectRef& c : ChildrenNow(m_cChildren)) {
            if (!ofKind(c)) continue;
            c->SetVisible(true);
            c->TurnOn();
        }
        passUp();
    } else if (has("hideobj")) {
        for (const GameObjectRef& c : ChildrenNow(m_cChildren)) {
            if (named(c)) c->SetVisible(false);
        }
        passUp();
    } else if (is("addglobalobj")) {
        if (GameObjectRef global = FindGlobalObject(argument)) {
            GameObject* self = Self();
            self->AddChildObject(global);
        }
    } else if (has("showtype")) {
        for (const GameObjectRef& c : ChildrenNow(m_cChildren)) {
            if (ofKind(c)) c->SetVisible(true);
        }
    } else if (has("totype")) {
        const std::string rest = JoinTokens(words, 2, "_");
        for (const GameObjectRef& c : ChildrenNow(m_cChildren)) {
            if (ofKind(c)) c->HandleMessage(rest, this, verifyMode, isValid);
        }
    } else if (has("toobj")) {
        const std::string rest = JoinTokens(words, 2, "_");
        bool delivered = false;
        for (const GameObjectRef& c : ChildrenNow(m_cChildren)) {
            if (!named(c)) continue;
            delivered = true;
            c->HandleMessage(rest, this, verifyMode, isValid);
        }
        // The doctor travels from screen to screen; a screen that does not
        // show him still reaches him.
        if (!delivered && EqualsIgnoreCase(argument, "doctor")) {
            if (GameObjectRef doctor = FindGlobalObject("doctor"))
                doctor->HandleMessage(rest, this, verifyMode, isValid);
        }
    } else if (is("toscreen")) {
        passUp();
    } else if (is("runstate")) {
        RunState(argument);
    } else if (is("processstate") || is("changestate")) {
        GameObject* self = Self();
        self->ProcessState(argument);
    } else if (has("cs")) {
        passUp();
    } else if (has("specialeffect")) {
        // Accepted; there is no effect to show.
    } else if (has("removeobj")) {
        bool present = false;
        for (const GameObjectRef& c : ChildrenNow(m_cChildren)) present = present || named(c);
        if (present) {
            CoreGameObject::RemoveChild(argument);
        } else {
            passUp();
        }
    } else if (is("incrementstate")) {
        CoreGameObject::Interpret("change <incrementstate>", false, false);
    } else if (is("rundoctorstate")) {
        CoreGameObject::Interpret("mtp toobj_doctor_runstate_<currentstate><objectname>", false,
                                  false);
    } else if (is("getcoords")) {
        ProgramState& program = Program();
        m_nXPos = program.registries().lastReportedX;
        m_nYPos = program.registries().lastReportedY;
        m_nWidth = program.registries().lastReportedWidth;
        m_nHeight = program.registries().lastReportedHeight;
    } else {
        passUp();
    }
}

}  // namespace pimbley
