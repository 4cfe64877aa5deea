/*
 * Loads a content tree the way the game reads it and reports every reference that does not
 * resolve. The Walker first reads the global script and object lists, the screen list and the
 * launcher's figure into ObjectInfo records cached by folded path. It then builds Instance trees
 * showing where each object stands. Next it checks each object's states, sounds, animations,
 * children and script structure. Finally it traces every script statement's messages through
 * parents, screens and the game level, which records the screens reached before the reachability
 * check. Findings are de-duplicated into one ReferenceReport, and checks registered per object
 * kind run on each object.
 */
#include "app/content_references.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "content/content_number.h"
#include "content/path_macros.h"
#include "content/program_state.h"
#include "content/string_functions.h"
#include "content/text_file.h"

namespace pimbley {

namespace {

using Lines = std::vector<std::string>;

// A function-local static is built on first use, so registrations work whenever
// RegisterKindFileCheck is called, whatever the static initialization order. Keys are folded kind
// names.
std::map<std::string, KindFileCheck>& KindChecks() {
    static std::map<std::string, KindFileCheck> checks;
    return checks;
}

// Is is an exact match ignoring case, and Has is a substring match ignoring case. The checks below
// choose between them on purpose: Has("hideobjs", "hideobj") is true, but Is would be false.
bool Is(const std::string& text, const char* word) {
    return EqualsIgnoreCase(text, word);
}

bool Has(const std::string& text, const char* needle) {
    return ContainsIgnoreCase(text, needle);
}

// Wraps a name in single quotes for use inside report messages.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// A set of names compared ignoring case.
class NameSet {
  public:
    // Only the folded form is stored, so after Add("Door") the call Has("DOOR") is true. The
    // original spelling is not kept.
    void Add(const std::string& name) { names_.insert(FoldedCopy(name)); }
    bool Has(const std::string& name) const { return names_.count(FoldedCopy(name)) != 0; }

  private:
    std::set<std::string> names_;
};

// One line of a script as the parser sees it, with where it was written (an
// included file keeps its own file and line).
struct ScriptLine {
    // The raw line text. Statements are split on spaces later, when they are checked.
    std::string text;
    std::string file;
    // Line numbers are 1-based, counted within `file`.
    std::int32_t line = 0;
};

// A script shared by several objects is held once through shared_ptr. Global scripts are keyed by
// name, object scripts by file, name and object.
struct ScriptRecord {
    std::string name;
    std::vector<ScriptLine> lines;
};

struct StateRecord {
    std::string name;
    std::string sound;
    std::string animation;
    std::string script;
    // The sound, animation and script sit on the three lines after the name line, so CheckObject
    // reports them at line+1, line+2 and line+3.
    std::int32_t line = 0;  // the name line
};

struct ChildRecord {
    std::string objectFile;  // content path, or empty for a global object
    std::string globalName;  // the global object's name, or empty
    // The trimmed line carries the child's own settings words, such as state_x, which decide that
    // placement's start state.
    std::string line;        // the whole trimmed line (its settings)
    std::int32_t lineNumber = 0;
};

// An object as its files describe it.
struct ObjectInfo {
    std::string objectFile;
    std::string kind;
    std::string name;
    // The folder of the object's data file, not of the object file. Later path macros in the data,
    // state and children files are expanded against it.
    std::string directory;
    std::string settings;  // the object file's own settings line
    // Stays empty when the object has no state file. A state file whose first line is "nothing" is
    // still recorded here, with no states.
    std::string stateFile;
    std::vector<StateRecord> states;
    bool hasAnimationFile = false;
    // Set when the animation file's picture expands to "nothing". Animation names are then never
    // checked.
    bool noPicture = false;
    NameSet animations;
    NameSet sounds;
    // May point to the same records as other objects' scripts, because scripts are shared.
    std::vector<std::shared_ptr<ScriptRecord>> scripts;
    std::string childrenFile;
    std::vector<ChildRecord> children;
    // Set up somewhere without a "state" word: it starts in "default".
    bool startsInDefault = false;

    // The first match ignoring case wins. LoadStateFile already drops later duplicate names.
    const StateRecord* FindState(const std::string& state) const {
        for (const StateRecord& s : states)
            if (EqualsIgnoreCase(s.name, state)) return &s;
        return nullptr;
    }
    // Null entries are skipped. A match is by name only, ignoring case.
    bool HasScript(const std::string& script) const {
        for (const auto& s : scripts)
            if (s && EqualsIgnoreCase(s->name, script)) return true;
        return false;
    }
};

// An object where it stands in a tree: the same object file can stand under
// several parents, and a message's way depends on the parent.
struct Instance {
    // Points into the Walker's objects_ map, which owns the ObjectInfo. It never changes after the
    // Instance is built.
    const ObjectInfo* info = nullptr;
    // A raw pointer to the owning Instance, or null at the top of a tree (a screen, a global or
    // the figure). Messages climb these links.
    Instance* parent = nullptr;
    // The children own their sub-instances, so each Instance is freed with its tree's top.
    std::vector<std::unique_ptr<Instance>> children;
};

// Where a script line sends its message from, for the report.
struct Origin {
    // Points into a ScriptRecord's lines. Scripts are fully read before any message is traced, so
    // the pointer stays valid.
    const ScriptLine* line = nullptr;
    std::string message;
};

// The settings words that name states: the initial state and the run state.
void SettingsStates(const std::string& settings, std::string& state, std::string& runState) {
    // Example: "x state_open runstate_run" gives state "open" and runState "run". A later word
    // overwrites an earlier one. Only the piece after the first "_" counts, so "state_a_b" gives
    // "a". Absent words leave the outputs untouched, so callers pass empty strings.
    for (const std::string& word : SplitTokens(settings, " ")) {
        const std::vector<std::string> pieces = SplitTokens(word, "_");
        if (pieces.size() < 2) continue;
        if (Is(pieces[0], "state")) state = pieces[1];
        if (Is(pieces[0], "runstate")) runState = pieces[1];
    }
}

// The state a patient's progress moves to, as the game's increment rule.
std::string IncrementedState(const std::string& state) {
    // Example: "better3" loses "better", "3" parses to 3, and the result is "better4". "default"
    // gives "better1". A state without "better", an unparsable rest, or INT32_MAX (so that +1
    // cannot overflow) is returned unchanged.
    if (Is(state, "default")) return "better1";
    if (!Has(state, "better")) return state;
    const std::optional<std::int32_t> step =
        ParseContentNumber(SF_remove(state, "better"), RoundMode::HalfEven, NumberRange::Int32);
    if (!step || *step == INT32_MAX) return state;
    return "better" + std::to_string(*step + 1);
}

// A '<' followed later by a '>' counts as a macro left unexpanded: "a<b>" is true, "a>b<" is
// false. Any such value makes the statement unchecked.
bool HasUnknownMacro(const std::string& text) {
    const std::size_t open = text.find('<');
    return open != std::string::npos && text.find('>', open) != std::string::npos;
}

class Walker {
  public:
    // Every content path starts with "\\" and is appended to this program folder before the file
    // is opened.
    Walker() : app_(Program().settings.AppPath) {}

