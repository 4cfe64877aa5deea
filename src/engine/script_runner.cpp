// Running an object's scripts and the statement interpreter behind their
// action lines.
#include <memory>
#include <string>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/string_functions.h"
#include "engine/core_object.h"
#include "engine/obj_state.h"
#include "program/program_state.h"
#include "script/script_state.h"

namespace pimbley {

namespace {

// Scripts run depth first: a statement may send a message that runs another
// script before it returns. Content whose scripts keep answering each other
// would recurse without end; past this depth a run is refused and reported,
// which no sensible script ever comes near.
constexpr int kMaxScriptNesting = 64;
int g_scriptNesting = 0;

class NestingGuard {
  public:
    NestingGuard() { ++g_scriptNesting; }
    ~NestingGuard() { --g_scriptNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// Replaces the first occurrence of `macro` when it is there; reports whether
// it was.
bool ReplaceMacro(std::string& word, const char* macro, const std::string& value) {
    if (!ContainsIgnoreCase(word, macro)) return false;
    word = SF_replace(word, macro, value);
    return true;
}

// Runs every script of the table named `name` with "action" set to `action`,
// against the kind object. The matching scripts are held while they run, so a
// statement that releases this object cannot pull a running tree away.
void RunScriptsNamed(CoreGameObject& object, const std::string& name, const std::string& action) {
    std::vector<std::shared_ptr<ScriptState>> scripts;
    for (const std::shared_ptr<ScriptState>& script : object.ScriptStates()) {
        if (script && EqualsIgnoreCase(script->Name(), name)) scripts.push_back(script);
    }
    if (scripts.empty()) return;
    if (g_scriptNesting >= kMaxScriptNesting) {
        ReportContentError(object.CurrentDirectory() + " (object " + object.ObjectName() + ")", 0,
                           "scripts that do not keep triggering each other (script '" + name +
                               "' was started " + std::to_string(kMaxScriptNesting) +
                               " levels deep and was not run)");
        return;
    }
    NestingGuard guard;
    GameObject* target = object.Self();
    for (const std::shared_ptr<ScriptState>& script : scripts) {
        // A statement of an earlier script may have released the object.
        if (object.IsReleased() || Program().shutdownRequested) break;
        ScriptVariables variables = MakeActionVariables(action);
        script->Execute(variables, target);
    }
}

}  // namespace

void CoreGameObject::RunStateScript(const std::string& action) {
    if (!m_ptrCurrObjState) return;
    const std::string name = m_ptrCurrObjState->ScriptState;
    if (EqualsIgnoreCase(name, "nothing")) return;
    RunScriptsNamed(*this, name, action);
}

void CoreGameObject::RunNamedScript(const std::string& name) {
    if (EqualsIgnoreCase(name, "nothing")) return;
    RunScriptsNamed(*this, name, "nothing");
}

void CoreGameObject::Interpret(const std::string& statement, bool /*verifyMode*/,
                               bool /*isValid*/) {
    // Nothing of a script runs after the end of the game, not even the rest of
    // the block that asked for it.
    if (Program().shutdownRequested) return;
    const std::vector<std::string> words = SplitTokens(statement, " ");
    if (words.empty()) return;
    const std::string& command = words[0];

    // A "showtype" message written as an action line: the whole statement is
    // the message, handled by this object itself.
    if (ContainsIgnoreCase(command, "showtype")) {
        CoreGameObject::HandleMessage(statement, nullptr, false, false);
        return;
    }
    // The four commands all act on their argument; without one there is
    // nothing to do.
    if (words.size() < 2) return;

    // Macros in the argument, each replacing its first occurrence.
    std::string argument = words[1];
    if (!ReplaceMacro(argument, "<rootobjectname>", RootObjectName()) &&
        !ReplaceMacro(argument, "<objectname>", m_strObjectName) &&
        ContainsIgnoreCase(argument, "<parentobjectname>")) {
        // A parent that is the game logic layer has no name to give; the
        // macro then stays as written.
        GameObject* parent = m_ptrParent != nullptr ? m_ptrParent->AsGameObject() : nullptr;
        if (parent != nullptr) ReplaceMacro(argument, "<parentobjectname>", parent->ObjectName());
    }
    ReplaceMacro(argument, "<curractionstate>", m_strCurrAction);
    ReplaceMacro(argument, "<objecttype>", m_strObjectType);
    ReplaceMacro(argument, "<currentregion>", m_strCurrentRegion);
    if (!ReplaceMacro(argument, "<currentstate>", CurrentState())) {
        if (ContainsIgnoreCase(argument, "<currentrootstate>")) {
            ReplaceMacro(argument, "<currentrootstate>", BaseStateName());
        }
    }
    if (ContainsIgnoreCase(argument, "<incrementstate>")) {
        ReplaceMacro(argument, "<incrementstate>", IncrementStateName(CurrentState()));
    }

    GameObject* self = Self();
    if (EqualsIgnoreCase(command, "mtp")) {
        self->NotifyParent(argument, false, false);
    } else if (EqualsIgnoreCase(command, "change")) {
        self->ProcessState(argument);
    } else if (EqualsIgnoreCase(command, "runsound")) {
        // A puzzle piece's state sound is not played from a script.
        if (!ContainsIgnoreCase(argument, "<puzzlestate>")) PlayStateSound(argument);
    } else if (EqualsIgnoreCase(command, "runstate")) {
        RunState(argument);
    }
    // Any other command word is ignored.
}

}  // namespace pimbley
