/*
 * Checks each object's state records, the states its settings and children lines name, the
 * begin/if nesting of its scripts, and the states, sounds and messages its script statements name.
 * FindMissingStateLine can rebuild object.states with a "nothing" line put in, so checks that read
 * the states see the mended records only when they run after it. CheckScripts walks an instance
 * and its children and follows, line by line, which states each script may be running in.
 * Statement passes that set to Expand, which turns the statement's second word into one value per
 * possible state, or into nullopt when a value is only known while playing.
 */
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

// True when some '<' has a '>' anywhere after it: "a<b>c" is true, "a>b<" is false. Expand uses it
// to give up on a value that still holds a macro it did not replace.
bool HasUnknownMacro(const std::string& text) {
    const std::size_t open = text.find('<');
    return open != std::string::npos && text.find('>', open) != std::string::npos;
}

// What a state's sound, animation or script line names, and whether the
// object has it. Field 1 is the sound, 2 the animation, 3 the script.
bool FieldFits(const ObjectInfo& object, int field, const std::string& value) {
    // Takes the same values as CheckObject does for each field, so a record that fits here draws
    // no report there. `field` is the line's offset from the state's name line: the sound is one
    // line below the name, the animation two, the script three.
    switch (field) {
        case 1:
            return Is(value, "nothing") || Is(value, "unchanged") || object.sounds.Has(value);
        case 2:
            return !object.hasAnimationFile || object.noPicture || Is(value, "nothing") ||
                   Is(value, "unchanged") || Is(value, "terminate") || object.animations.Has(value);
        default:
            return Is(value, "nothing") || object.HasScript(value);
    }
}

// Starts each message the same way CheckObject does, so a gap report reads like the report it
// stands in for.
const char* FieldWhat(int field) {
    switch (field) {
        case 1:
            return "a sound named ";
        case 2:
            return "an animation state named ";
        default:
            return "a script named ";
    }
}

}  // namespace

// ---- checks of one object ----

// A line left out of a state file shifts every record after it: each later
// name is read from a sound line, each sound from an animation line, and
// every one of them is reported. When the records from the faulty one on fit
// one line further on, the gap is reported once, at the first line that does
// not fit, and the states are read as if the line were there, so that
// nothing that follows from the gap is reported again.
void Walker::FindMissingStateLine(ObjectInfo& object) {
    Lines lines;
    if (object.stateFile.empty() || !Read(object.stateFile, lines) || lines.empty() ||
        Is(lines[0], "nothing")) {
        return;
    }
    // Trailing blank lines are left out, so a blank tail is never taken for a record the file ends
    // inside.
    std::size_t end = lines.size();
    while (end > 0 && IsBlankLine(lines[end - 1])) --end;
    const auto next = [&](std::size_t at) {
        while (at < end && IsBlankLine(lines[at])) ++at;
        return at;
    };
    // 0 when the record at `at` fits, the first field that does not, or -1
    // when the file ends inside it.
    const auto misfit = [&](std::size_t at) {
        // This tests against lines.size(), not `end`, so a record is only cut short when the file
        // itself runs out.
        if (at + 6 > lines.size()) return -1;
        for (int field = 1; field <= 3; ++field)
            if (!FieldFits(object, field, lines[at + static_cast<std::size_t>(field)]))
                return field;
        return 0;
    };
    // Steps through records of six lines each, skipping blank lines between them, until one does
    // not fit.
    std::size_t at = next(0);
    int bad = 0;
    while (at < end && (bad = misfit(at)) == 0) at = next(at + 6);
    // Nothing is reported when every record fits, or when the first misfit runs past the end of
    // the file (bad is -1).
    if (at >= end || bad <= 0) return;
    std::size_t fitting = 0;
    // The next record is looked for at at + 5, one line earlier than usual, as if a line were
    // missing. Each record from there on must fit, or no gap is assumed. At least one such record
    // must exist, or nothing confirms the shift.
    for (std::size_t s = next(at + 5); s < end; s = next(s + 6)) {
        if (misfit(s) != 0) return;
        ++fitting;
    }
    if (fitting == 0) return;

    const std::size_t gap = at + static_cast<std::size_t>(bad);
    report_.missingLines.push_back(
        {object.stateFile, static_cast<std::int32_t>(gap + 1),
         FieldWhat(bad) + Quoted(lines[gap]) + " for state " + Quoted(lines[at]) +
             "; a line appears to be missing at or above this one (the lines after it fit one "
             "line further on)"});
    // "nothing" fits every field, so the mended record passes. `end` is moved up to match the
    // longer list.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(gap), "nothing");
    ++end;
    object.states.clear();
    // A name already taken keeps its first record, so the later one is skipped.
    for (std::size_t s = next(0); s + 6 <= lines.size(); s = next(s + 6)) {
        if (object.FindState(lines[s]) != nullptr) continue;
        // Lines after the gap keep their own numbers.
        const auto number = static_cast<std::int32_t>(s < gap ? s + 1 : s);
        object.states.push_back({lines[s], lines[s + 1], lines[s + 2], lines[s + 3], number});
    }
}