    // The order matters. Globals load before screens because children may name globals.
    // CheckObject sets startsInDefault on children before the default-state loop reads it.
    // Messages fill reached_ before CheckReachability runs.
    ReferenceReport Run() {
        LoadGlobals();
        LoadScreens();
        // The figure beside the launcher, when the tree has one.
        if (FileExists(app_ + kFigure)) {
            // A null result means the figure file could not be read or its data path did not
            // expand; then the figure is skipped without its own problem.
            if (ObjectInfo* figure = LoadObjectFile(kFigure)) {
                auto instance = std::make_unique<Instance>();
                instance->info = figure;
                std::vector<const ObjectInfo*> stack;
                BuildChildren(*instance, stack);
                std::string state;
                std::string runState;
                SettingsStates(figure->settings, state, runState);
                // A figure without a state_ word starts in "default", so it must have such a state
                // if it has any states.
                if (state.empty()) figure->startsInDefault = true;
                otherInstances_.push_back(std::move(instance));
            }
        }
        // Screens and global objects are set up by their own settings line.
        for (auto& entry : objects_) {
            if (!entry.second) continue;
            const Instance* screen = Screen(entry.second->name);
            // Only the very object registered as a screen, or as the global of that name, counts.
            // An object that merely shares a screen's name is set up by its parent's children line
            // instead.
            const bool listed = (screen != nullptr && screen->info == entry.second.get()) ||
                                FindGlobal(entry.second->name) == entry.second.get();
            std::string state;
            std::string runState;
            SettingsStates(entry.second->settings, state, runState);
            if (listed && state.empty()) entry.second->startsInDefault = true;
        }
        // Each object is checked once, however many parents it stands under. Message routing,
        // which depends on parents, is left to CheckScripts.
        for (auto& entry : objects_)
            if (entry.second) CheckObject(*entry.second);
        for (auto& entry : objects_) {
            const ObjectInfo* object = entry.second.get();
            if (object == nullptr || !object->startsInDefault || object->states.empty() ||
                object->FindState("default") != nullptr) {
                continue;
            }
            Problem(object->stateFile, 1,
                    "a state named 'default', which object " + Quoted(object->name) +
                        " starts in (without it the object shows and does nothing)");
        }
        // Scripts are traced per instance, not per object, because where an mtp message goes
        // depends on the parent chain.
        for (const std::unique_ptr<Instance>& screen : screenInstances_) CheckScripts(*screen);
        for (const std::unique_ptr<Instance>& global : globalInstances_) CheckScripts(*global);
        for (const std::unique_ptr<Instance>& other : otherInstances_) CheckScripts(*other);
        CheckReachability();
        // Moving report_ out leaves the Walker spent. ResolveContentReferences makes a new one for
        // each run.
        return std::move(report_);
    }

  private:
    // ---- reporting ----

    void Problem(const std::string& file, std::int32_t line, const std::string& expected) {
        // The key joins file, line and text, so an object standing under several parents reports
        // the same problem once. The "?" prefix in Unchecked keeps its keys apart from these.
        if (!seen_.insert(file + "\n" + std::to_string(line) + "\n" + expected).second) return;
        report_.problems.push_back({file, line, expected});
    }
    void Unchecked(const std::string& file, std::int32_t line, const std::string& what) {
        if (!seen_.insert("?" + file + "\n" + std::to_string(line) + "\n" + what).second) return;
        report_.unchecked.push_back({file, line, what});
    }

    // ---- files ----

    bool Read(const std::string& contentPath, Lines& lines) {
        lines.clear();
        // An empty path or "nothing" means no file. The result is false with `lines` left empty,
        // and callers treat that as nothing to load.
        if (contentPath.empty() || Is(contentPath, "nothing")) return false;
        // A missing file is the file layer's own report, made while loading.
        if (!FileExists(app_ + contentPath)) return false;
        std::unique_ptr<TextStream> file =
            OpenTextFile(app_ + contentPath, TextStream::kRead, false);
        if (!file) return false;
        while (!file->AtEndOfStream()) lines.push_back(file->ReadLine());
        file->Close();
        return true;
    }

    // Returns nullopt when the macros of `text` cannot be expanded for this object. Callers then
    // skip that entry silently.
    static std::optional<std::string> ObjectPath(const ObjectInfo& object,
                                                 const std::string& text) {
        return TryExpandObjectPath(object.directory, object.name, object.kind, text);
    }

    // ---- global reference files ----

