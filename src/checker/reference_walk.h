#pragma once
// The walk behind ResolveContentReferences, shared by the files that each
// check one side of a tree: reference_walk.cpp reads the tree and follows
// messages, state_script_checks.cpp checks states and scripts,
// screen_checks.cpp what a screen shows, subgame_file_checks.cpp the files of
// the sub-games. Every file is read through content/'s readers, which report
// what cannot be read (cut short, a number that is no number) themselves.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "checker/content_references.h"
#include "content/object_records.h"

namespace pimbley::checker {

using Lines = std::vector<std::string>;

inline bool Is(const std::string& text, const char* word) {
    return EqualsIgnoreCase(text, word);
}
inline bool Has(const std::string& text, const char* needle) {
    return ContainsIgnoreCase(text, needle);
}
inline std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// A set of names compared ignoring case.
class NameSet {
  public:
    void Add(const std::string& name) { names_.insert(FoldedCopy(name)); }
    bool Has(const std::string& name) const { return names_.count(FoldedCopy(name)) != 0; }

  private:
    std::set<std::string> names_;
};

// One line of a script as the parser sees it, with where it was written (an
// included file keeps its own file and line).
struct ScriptLine {
    std::string text;
    std::string file;
    std::int32_t line = 0;
};

struct ScriptRecord {
    std::string name;
    std::vector<ScriptLine> lines;
};

struct ChildRecord {
    std::string objectFile;  // content path, or empty for a global object
    std::string globalName;  // the global object's name, or empty
    std::string line;        // the whole trimmed line (its settings)
    std::int32_t lineNumber = 0;
};

// A frame as the frame file gives it, with where it was written.
struct FrameInfo {
    FrameRecord record;
    std::string file;
};

// An object as its files describe it.
struct ObjectInfo {
    std::string objectFile;
    std::string kind;
    std::string name;
    std::string directory;
    std::string dataFile;
    std::string settings;  // the object file's own settings line
    std::string stateFile;
    std::vector<StateRecord> states;
    bool hasAnimationFile = false;
    bool noPicture = false;
    std::string animationFile;
    std::string picture;  // content path of the bitmap, when it has one
    std::vector<FrameInfo> frames;
    NameSet animations;
    // The frames each animation state shows first, for the hot spots a click meets.
    std::map<std::string, std::vector<std::string>> firstFrames;  // by folded state name
    std::int16_t width = 0;  // object file lines 5 and 6: where the object can be hit
    std::int16_t height = 0;
    NameSet sounds;
    std::vector<std::shared_ptr<ScriptRecord>> scripts;
    std::string childrenFile;
    std::vector<ChildRecord> children;
    // Set up somewhere without a "state" word: it starts in "default".
    bool startsInDefault = false;

    const StateRecord* FindState(const std::string& state) const {
        for (const StateRecord& s : states)
            if (EqualsIgnoreCase(s.name, state)) return &s;
        return nullptr;
    }
    bool HasScript(const std::string& script) const {
        for (const auto& s : scripts)
            if (s && EqualsIgnoreCase(s->name, script)) return true;
        return false;
    }
    const FrameInfo* FindFrame(const std::string& frame) const {
        for (const FrameInfo& f : frames)
            if (EqualsIgnoreCase(f.record.name, frame)) return &f;
        return nullptr;
    }
};

// An object where it stands in a tree: the same object file can stand under
// several parents, and a message's way depends on the parent.
struct Instance {
    const ObjectInfo* info = nullptr;
    Instance* parent = nullptr;
    std::vector<std::unique_ptr<Instance>> children;
    std::string settings;  // the settings line that placed it
    std::string placedIn;  // the file and line of that settings line
    std::int32_t placedLine = 0;
};

// Where a script line sends its message from, for the report.
struct Origin {
    const ScriptLine* line = nullptr;
    std::string message;
};

// The settings words that name states: the initial state and the run state.
void SettingsStates(const std::string& settings, std::string& state, std::string& runState);

class Walker {
  public:
    explicit Walker(const KindFileChecks& kindChecks);
    ReferenceReport Run();

    // ---- reporting ----
    void Problem(const std::string& file, std::int32_t line, const std::string& expected);
    void Unchecked(const std::string& file, std::int32_t line, const std::string& what);

