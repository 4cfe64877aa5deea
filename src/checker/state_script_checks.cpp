#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "checker/reference_walk.h"
#include "content/path_macros.h"
#include "content/string_functions.h"
#include "engine/progress_state.h"

namespace pimbley::checker {

namespace {

bool HasUnknownMacro(const std::string& text) {
    const std::size_t open = text.find('<');
    return open != std::string::npos && text.find('>', open) != std::string::npos;
}

}  // namespace

// ---- checks of one object ----

void Walker::CheckObject(const ObjectInfo& object) {
    for (const StateRecord& state : object.states) {
        const std::string& file = object.stateFile;
        if (!Is(state.sound, "nothing") && !Is(state.sound, "unchanged") &&
            !object.sounds.Has(state.sound)) {
            Problem(file, state.line + 1, "a sound named " + Quoted(state.sound));
        }
        if (object.hasAnimationFile && !object.noPicture && !Is(state.animation, "nothing") &&
            !Is(state.animation, "unchanged") && !Is(state.animation, "terminate") &&
            !object.animations.Has(state.animation)) {
            Problem(file, state.line + 2, "an animation state named " + Quoted(state.animation));
        }
        if (!Is(state.script, "nothing") && !object.HasScript(state.script)) {
            Problem(file, state.line + 3, "a script named " + Quoted(state.script));
        }
    }
    std::string state;
    std::string runState;
    SettingsStates(object.settings, state, runState);
    CheckSettingsState(object, state, object.objectFile, 9);
    CheckSettingsState(object, runState, object.objectFile, 9);

    NameSet names;
    for (const ChildRecord& child : object.children) {
        ObjectInfo* info = child.globalName.empty() ? LoadObjectFile(child.objectFile)
                                                    : FindGlobal(child.globalName);
        if (info == nullptr) {
            if (!child.globalName.empty()) {
                Problem(object.childrenFile, child.lineNumber,
                        "a global object of \\Info\\globalgameobjects.txt or "
                        "\\Info\\globalHotspotobjects.txt, not " +
                            Quoted(child.globalName));
            }
            continue;
        }
        if (names.Has(info->name)) {
            Problem(object.childrenFile, child.lineNumber,
                    "a child name not used before among the children of " + Quoted(object.name) +
                        ", not " + Quoted(info->name) + " again (only the first is found by name)");
        }
        names.Add(info->name);
        std::string childState;
        std::string childRun;
        SettingsStates(child.line, childState, childRun);
        if (childState.empty()) info->startsInDefault = true;
        CheckSettingsState(*info, childState, object.childrenFile, child.lineNumber);
        CheckSettingsState(*info, childRun, object.childrenFile, child.lineNumber);
    }
}

void Walker::CheckSettingsState(const ObjectInfo& object, const std::string& state,
                                const std::string& file, std::int32_t line) {
    if (state.empty() || object.states.empty() || object.FindState(state) != nullptr) return;
    Problem(file, line, "a state of object " + Quoted(object.name) + ", not " + Quoted(state));
}

// Script structure: "begin" … "end" around the script, "if" … "endif"
// around each conditional; the parser would silently make something else
// of a slip.
void Walker::CheckScriptStructure(const ScriptRecord& script) {
    struct Open {
        char kind;  // 'b' begin, 'i' if
        const ScriptLine* line;
    };
    std::vector<Open> open;
    bool closed = false;
    for (const ScriptLine& line : script.lines) {
        const std::vector<std::string> words = SplitTokens(line.text, " ");
        if (words.empty()) continue;
        const std::string& first = words[0];
        const auto stray = [&](const std::string& what) {
            Problem(line.file, line.line, what + ", not a stray " + Quoted(first));
        };
        if (closed) {
            stray("nothing after the script's closing 'end'");
            continue;
        }
        if (Is(first, "begin")) {
            open.push_back({'b', &line});
        } else if (first == "if") {
            if (open.empty()) stray("'begin' before any statement");
            open.push_back({'i', &line});
        } else if (Is(first, "elseif") || Is(first, "else")) {
            if (open.empty() || open.back().kind != 'i') stray("an 'if' before this branch");
        } else if (Is(first, "endif")) {
            if (open.empty() || open.back().kind != 'i') {
                stray("an 'if' before this 'endif'");
            } else {
                open.pop_back();
            }
        } else if (Is(first, "end")) {
            if (open.empty()) {
                stray("a statement inside 'begin' … 'end'");
            } else if (open.back().kind == 'i') {
                Problem(line.file, line.line,
                        "'endif' to close the 'if' of line " +
                            std::to_string(open.back().line->line) + " before this 'end'");
                open.pop_back();
                if (!open.empty()) open.pop_back();
            } else {
                open.pop_back();
            }
            if (open.empty()) closed = true;
        } else {
            if (open.empty()) {
                stray("a statement inside 'begin' … 'end'");
            } else if (open.back().kind == 'b' && Has(line.text, "end")) {
                Problem(line.file, line.line,
                        "a statement without the letters 'end', which close the block here");
            } else if (open.back().kind == 'i' &&
                       (Has(line.text, "else") || Has(line.text, "endif"))) {
                Problem(line.file, line.line,
                        "a statement without the letters 'else', which end the branch here");
            }
        }
    }
    for (const Open& still : open) {
        Problem(still.line->file, still.line->line,
                std::string(still.kind == 'b' ? "'end'" : "'endif'") + " to close this " +
                    (still.kind == 'b' ? "'begin'" : "'if'") + ", but the script ends");
    }
}

// ---- scripts and the messages they send ----

void Walker::CheckScripts(const Instance& instance) {
    for (const auto& script : instance.info->scripts) {
        if (!script) continue;
        // The current state while the script runs: one of the states whose
        // script it is, until a "change" in the same branch moves it on.
        std::vector<std::string> entry;
        for (const StateRecord& state : instance.info->states)
            if (EqualsIgnoreCase(state.script, script->name)) entry.push_back(state.name);
        std::vector<std::string> current = entry;
        for (const ScriptLine& line : script->lines) {
            const std::string first = SF_splitLeft(TrimSpaces(line.text), " ");
            if (Is(first, "if") || Is(first, "elseif") || Is(first, "else") || Is(first, "endif") ||
                Is(first, "begin") || Is(first, "end")) {
                current = entry;
                continue;
            }
            Statement(instance, line, current);
        }
    }
    for (const std::unique_ptr<Instance>& child : instance.children) CheckScripts(*child);
}

// The values word 2 of a statement can take once its macros are expanded
// as the interpreter does, one for each possible current state when it
// names the current state; nullopt when a value is only known while playing.
std::optional<std::vector<std::string>> Walker::Expand(const Instance& self,
                                                       const std::vector<std::string>& current,
                                                       const std::string& word,
                                                       const ScriptLine& line) {
    const ObjectInfo& object = *self.info;
    std::string text = word;
    if (Has(text, "<rootobjectname>")) {
        text = SF_replace(text, "<rootobjectname>", RootNameOf(object.name));
    } else if (Has(text, "<objectname>")) {
        text = SF_replace(text, "<objectname>", object.name);
    } else if (Has(text, "<parentobjectname>") && self.parent != nullptr) {
        text = SF_replace(text, "<parentobjectname>", self.parent->info->name);
    }
    text = SF_replace(text, "<objecttype>", object.kind);
    if (Has(text, "<curractionstate>") || Has(text, "<currentregion>")) return std::nullopt;
    std::vector<std::string> values;
    const bool named = Has(text, "<currentstate>") || Has(text, "<currentrootstate>");
    const bool increment = Has(text, "<incrementstate>");
    if (named || increment) {
        for (const std::string& state : current) {
            std::string value = text;
            if (Has(value, "<currentstate>")) {
                value = SF_replace(value, "<currentstate>", state);
            } else if (Has(value, "<currentrootstate>")) {
                value = SF_replace(value, "<currentrootstate>",
                                   SF_remove(SF_remove(state, "-highlight"), "highlight"));
            }
            if (increment) {
                const std::optional<std::string> next = NextProgressState(state);
                if (!next) {
                    Problem(line.file, line.line,
                            "a progress state 'better' followed by a whole number for "
                            "<incrementstate>, not " +
                                Quoted(state));
                }
                value = SF_replace(value, "<incrementstate>", next.value_or(state));
            }
            values.push_back(value);
        }
        if (values.empty()) return std::nullopt;
    } else {
        values.push_back(text);
    }
    for (const std::string& value : values)
        if (HasUnknownMacro(value)) return std::nullopt;
    return values;
}

void Walker::Statement(const Instance& self, const ScriptLine& line,
                       std::vector<std::string>& current) {
    const std::vector<std::string> words = SplitTokens(line.text, " ");
    if (words.size() < 2) return;
    const std::string& command = words[0];
    const bool mtp = Is(command, "mtp");
    const bool change = Is(command, "change");
    const bool state = change || Is(command, "runstate");
    const bool sound = Is(command, "runsound") && !Has(words[1], "<puzzlestate>");
    if (!mtp && !state && !sound) return;
    const std::optional<std::vector<std::string>> values = Expand(self, current, words[1], line);
    if (!values) {
        if (mtp && LooksLikeScreenChange(words[1])) unresolvedScreenChange_ = true;
        Unchecked(line.file, line.line,
                  Quoted(TrimSpaces(line.text)) + " names what is only known while playing");
        if (change) current.clear();
        return;
    }
    if (change) {
        // A state that does not exist leaves the object where it was.
        std::vector<std::string> next;
        for (std::size_t i = 0; i < values->size(); ++i) {
            const std::string& value = (*values)[i];
            const bool exists = self.info->FindState(value) != nullptr;
            if (exists) {
                next.push_back(value);
            } else if (values->size() == current.size()) {
                next.push_back(current[i]);
            }
        }
        current = next;
    }
    for (const std::string& value : *values) {
        if (mtp) {
            Message(self.parent, &self, value, {&line, value}, 0);
        } else if (state) {
            if (!Is(value, "nothing") && self.info->FindState(value) == nullptr)
                Problem(line.file, line.line,
                        "a state of object " + Quoted(self.info->name) + ", not " + Quoted(value));
        } else if (!Is(value, "nothing") && !Is(value, "unchanged") &&
                   !self.info->sounds.Has(value)) {
            Problem(line.file, line.line,
                    "a sound of object " + Quoted(self.info->name) + ", not " + Quoted(value));
        }
    }
}

}  // namespace pimbley::checker