    void LoadGlobals() {
        Lines lines;
        const std::string scriptList = "\\Info\\globalscriptstates.txt";
        if (Read(scriptList, lines)) {
            // Records are three lines: name, path, and an unused third line. The condition needs
            // the path line, so a trailing name alone is dropped. A blank name line skips its
            // whole record, not just one line.
            for (std::size_t i = 0; i + 1 < lines.size(); i += 3) {
                if (IsBlankLine(lines[i])) continue;
                const std::string& path = lines[i + 1];
                std::optional<std::string> expanded =
                    TryExpandDirectoryMacros(ObjectDirectory(path), path);
                if (!expanded) continue;
                auto script = std::make_shared<ScriptRecord>();
                script->name = lines[i];
                ReadScript(
                    *expanded,
                    [](const std::string& p) {
                        return TryExpandDirectoryMacros(ObjectDirectory(p), p);
                    },
                    *script);
                // emplace keeps the first script of a folded name. A later duplicate is still read
                // and structure-checked but is never used.
                globalScripts_.emplace(FoldedCopy(lines[i]), script);
                CheckScriptStructure(*script);
            }
        }
        for (const char* list :
             {"\\Info\\globalgameobjects.txt", "\\Info\\globalHotspotobjects.txt"}) {
            if (!Read(list, lines)) continue;
            for (const std::string& line : lines) {
                if (IsBlankLine(line)) continue;
                // One object path per line. A file that fails to load is left to the file layer to
                // report.
                ObjectInfo* object = LoadObjectFile(TrimSpaces(line));
                if (object == nullptr) continue;
                // The first global of a folded name wins, because emplace does not replace an
                // existing entry.
                globals_.emplace(FoldedCopy(object->name), object);
            }
        }
        // Instances are built only after both lists are loaded, so a global's children may name
        // any other global. The map is iterated in folded-name order.
        for (const auto& entry : globals_) {
            auto instance = std::make_unique<Instance>();
            instance->info = entry.second;
            std::vector<const ObjectInfo*> stack;
            BuildChildren(*instance, stack);
            globalInstances_.push_back(std::move(instance));
        }
    }

    ObjectInfo* FindGlobal(const std::string& name) const {
        auto found = globals_.find(FoldedCopy(name));
        return found == globals_.end() ? nullptr : found->second;
    }

    // ---- the screen list ----

    void LoadScreens() {
        Lines lines;
        // Without a screen list no screen instances exist, so CheckReachability has nothing to
        // report.
        if (!Read(kScreenList, lines)) return;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (IsBlankLine(lines[i])) continue;
            ObjectInfo* screen = LoadObjectFile(TrimSpaces(lines[i]));
            if (screen == nullptr) continue;
            if (screens_.count(FoldedCopy(screen->name)) != 0) continue;  // the keeper reports it
            auto instance = std::make_unique<Instance>();
            instance->info = screen;
            std::vector<const ObjectInfo*> stack;
            BuildChildren(*instance, stack);
            screens_.emplace(FoldedCopy(screen->name), instance.get());
            // The line number is kept so that an unreachable screen is reported at its own line of
            // the screen list.
            screenLines_.emplace_back(screen->name, static_cast<std::int32_t>(i + 1));
            screenInstances_.push_back(std::move(instance));
        }
    }

    // The stack holds the objects on the path from the top, so an object that contains itself
    // still gets an Instance, but one with no children. Instances more than 32 levels below the
    // top also get no children.
    void BuildChildren(Instance& instance, std::vector<const ObjectInfo*>& stack) {
        // An object that contains itself is the factory's report; stop there.
        for (const ObjectInfo* above : stack)
            if (above == instance.info) return;
        if (stack.size() > 32) return;
        stack.push_back(instance.info);
        for (const ChildRecord& child : instance.info->children) {
            const ObjectInfo* info = nullptr;
            if (!child.globalName.empty()) {
                // Global children share the one ObjectInfo of the global list. They are not loaded
                // from a path.
                info = FindGlobal(child.globalName);
            } else {
                info = LoadObjectFile(child.objectFile);
            }
            // Unresolvable children are skipped here. CheckObject reports an unknown global name,
            // and the file layer reports a missing file.
            if (info == nullptr) continue;
            auto made = std::make_unique<Instance>();
            made->info = info;
            made->parent = &instance;
            BuildChildren(*made, stack);
            instance.children.push_back(std::move(made));
        }
        stack.pop_back();
    }

    // ---- one object's files ----

    ObjectInfo* LoadObjectFile(const std::string& path) {
        // The cache is keyed by folded path, so paths differing only in case load once. A failed
        // load leaves a null entry, so a bad path is read once and every later lookup returns
        // nullptr.
        const std::string key = FoldedCopy(path);
        auto known = objects_.find(key);
        if (known != objects_.end()) return known->second.get();
        objects_[key] = nullptr;  // in progress: a file that names itself stops here
        Lines lines;
        if (!Read(path, lines) || lines.size() < 9) return nullptr;
        auto object = std::make_unique<ObjectInfo>();
        object->objectFile = path;
        object->kind = lines[0];
        object->name = lines[1];
        object->settings = lines[8];
        const std::string folder = ObjectDirectory(path);
        std::optional<std::string> dataFile = TryExpandDirectoryMacros(folder, lines[6]);
        std::optional<std::string> childrenFile = TryExpandDirectoryMacros(folder, lines[7]);
        // A children path that fails to expand only loses the children. A data path that fails
        // loses the whole object.
        if (!dataFile) return nullptr;
        object->directory = ObjectDirectory(*dataFile);
        LoadDataFile(*object, *dataFile);
        if (childrenFile && !Is(*childrenFile, "nothing")) LoadChildrenFile(*object, *childrenFile);
        ObjectInfo* made = object.get();
        objects_[key] = std::move(object);
        return made;
    }