void Walker::CheckObject(const ObjectInfo& object) {
    for (const StateRecord& state : object.states) {
        const std::string& file = object.stateFile;
        if (!Is(state.sound, "nothing") && !Is(state.sound, "unchanged") &&
            !object.sounds.Has(state.sound)) {
            // state.line is the line of the state's name, and the sound, animation and script
            // follow it in that order.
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
        // A child names either a global object or an object file. Only a global name that cannot
        // be found is reported here.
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
        // A repeated name is reported, but the child is still checked and its states are still
        // tested below.
        if (names.Has(info->name)) {
            Problem(object.childrenFile, child.lineNumber,
                    "a child name not used before among the children of " + Quoted(object.name) +
                        ", not " + Quoted(info->name) + " again (only the first is found by name)");
        }
        names.Add(info->name);
        std::string childState;
        std::string childRun;
        SettingsStates(child.line, childState, childRun);
        // A children line that names no state marks the child's info, which is shared by every
        // place that loads it.
        if (childState.empty()) info->startsInDefault = true;
        CheckSettingsState(*info, childState, object.childrenFile, child.lineNumber);
        CheckSettingsState(*info, childRun, object.childrenFile, child.lineNumber);
    }
}

void Walker::CheckSettingsState(const ObjectInfo& object, const std::string& state,
                                const std::string& file, std::int32_t line) {
    // An empty name, an object without states, and a state that is found all pass without a
    // report.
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
    // A stack of the open 'begin' and 'if' lines, with the innermost last, so each message can
    // point back to the line it opened.
    std::vector<Open> open;
    bool closed = false;
    for (const ScriptLine& line : script.lines) {
        const std::vector<std::string> words = SplitTokens(line.text, " ");
        if (words.empty()) continue;
        const std::string& first = words[0];
        const auto stray = [&](const std::string& what) {
            Problem(line.file, line.line, what + ", not a stray " + Quoted(first));
        };
        // Once the outermost 'end' has closed the stack, every later line that is not blank is
        // reported.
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
    // Each block still open at the end is reported at the line that opened it, innermost last.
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
        // A script that no state names has no starting states, so its current-state macros cannot
        // be expanded.
        for (const StateRecord& state : instance.info->states)
            if (EqualsIgnoreCase(state.script, script->name)) entry.push_back(state.name);
        std::vector<std::string> current = entry;
        for (const ScriptLine& line : script->lines) {
            const std::string first = SF_splitLeft(TrimSpaces(line.text), " ");
            if (Is(first, "if") || Is(first, "elseif") || Is(first, "else") || Is(first, "endif") ||
                Is(first, "begin") || Is(first, "end")) {
                // Each branch and block line puts back the starting states, so a "change" only
                // counts for the lines that follow it in the same branch.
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
    // Only the first of these three macros found is replaced. A <parentobjectname> with no parent
    // is left in place, and HasUnknownMacro then makes the result nullopt.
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
    // Gives one value per possible current state. When no state is known, the result is nullopt.
    if (named || increment) {
        for (const std::string& state : current) {
            std::string value = text;
            if (Has(value, "<currentstate>")) {
                value = SF_replace(value, "<currentstate>", state);
            } else if (Has(value, "<currentrootstate>")) {
                // Example: the state "open-highlight" becomes "open".
                value = SF_replace(value, "<currentrootstate>",
                                   SF_remove(SF_remove(state, "-highlight"), "highlight"));
            }
            if (increment) {
                const std::optional<std::string> next = NextProgressState(state);
                // A state that cannot be incremented is reported, and the state itself is used in
                // its place, so the rest of the statement is still checked.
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
    // Only "mtp", "change", "runstate" and "runsound" are checked. A "runsound" whose word holds
    // <puzzlestate> is skipped.
    if (!mtp && !state && !sound) return;
    const std::optional<std::vector<std::string>> values = Expand(self, current, words[1], line);
    if (!values) {
        if (mtp && LooksLikeScreenChange(words[1])) unresolvedScreenChange_ = true;
        Unchecked(line.file, line.line,
                  Quoted(TrimSpaces(line.text)) + " names what is only known while playing");
        // After a "change" to a state that cannot be known, no current state is known until the
        // next branch line.
        if (change) current.clear();
        return;
    }
    if (change) {
        // A state that does not exist leaves the object where it was.
        std::vector<std::string> next;
        // Values come one per current state when the counts match, so a missing state falls back
        // to the state at the same place. Example: current {a, b} and values {a2, x} with no state
        // x give {a2, b}.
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
            // Each value is handed to Message, addressed to the parent with this instance as the
            // sender, together with the line it came from.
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