    // ---- files ----
    bool Read(const std::string& contentPath, Lines& lines);
    bool Exists(const std::string& contentPath) const;
    const std::string& AppPath() const { return app_; }
    // Remembers that `file` line `line` names `contentPath`, so that a
    // message about a missing file can say who asked for it.
    void Refer(const std::string& contentPath, const std::string& file, std::int32_t line);

    // An object file read as the factory reads it, once per file.
    ObjectInfo* LoadObjectFile(const std::string& path);

  private:
    friend class WalkerAccess;
    static std::optional<std::string> ObjectPath(const ObjectInfo& object, const std::string& text);

    // reference_walk.cpp
    void LoadGlobals();
    ObjectInfo* FindGlobal(const std::string& name) const;
    void LoadScreens();
    void BuildChildren(Instance& instance, std::vector<const ObjectInfo*>& stack);
    void LoadDataFile(ObjectInfo& object, const std::string& path);
    void LoadStateFile(ObjectInfo& object, const std::string& path);
    void LoadAnimationFile(ObjectInfo& object, const std::string& path);
    void LoadSoundFile(ObjectInfo& object, const std::string& path);
    void LoadScriptList(ObjectInfo& object, const std::string& path);
    using PathExpander = std::function<std::optional<std::string>(const std::string&)>;
    void ReadScript(const std::string& path, const PathExpander& expand, ScriptRecord& script);
    void LoadChildrenFile(ObjectInfo& object, const std::string& path);
    static bool LooksLikeScreenChange(const std::string& message);
    void Report(const Origin& origin, const std::string& expected);
    static const Instance* ScreenOf(const Instance* instance);
    bool IsScreen(const Instance* instance) const;
    const Instance* GlobalInstance(const std::string& name) const;
    void Message(const Instance* receiver, const Instance* sender, const std::string& message,
                 const Origin& origin, int depth);
    void ReachScreen(const std::string& name, const Origin& origin, const char* how);
    const Instance* Screen(const std::string& name) const;
    void GameLevel(const Instance* screen, const std::string& message, const Origin& origin,
                   int depth);
    void CheckReachability();

    // state_script_checks.cpp
    void FindMissingStateLine(ObjectInfo& object);
    void CheckObject(const ObjectInfo& object);
    void CheckSettingsState(const ObjectInfo& object, const std::string& state,
                            const std::string& file, std::int32_t line);
    void CheckScriptStructure(const ScriptRecord& script);
    void CheckScripts(const Instance& instance);
    std::optional<std::vector<std::string>> Expand(const Instance& self,
                                                   const std::vector<std::string>& current,
                                                   const std::string& word, const ScriptLine& line);
    void Statement(const Instance& self, const ScriptLine& line, std::vector<std::string>& current);

    // screen_checks.cpp
    void CheckFrames(const ObjectInfo& object);
    void CheckHotSpots(const Instance& screen);

    // subgame_file_checks.cpp
    void RunKindChecks(const Instance& instance);
    void CheckObjectData(const std::string& dataFile, const std::string& kind,
                         const std::string& name);

    static constexpr const char* kScreenList = "\\Info\\screens.txt";
    static constexpr const char* kFigure = "\\Info\\rolemodel\\patientobj.txt";

    std::string app_;
    ReferenceReport report_;
    std::set<std::string> seen_;
    const KindFileChecks& kindChecks_;
    std::set<std::string> kindChecked_;
    std::map<std::string, std::unique_ptr<ObjectInfo>> objects_;
    std::map<std::string, ObjectInfo*> globals_;
    std::map<std::string, std::shared_ptr<ScriptRecord>> globalScripts_;
    std::map<std::string, std::shared_ptr<ScriptRecord>> objectScripts_;
    std::vector<std::unique_ptr<Instance>> screenInstances_;
    std::vector<std::unique_ptr<Instance>> globalInstances_;
    std::vector<std::unique_ptr<Instance>> otherInstances_;
    std::map<std::string, const Instance*> screens_;
    std::vector<std::pair<std::string, std::int32_t>> screenLines_;
    NameSet reached_;
    bool unresolvedScreenChange_ = false;
};

}  // namespace pimbley::checker