    void LoadDataFile(ObjectInfo& object, const std::string& path) {
        Lines lines;
        if (!Read(path, lines)) return;
        // Reads entry i of the data file as an expanded path. A missing line, "nothing" as
        // written, or "nothing" after expansion all mean the object has no such file.
        auto file = [&](std::size_t i) -> std::optional<std::string> {
            if (i >= lines.size() || Is(lines[i], "nothing")) return std::nullopt;
            std::optional<std::string> expanded = ObjectPath(object, lines[i]);
            if (!expanded || Is(*expanded, "nothing")) return std::nullopt;
            return expanded;
        };
        if (auto states = file(0)) LoadStateFile(object, *states);
        if (auto animations = file(1)) LoadAnimationFile(object, *animations);
        if (auto sounds = file(2)) LoadSoundFile(object, *sounds);
        if (auto scripts = file(3)) LoadScriptList(object, *scripts);
    }

    // Record by record as the game reads it: a blank line where a name belongs
    // is passed over (the game reports it), a name on the last line is none.
    void LoadStateFile(ObjectInfo& object, const std::string& path) {
        Lines lines;
        if (!Read(path, lines) || lines.empty()) return;
        object.stateFile = path;
        if (Is(lines[0], "nothing")) return;
        std::size_t at = 0;
        while (at < lines.size()) {
            if (IsBlankLine(lines[at])) {
                ++at;
                continue;
            }
            // Each record has six lines and only the first four are used. A tail shorter than six
            // lines ends the file.
            if (lines.size() - at < 6) break;
            StateRecord state;
            state.name = lines[at];
            state.sound = lines[at + 1];
            state.animation = lines[at + 2];
            state.script = lines[at + 3];
            state.line = static_cast<std::int32_t>(at + 1);
            at += 6;
            // A record with a blank sound, animation or script line is dropped, so it never counts
            // as a state of the object.
            if (IsBlankLine(state.sound) || IsBlankLine(state.animation) ||
                IsBlankLine(state.script))
                continue;
            // The first state of a name ignoring case is kept, and later ones are ignored.
            if (object.FindState(state.name) == nullptr) object.states.push_back(std::move(state));
        }
    }

    void LoadAnimationFile(ObjectInfo& object, const std::string& path) {
        Lines lines;
        if (!Read(path, lines) || lines.empty()) return;
        // With an animation file present, the animation names of states become checkable unless
        // the picture is "nothing".
        object.hasAnimationFile = true;
        const std::optional<std::string> picture = ObjectPath(object, lines[0]);
        if (picture && Is(*picture, "nothing")) {
            object.noPicture = true;
            return;
        }
        std::size_t at = 2;
        while (at < lines.size()) {
            if (IsBlankLine(lines[at])) {
                ++at;
                continue;
            }
            object.animations.Add(lines[at]);
            at += 4;
            while (at < lines.size() && !Is(lines[at], "statedone")) ++at;
            ++at;
        }
    }

    void LoadSoundFile(ObjectInfo& object, const std::string& path) {
        Lines lines;
        if (!Read(path, lines)) return;
        std::size_t at = 0;
        // Four-line records: name, file, and two lines not read here. A tail shorter than four
        // lines is dropped.
        while (at + 4 <= lines.size()) {
            if (IsBlankLine(lines[at])) {
                ++at;
                continue;
            }
            const std::string& name = lines[at];
            const std::string& file = lines[at + 1];
            // A "globalsound_lamp" entry is recorded as "lamp", the name states and scripts use
            // for it.
            if (Has(name, "globalsound_")) {
                object.sounds.Add(SF_remove(name, "globalsound_"));
            } else {
                object.sounds.Add(name);
            }
            (void)file;
            at += 4;
        }
    }

    void LoadScriptList(ObjectInfo& object, const std::string& path) {
        Lines lines;
        if (!Read(path, lines)) return;
        // Replaces only <objectname> before the path expansion. It is also given to ReadScript, so
        // subscript paths expand the same way.
        const auto expand = [&object](const std::string& written) {
            std::string text = written;
            if (Has(text, "<object")) text = SF_replace(text, "<objectname>", object.name);
            return ObjectPath(object, text);
        };
        // Three-line records: script name, file, and an unused third line. A trailing name without
        // a file line is dropped.
        for (std::size_t i = 0; i + 1 < lines.size(); i += 3) {
            std::string name = lines[i];
            if (IsBlankLine(name)) continue;
            // Script names may carry the object's own name or kind, so one list can serve many
            // objects.
            if (Has(name, "<object")) {
                name = SF_replace(name, "<objectname>", object.name);
                name = SF_replace(name, "<objecttype>", object.kind);
            }
            if (Has(name, "globalscript_")) {
                const std::string key = SF_remove(name, "globalscript_");
                auto found = globalScripts_.find(FoldedCopy(key));
                // A name missing from the global list is the loader's report.
                if (found != globalScripts_.end()) object.scripts.push_back(found->second);
                continue;
            }
            std::optional<std::string> file = expand(lines[i + 1]);
            if (!file) continue;
            // The key carries the object's name because the file and its subscript paths are
            // expanded with it. Objects of the same name share one record and one structure check.
            const std::string key =
                FoldedCopy(*file) + "\n" + FoldedCopy(name) + "\n" + object.name;
            auto known = objectScripts_.find(key);
            if (known == objectScripts_.end()) {
                auto script = std::make_shared<ScriptRecord>();
                script->name = name;
                ReadScript(*file, expand, *script);
                CheckScriptStructure(*script);
                known = objectScripts_.emplace(key, std::move(script)).first;
            }
            object.scripts.push_back(known->second);
        }
    }

    template <typename Expand>
    void ReadScript(const std::string& path, const Expand& expand, ScriptRecord& script) {
        Lines lines;
        if (!Read(path, lines)) return;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::int32_t number = static_cast<std::int32_t>(i + 1);
            if (!Has(lines[i], "subscript")) {
                script.lines.push_back({lines[i], path, number});
                continue;
            }
            const std::vector<std::string> words = SplitTokens(lines[i], " ");
            if (words.size() < 2) continue;
            std::optional<std::string> included = expand(words[1]);
            Lines sub;
            if (!included || !Read(*included, sub)) continue;
            for (std::size_t j = 0; j < sub.size(); ++j)
                script.lines.push_back({sub[j], *included, static_cast<std::int32_t>(j + 1)});
        }
    }

    void LoadChildrenFile(ObjectInfo& object, const std::string& path) {
        Lines lines;
        if (!Read(path, lines)) return;
        object.childrenFile = path;
        // Line numbers count blank lines too, so they match the file as the author sees it.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string line = TrimSpaces(lines[i]);
            if (line.empty()) continue;
            ChildRecord child;
            child.line = line;
            child.lineNumber = static_cast<std::int32_t>(i + 1);
            const std::string first = SF_splitLeft(line, " ");
            // Example: "GlobalObject_doctor state_a" takes its first word, splits it on "_", and
            // gets the global name "doctor". A line without "GlobalObject" names a content path in
            // its first word instead.
            if (Has(line, "GlobalObject")) {
                const std::vector<std::string> pieces = SplitTokens(first, "_");
                if (pieces.size() < 2) continue;  // the loader's report
                child.globalName = pieces[1];
            } else {
                std::optional<std::string> file = ObjectPath(object, first);
                if (!file) continue;
                child.objectFile = *file;
            }
            object.children.push_back(std::move(child));
        }
    }

    // ---- checks of one object ----

    void CheckObject(const ObjectInfo& object) {
        for (const StateRecord& state : object.states) {
            const std::string& file = object.stateFile;
            // "nothing" and "unchanged" are always allowed. Sound names are compared with
            // "globalsound_" already removed.
            if (!Is(state.sound, "nothing") && !Is(state.sound, "unchanged") &&
                !object.sounds.Has(state.sound)) {
                Problem(file, state.line + 1, "a sound named " + Quoted(state.sound));
            }
            // Animations are checked only when the object has an animation file with a picture.
            // "terminate" is accepted as well.
            if (object.hasAnimationFile && !object.noPicture && !Is(state.animation, "nothing") &&
                !Is(state.animation, "unchanged") && !Is(state.animation, "terminate") &&
                !object.animations.Has(state.animation)) {
                Problem(file, state.line + 2,
                        "an animation state named " + Quoted(state.animation));
            }
            // Only the name is checked. HasScript matches the script list ignoring case.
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
            // For a path child, a null result means the file layer has already reported the file,
            // so only unknown global names are reported here.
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
            // A name can repeat through different files or globals. Only the second and later
            // children of that name are reported.
            if (names.Has(info->name)) {
                Problem(object.childrenFile, child.lineNumber,
                        "a child name not used before among the children of " +
                            Quoted(object.name) + ", not " + Quoted(info->name) +
                            " again (only the first is found by name)");
            }
            names.Add(info->name);
            std::string childState;
            std::string childRun;
            SettingsStates(child.line, childState, childRun);
            // The object is shared, so one placement without a state word is enough to require a
            // "default" state.
            if (childState.empty()) info->startsInDefault = true;
            // A child's state words are checked against the child's own states and reported at the
            // parent's children line.
            CheckSettingsState(*info, childState, object.childrenFile, child.lineNumber);
            CheckSettingsState(*info, childRun, object.childrenFile, child.lineNumber);
        }

        auto kind = KindChecks().find(FoldedCopy(object.kind));
        // A registered kind whose check is empty is skipped.
        if (kind != KindChecks().end() && kind->second) {
            KindFileContext context;
            context.objectFile = object.objectFile;
            context.currentDirectory = object.directory;
            context.name = object.name;
            context.kind = object.kind;
            // Both callbacks capture this. They are valid only while the Walker lives, and their
            // reports pass through Problem, so duplicates are dropped.
            context.readFile = [this](const std::string& path, Lines& lines) {
                return Read(path, lines);
            };
            context.report = [this](const std::string& file, std::int32_t line,
                                    const std::string& expected) { Problem(file, line, expected); };
            kind->second(context);
        }
    }

    void CheckSettingsState(const ObjectInfo& object, const std::string& state,
                            const std::string& file, std::int32_t line) {
        // An object without states is never reported, since nothing is known about which states it
        // accepts.
        if (state.empty() || object.states.empty() || object.FindState(state) != nullptr) return;
        Problem(file, line, "a state of object " + Quoted(object.name) + ", not " + Quoted(state));
    }

    // Script structure: "begin" … "end" around the script, "if" … "endif"
    // around each conditional; the parser would silently make something else
    // of a slip.
    void CheckScriptStructure(const ScriptRecord& script) {
        struct Open {
            char kind;  // 'b' begin, 'i' if
            const ScriptLine* line;
        };
        // A stack of unclosed blocks, innermost last. Each entry keeps its opening line so the
        // report can point back to it.
        std::vector<Open> open;
        bool closed = false;
        for (const ScriptLine& line : script.lines) {
            const std::vector<std::string> words = SplitTokens(line.text, " ");
            if (words.empty()) continue;
            const std::string& first = words[0];
            const auto stray = [&](const std::string& what) {
                Problem(line.file, line.line, what + ", not a stray " + Quoted(first));
            };
            // After the block opened by the outermost "begin" is closed, every later non-blank
            // line is reported as stray.
            if (closed) {
                stray("nothing after the script's closing 'end'");
                continue;
            }
            if (Is(first, "begin")) {
                open.push_back({'b', &line});
            } else if (first == "if") {
                // The "if" is pushed anyway, so its own "endif" still matches after the report.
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
        // Every block still open at the end is reported at its opening line, innermost last.
        for (const Open& still : open) {
            Problem(still.line->file, still.line->line,
                    std::string(still.kind == 'b' ? "'end'" : "'endif'") + " to close this " +
                        (still.kind == 'b' ? "'begin'" : "'if'") + ", but the script ends");
        }
    }

    // ---- scripts and the messages they send ----

    void CheckScripts(const Instance& instance) {
        for (const auto& script : instance.info->scripts) {
            if (!script) continue;
            // The current state while the script runs: one of the states whose
            // script it is, until a "change" in the same branch moves it on.
            std::vector<std::string> entry;
            // The states whose script this is. If there are none, `current` starts empty and
            // statements naming the current state become unchecked.
            for (const StateRecord& state : instance.info->states)
                if (EqualsIgnoreCase(state.script, script->name)) entry.push_back(state.name);
            std::vector<std::string> current = entry;
            for (const ScriptLine& line : script->lines) {
                const std::string first = SF_splitLeft(TrimSpaces(line.text), " ");
                if (Is(first, "if") || Is(first, "elseif") || Is(first, "else") ||
                    Is(first, "endif") || Is(first, "begin") || Is(first, "end")) {
                    // Every branch word resets the current state to the entry states, so a
                    // "change" affects only later statements of its own branch.
                    current = entry;
                    continue;
                }
                Statement(instance, line, current);
            }
        }
        // Children are traced under this instance, so their parent chain matches their placement.
        for (const std::unique_ptr<Instance>& child : instance.children) CheckScripts(*child);
    }

    // The values word 2 of a statement can take once its macros are expanded
    // as the interpreter does, one for each possible current state when it
    // names the current state; nullopt when a value is only known while playing.
    std::optional<std::vector<std::string>> Expand(const Instance& self,
                                                   const std::vector<std::string>& current,
                                                   const std::string& word) const {
        const ObjectInfo& object = *self.info;
        std::string text = word;
        // Only the first of these three macros found is replaced. A <parentobjectname> without a
        // parent stays in the text and makes the result nullopt.
        if (Has(text, "<rootobjectname>")) {
            text = SF_replace(text, "<rootobjectname>", RootNameOf(object.name));
        } else if (Has(text, "<objectname>")) {
            text = SF_replace(text, "<objectname>", object.name);
        } else if (Has(text, "<parentobjectname>") && self.parent != nullptr) {
            text = SF_replace(text, "<parentobjectname>", self.parent->info->name);
        }
        text = SF_replace(text, "<objecttype>", object.kind);
        // These macros depend on play, so a word containing them cannot be checked.
        if (Has(text, "<curractionstate>") || Has(text, "<currentregion>")) return std::nullopt;
        std::vector<std::string> values;
        const bool named = Has(text, "<currentstate>") || Has(text, "<currentrootstate>");
        const bool increment = Has(text, "<incrementstate>");
        if (named || increment) {
            // Example: current {"open", "better2"} and "x_<incrementstate>" give "x_open" and
            // "x_better3". With "-highlight" or "highlight" removed, "open-highlight" stands for
            // <currentrootstate> as "open".
            for (const std::string& state : current) {
                std::string value = text;
                if (Has(value, "<currentstate>")) {
                    value = SF_replace(value, "<currentstate>", state);
                } else if (Has(value, "<currentrootstate>")) {
                    value = SF_replace(value, "<currentrootstate>",
                                       SF_remove(SF_remove(state, "-highlight"), "highlight"));
                }
                value = SF_replace(value, "<incrementstate>", IncrementedState(state));
                values.push_back(value);
            }
            // Naming the current state with no known state gives no value to check.
            if (values.empty()) return std::nullopt;
        } else {
            values.push_back(text);
        }
        for (const std::string& value : values)
            if (HasUnknownMacro(value)) return std::nullopt;
        return values;
    }

    void Statement(const Instance& self, const ScriptLine& line,
                   std::vector<std::string>& current) {
        const std::vector<std::string> words = SplitTokens(line.text, " ");
        // A statement needs a command and a word 2. Single-word lines are ignored.
        if (words.size() < 2) return;
        const std::string& command = words[0];
        const bool mtp = Is(command, "mtp");
        const bool change = Is(command, "change");
        const bool state = change || Is(command, "runstate");
        const bool sound = Is(command, "runsound") && !Has(words[1], "<puzzlestate>");
        // Only mtp, change, runstate and runsound statements name something checkable. A runsound
        // of <puzzlestate> is left alone.
        if (!mtp && !state && !sound) return;
        const std::optional<std::vector<std::string>> values = Expand(self, current, words[1]);
        if (!values) {
            // An unresolved mtp that may change screen makes unreached screens only unchecked,
            // since it could reach any of them.
            if (mtp && LooksLikeScreenChange(words[1])) unresolvedScreenChange_ = true;
            Unchecked(line.file, line.line,
                      Quoted(TrimSpaces(line.text)) + " names what is only known while playing");
            // After a change to an unknown state, nothing is known about the current state for the
            // rest of the branch.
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
                // Each value starts at the parent with this instance as sender. With no parent it
                // goes straight to the game level.
                Message(self.parent, &self, value, {&line, value}, 0);
            } else if (state) {
                // "nothing" is accepted. Any other value must be a state of this object.
                if (!Is(value, "nothing") && self.info->FindState(value) == nullptr)
                    Problem(
                        line.file, line.line,
                        "a state of object " + Quoted(self.info->name) + ", not " + Quoted(value));
            } else if (!Is(value, "nothing") && !Is(value, "unchanged") &&
                       !self.info->sounds.Has(value)) {
                Problem(line.file, line.line,
                        "a sound of object " + Quoted(self.info->name) + ", not " + Quoted(value));
            }
        }
    }

    static bool LooksLikeScreenChange(const std::string& message) {
        // Only the word before the first "_" matters, so "cs_garden" and "subgame_puzzle" both
        // count.
        const std::string first = SF_splitLeft(message, "_");
        return Is(first, "cs") || Is(first, "subgame");
    }

    void Report(const Origin& origin, const std::string& expected) {
        // The problem is reported at the script line that sent the message, with the message text
        // added.
        Problem(origin.line->file, origin.line->line,
                expected + " (message " + Quoted(origin.message) + ")");
    }

    static const Instance* ScreenOf(const Instance* instance) {
        while (instance != nullptr && instance->parent != nullptr) instance = instance->parent;
        return instance;
    }

    bool IsScreen(const Instance* instance) const {
        if (instance == nullptr || instance->parent != nullptr) return false;
        auto found = screens_.find(FoldedCopy(instance->info->name));
        // The instance itself must be the one registered, so a global or figure sharing a screen's
        // name is not taken for a screen.
        return found != screens_.end() && found->second == instance;
    }

    const Instance* GlobalInstance(const std::string& name) const {
        // Linear search ignoring case. The first global instance of the name wins.
        for (const std::unique_ptr<Instance>& global : globalInstances_)
            if (EqualsIgnoreCase(global->info->name, name)) return global.get();
        return nullptr;
    }

    // A message arriving at `receiver` (null: the game level) from `sender`,
    // as the object's default handling routes it.
    void Message(const Instance* receiver, const Instance* sender, const std::string& message,
                 const Origin& origin, int depth) {
        // Depth is capped so that messages bouncing between screens and objects cannot loop
        // forever. Past 16 hops a message is dropped unchecked.
        if (depth > 16) return;
        if (receiver == nullptr) {
            // Up from the top of a tree: the game level. A global object on its
            // own has no screen to stand for the current one.
            const Instance* top = ScreenOf(sender);
            // The game level knows the current screen only when the message came up a screen's
            // tree.
            GameLevel(IsScreen(top) ? top : nullptr, message, origin, depth);
            return;
        }
        // Example: "toobj_lamp_runscript_glow" at a screen splits into first "toobj", second
        // "lamp" and rest "runscript_glow". The rest goes to each child named lamp.
        const std::vector<std::string> words = SplitTokens(message, "_");
        if (words.empty()) return;
        const std::string& first = words[0];
        const std::string second = words.size() > 1 ? words[1] : std::string();
        const ObjectInfo& object = *receiver->info;
        const auto up = [&] { Message(receiver->parent, receiver, message, origin, depth + 1); };
        // The tests run in this order, and several match substrings of the first word, so
        // reordering them changes routing. For example, the late Has(first, "cs") only sees words
        // no earlier test took.
        if (Has(first, "showobj")) return;
        if (Has(first, "runscript")) {
            if (!Is(second, "nothing") && !object.HasScript(second))
                Report(origin,
                       "a script of object " + Quoted(object.name) + " named " + Quoted(second));
            return;
        }
        if (Is(first, "useraction")) return;
        // These messages go up to the parent with this receiver as sender, as the default handling
        // does.
        if (Has(first, "hidetype") || Has(first, "turnofftype") || Has(first, "turnontype") ||
            Has(first, "hideobj")) {
            up();
            return;
        }
        if (Is(first, "addglobalobj")) {
            if (FindGlobal(second) == nullptr)
                Report(origin, "a global object named " + Quoted(second));
            return;
        }
        if (Has(first, "showtype")) return;
        const std::string rest = words.size() > 2 ? JoinTokens(words, 2, "_") : std::string();
        if (Has(first, "totype")) {
            if (rest.empty()) return;
            // Every child of that kind receives the rest, and no match is not reported. A message
            // with nothing after the kind reaches nobody.
            for (const std::unique_ptr<Instance>& child : receiver->children)
                if (EqualsIgnoreCase(child->info->kind, second))
                    Message(child.get(), receiver, rest, origin, depth + 1);
            return;
        }
        if (Has(first, "toobj")) {
            bool found = false;
            for (const std::unique_ptr<Instance>& child : receiver->children) {
                // Every child of that name receives the rest, not just the first.
                if (!EqualsIgnoreCase(child->info->name, second)) continue;
                found = true;
                if (!rest.empty()) Message(child.get(), receiver, rest, origin, depth + 1);
            }
            if (found) return;
            // Global objects join screens while playing (the doctor, tools
            // put in the bag); they answer for themselves.
            if (const Instance* global = GlobalInstance(second)) {
                if (!rest.empty()) Message(global, receiver, rest, origin, depth + 1);
                return;
            }
            Report(origin, "an object named " + Quoted(second) + " among the children of " +
                               Quoted(object.name));
            return;
        }
        if (Is(first, "toscreen")) {
            up();
            return;
        }
        if (Is(first, "runstate") || Is(first, "processstate") || Is(first, "changestate")) {
            // Checked only when the receiver has states. Without states, nothing is known about
            // which names it accepts.
            if (!second.empty() && !object.states.empty() && object.FindState(second) == nullptr)
                Report(origin,
                       "a state of object " + Quoted(object.name) + ", not " + Quoted(second));
            return;
        }
        if (Has(first, "cs")) {
            up();
            return;
        }
        if (Has(first, "specialeffect") || Has(first, "removeobj") || Is(first, "incrementstate") ||
            Is(first, "rundoctorstate") || Is(first, "getcoords")) {
            return;
        }
        // Any other message climbs to the parent, and from the top it reaches the game level.
        up();
    }

    void ReachScreen(const std::string& name, const Origin& origin, const char* how) {
        // A name not in the screen list is reported, and the screen is not recorded as reached.
        if (screens_.count(FoldedCopy(name)) == 0) {
            Report(origin, std::string("a screen of \\Info\\screens.txt for ") + how + ", not " +
                               Quoted(name));
            return;
        }
        // Names are stored folded, so CheckReachability matches screen names ignoring case.
        reached_.Add(name);
    }

    const Instance* Screen(const std::string& name) const {
        auto found = screens_.find(FoldedCopy(name));
        return found == screens_.end() ? nullptr : found->second;
    }

    // What the game level does with a message that reached it. `screen` is
    // the screen it came from (the current screen), or null when unknown.
    void GameLevel(const Instance* screen, const std::string& message, const Origin& origin,
                   int depth) {
        const std::vector<std::string> words = SplitTokens(message, "_");
        if (words.empty()) return;
        const std::string& first = words[0];
        const std::string second = words.size() > 1 ? words[1] : std::string();
        const std::string rest = words.size() > 2 ? JoinTokens(words, 2, "_") : std::string();
        if (Is(first, "cursor")) {
            // Example: "cursor_hand" requires a global object named "cursorhand".
            if (!second.empty() && FindGlobal("cursor" + second) == nullptr)
                Report(origin,
                       "a global object named " + Quoted("cursor" + second) + " for the cursor");
            return;
        }
        if (Is(first, "tool")) {
            if (second.empty() || Is(second, "yes") || Is(second, "alreadyhavetool") ||
                Is(second, "toomany"))
                return;
            // Taken: the object of that name on the current screen runs its
            // script "toolwon".
            if (screen != nullptr)
                Message(screen, nullptr, "toobj_" + second + "_runscript_toolwon", origin,
                        depth + 1);
            return;
        }
        if (Is(first, "toscreen")) {
            const Instance* target = nullptr;
            // "currentscreen" means the screen the message came from. With no known screen, the
            // rest is dropped.
            if (Is(second, "currentscreen")) {
                target = screen;
            } else if (!second.empty()) {
                target = Screen(second);
                if (target == nullptr) {
                    Report(origin,
                           "a screen of \\Info\\screens.txt to deliver to, not " + Quoted(second));
                    return;
                }
            }
            if (target != nullptr && !rest.empty())
                Message(target, nullptr, rest, origin, depth + 1);
            return;
        }
        // These are matched anywhere in the message, ignoring case, and are checked before
        // "subgame" so that a "subgamedone" message reaches no screen.
        if (Has(message, "subtoydone") || Has(message, "subtoystart") ||
            Has(message, "subgamedone"))
            return;
        if (Is(first, "subgame")) {
            // "won" and "lost" are results, not screen names.
            if (!second.empty() && !Is(second, "won") && !Is(second, "lost"))
                ReachScreen(second, origin, "the sub-game");
            return;
        }
        if (Has(message, "resetalltools") || Has(message, "resettools") ||
            Has(message, "screenprevious"))
            return;
        if (Is(first, "cs")) {
            // An empty name is reported as well, since no screen has it.
            ReachScreen(second, origin, "the screen change");
            return;
        }
        if (Is(first, "toobj")) {
            // A toobj message reaching the game level is handed whole to the current screen, which
            // looks the object up among its own children.
            if (screen != nullptr) Message(screen, nullptr, message, origin, depth + 1);
            return;
        }
        if (Has(message, "valuescreen")) {
            // A value screen makes the three reminder screens reachable.
            for (const char* reminder : {"reminderscreen1", "reminderscreen2", "reminderscreen3"})
                ReachScreen(reminder, origin, "the value screen");
        }
    }

    void CheckReachability() {
        // These screens count as reached without any script changing to them.
        for (const char* fixed : {"introscreen", "tools", "cursors"}) reached_.Add(fixed);
        // Screens are visited in list order, and each is reported at its own line of the screen
        // list.
        for (const auto& [name, line] : screenLines_) {
            if (reached_.Has(name)) continue;
            const std::string what = "a screen that some script changes to (\"cs_" + name +
                                     "\"), but none does: " + Quoted(name) + " cannot be reached";
            // Any unresolved screen change downgrades every unreached screen to unchecked, because
            // that change might lead to it.
            if (unresolvedScreenChange_) {
                Unchecked(kScreenList, line, what);
            } else {
                Problem(kScreenList, line, what);
            }
        }
    }

    static constexpr const char* kScreenList = "\\Info\\screens.txt";
    static constexpr const char* kFigure = "\\Info\\rolemodel\\patientobj.txt";

    std::string app_;
    ReferenceReport report_;
    // Keys of every reported problem and unchecked use, kept so that each is reported once.
    std::set<std::string> seen_;
    // Keyed by folded content path. A null value marks a path that failed to load.
    std::map<std::string, std::unique_ptr<ObjectInfo>> objects_;
    // Folded name to an object owned by objects_. The first of a name wins.
    std::map<std::string, ObjectInfo*> globals_;
    std::map<std::string, std::shared_ptr<ScriptRecord>> globalScripts_;
    std::map<std::string, std::shared_ptr<ScriptRecord>> objectScripts_;
    std::vector<std::unique_ptr<Instance>> screenInstances_;
    std::vector<std::unique_ptr<Instance>> globalInstances_;
    std::vector<std::unique_ptr<Instance>> otherInstances_;
    // Folded screen name to its top instance, which is owned by screenInstances_.
    std::map<std::string, const Instance*> screens_;
    // Screen names as written with their 1-based line in the screen list, in list order.
    std::vector<std::pair<std::string, std::int32_t>> screenLines_;
    NameSet reached_;
    // Set by any mtp statement whose value is only known while playing and looks like a screen
    // change.
    bool unresolvedScreenChange_ = false;
};

}  // namespace

void RegisterKindFileCheck(const std::string& kind, KindFileCheck check) {
    // A later registration for the same kind, ignoring case, replaces the earlier one.
    KindChecks()[FoldedCopy(kind)] = std::move(check);
}

ReferenceReport ResolveContentReferences() {
    // A fresh Walker per call, so no cache or finding carries over between runs.
    return Walker().Run();
}

}  // namespace pimbley
