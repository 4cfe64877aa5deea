/*
 * Walks a content tree's files to find names that lead nowhere. Run first loads the global script
 * list, the global objects and the screen list. It then loads each object file once, cached by
 * folded path, together with its data, state, animation, sound, script and children files, and
 * builds an Instance tree under each screen, each global object and the figure. Message and
 * GameLevel follow a message the way the game's default handling routes it, and report each name
 * that leads nowhere at the script line of its Origin. Problem, Unchecked and Refer fill report_,
 * which Run moves out at the end.
 */
#include "checker/reference_walk.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "content/object_file_records.h"
#include "content/object_records.h"
#include "content/path_macros.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "program/program_state.h"

namespace pimbley {
namespace checker {

// Reads the space-separated words of a settings line. For State or RunState words that carry a
// value, the last one wins. When no such word appears the outputs are left untouched, so callers
// pass them in empty.
void SettingsStates(const std::string& settings, std::string& state, std::string& runState) {
    for (const std::string& word : SplitTokens(settings, " ")) {
        const SettingWord parsed = ParseSettingWord(word);
        if (!parsed.value) continue;
        if (parsed.setting == Setting::State) state = *parsed.value;
        if (parsed.setting == Setting::RunState) runState = *parsed.value;
    }
}

// Every content path ("\Info\...") is read by appending it to the AppPath taken here.
Walker::Walker(const KindFileChecks& kindChecks)
    : app_(Program().settings.AppPath), kindChecks_(kindChecks) {}

ReferenceReport Walker::Run() {
    // Globals load before screens, because a screen's children may name a global object, and
    // BuildChildren finds one only through globals_.
    LoadGlobals();
    LoadScreens();
    // The figure beside the launcher, when the tree has one.
    if (FileExists(app_ + kFigure)) {
        if (ObjectInfo* figure = LoadObjectFile(kFigure)) {
            auto instance = std::make_unique<Instance>();
            instance->info = figure;
            std::vector<const ObjectInfo*> stack;
            BuildChildren(*instance, stack);
            std::string state;
            std::string runState;
            SettingsStates(figure->settings, state, runState);
            // A figure whose settings name no state starts in "default".
            if (state.empty()) figure->startsInDefault = true;
            otherInstances_.push_back(std::move(instance));
        }
    }
    // Screens and global objects are set up by their own settings line.
    for (auto& entry : objects_) {
        // A null entry is an object file that failed to load or never finished loading.
        if (!entry.second) continue;
        const Instance* screen = Screen(entry.second->name);
        // Only an object standing as a screen's own top object, or as the registered global of its
        // name, is set up by its settings line. Objects placed only as children are not marked
        // here.
        const bool listed = (screen != nullptr && screen->info == entry.second.get()) ||
                            FindGlobal(entry.second->name) == entry.second.get();
        std::string state;
        std::string runState;
        SettingsStates(entry.second->settings, state, runState);
        if (listed && state.empty()) entry.second->startsInDefault = true;
    }
    // CheckObject may load further object files (children found late); walk a
    // snapshot so the map can grow meanwhile.
    std::vector<ObjectInfo*> loaded;
    for (auto& entry : objects_)
        if (entry.second) loaded.push_back(entry.second.get());
    for (ObjectInfo* object : loaded) {
        CheckObject(*object);
        CheckFrames(*object);
    }
    for (auto& entry : objects_) {
        const ObjectInfo* object = entry.second.get();
        // Objects without any states are passed over, since there is no state list to find
        // "default" in.
        if (object == nullptr || !object->startsInDefault || object->states.empty() ||
            object->FindState("default") != nullptr) {
            continue;
        }
        Problem(object->stateFile, 1,
                "a state named 'default', which object " + Quoted(object->name) +
                    " starts in (without it the object shows and does nothing)");
    }
    // Script, hot-spot and kind checks run on instances only after every object file is loaded and
    // checked.
    for (const std::unique_ptr<Instance>& screen : screenInstances_) {
        CheckScripts(*screen);
        CheckHotSpots(*screen);
        RunKindChecks(*screen);
    }
    for (const std::unique_ptr<Instance>& global : globalInstances_) {
        CheckScripts(*global);
        RunKindChecks(*global);
    }
    for (const std::unique_ptr<Instance>& other : otherInstances_) {
        CheckScripts(*other);
        RunKindChecks(*other);
    }
    // CheckReachability reads reached_, which ReachScreen fills, so it runs after every other
    // check.
    CheckReachability();
    // Moving the report out leaves report_ empty, so a Walker gives its findings once.
    return std::move(report_);
}

// ---- reporting ----

void Walker::Problem(const std::string& file, std::int32_t line, const std::string& expected) {
    // The key joins file, line and text with newlines. The same fault reached along several routes
    // is kept once.
    if (!seen_.insert(file + "\n" + std::to_string(line) + "\n" + expected).second) return;
    report_.problems.push_back({file, line, expected});
}

void Walker::Unchecked(const std::string& file, std::int32_t line, const std::string& what) {
    // The "?" prefix keeps unchecked keys apart from problem keys, so one text may stand in both
    // lists.
    if (!seen_.insert("?" + file + "\n" + std::to_string(line) + "\n" + what).second) return;
    report_.unchecked.push_back({file, line, what});
}

void Walker::Refer(const std::string& contentPath, const std::string& file, std::int32_t line) {
    // Only the first naming of a path, compared ignoring case, is kept. Empty paths and "nothing"
    // name no file.
    if (contentPath.empty() || Is(contentPath, "nothing")) return;
    for (const FileReference& known : report_.references)
        if (EqualsIgnoreCase(known.path, contentPath)) return;
    report_.references.push_back({contentPath, file, line});
}

// ---- files ----

bool Walker::Exists(const std::string& contentPath) const {
    // "nothing" is the content's word for no file, so it never counts as existing.
    return !contentPath.empty() && !Is(contentPath, "nothing") && FileExists(app_ + contentPath);
}

bool Walker::Read(const std::string& contentPath, Lines& lines) {
    // The list is cleared even on failure, so a caller never sees the previous file's lines.
    lines.clear();
    // A missing file is the file layer's own report, made while loading.
    if (!Exists(contentPath)) return false;
    std::unique_ptr<TextStream> file = OpenTextFile(app_ + contentPath, TextStream::kRead, false);
    if (!file) return false;
    while (!file->AtEndOfStream()) lines.push_back(file->ReadLine());
    file->Close();
    return true;
}

std::optional<std::string> Walker::ObjectPath(const ObjectInfo& object, const std::string& text) {
    // Expands macros from the object's data-file folder, name and kind. The result is empty when
    // the text cannot be expanded.
    return TryExpandObjectPath(object.directory, object.name, object.kind, text);
}

// ---- global reference files ----

void Walker::LoadGlobals() {
    Lines lines;
    const std::string scriptList = "\\Info\\globalscriptstates.txt";
    if (Read(scriptList, lines)) {
        for (std::size_t i = 0; i + 1 < lines.size(); i += 3) {
            if (IsBlankLine(lines[i])) continue;
            const std::string& path = lines[i + 1];
            // A path that cannot be expanded is skipped without being read.
            std::optional<std::string> expanded =
                TryExpandDirectoryMacros(ObjectDirectory(path), path);
            if (!expanded) continue;
            Refer(*expanded, scriptList, static_cast<std::int32_t>(i + 2));
            auto script = std::make_shared<ScriptRecord>();
            script->name = lines[i];
            // Subscript paths in a global script are expanded from their own folder alone, since a
            // global script belongs to no object.
            ReadScript(
                *expanded,
                [](const std::string& p) {
                    return TryExpandDirectoryMacros(ObjectDirectory(p), p);
                },
                *script);
            // Keyed by folded name; emplace keeps the first script of a repeated name.
            globalScripts_.emplace(FoldedCopy(lines[i]), script);
            CheckScriptStructure(*script);
        }
    }
    for (const char* list : {"\\Info\\globalgameobjects.txt", "\\Info\\globalHotspotobjects.txt"}) {
        if (!Read(list, lines)) continue;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (IsBlankLine(lines[i])) continue;
            // Each non-blank line is one object file's path, on 1-based line i + 1.
            Refer(TrimSpaces(lines[i]), list, static_cast<std::int32_t>(i + 1));
            ObjectInfo* object = LoadObjectFile(TrimSpaces(lines[i]));
            if (object == nullptr) continue;
            // Keyed by the object's own name from its header, not by its path, and the first
            // object of a name stays.
            globals_.emplace(FoldedCopy(object->name), object);
        }
    }
    const std::string pictureList = "\\Info\\globalpictures.txt";
    if (Read(pictureList, lines)) {
        // Name and path lines; the path says which file the picture comes from.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines starting with '\' are paths; the others are picture names and are passed over.
            if (lines[i].empty() || lines[i][0] != '\\') continue;
            std::optional<std::string> expanded =
                TryExpandDirectoryMacros(ObjectDirectory(lines[i]), lines[i]);
            if (expanded) Refer(*expanded, pictureList, static_cast<std::int32_t>(i + 1));
        }
    }
    // Instances are built only once every global list is read. A global whose child is another
    // global then finds it whatever the list order.
    for (const auto& entry : globals_) {
        auto instance = std::make_unique<Instance>();
        instance->info = entry.second;
        std::vector<const ObjectInfo*> stack;
        BuildChildren(*instance, stack);
        globalInstances_.push_back(std::move(instance));
    }
}

ObjectInfo* Walker::FindGlobal(const std::string& name) const {
    auto found = globals_.find(FoldedCopy(name));
    return found == globals_.end() ? nullptr : found->second;
}

// ---- the screen list ----

void Walker::LoadScreens() {
    Lines lines;
    // Without a screen list there are no screens at all.
    if (!Read(kScreenList, lines)) return;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) continue;
        Refer(TrimSpaces(lines[i]), kScreenList, static_cast<std::int32_t>(i + 1));
        ObjectInfo* screen = LoadObjectFile(TrimSpaces(lines[i]));
        if (screen == nullptr) continue;
        // A second screen with a known name is not built, so screens_ and screenLines_ keep the
        // first one.
        if (screens_.count(FoldedCopy(screen->name)) != 0) continue;  // the keeper reports it
        auto instance = std::make_unique<Instance>();
        instance->info = screen;
        // A screen's instance takes its own settings, while a child's settings come from the line
        // that places it.
        instance->settings = screen->settings;
        std::vector<const ObjectInfo*> stack;
        BuildChildren(*instance, stack);
        screens_.emplace(FoldedCopy(screen->name), instance.get());
        // Keeps each screen's list line for the reachability report.
        screenLines_.emplace_back(screen->name, static_cast<std::int32_t>(i + 1));
        screenInstances_.push_back(std::move(instance));
    }
}

void Walker::BuildChildren(Instance& instance, std::vector<const ObjectInfo*>& stack) {
    // An object that contains itself is the factory's report; stop there.
    for (const ObjectInfo* above : stack)
        if (above == instance.info) return;
    // An instance with more than 32 objects above it gets no children. This bounds a tree even
    // when no object repeats.
    if (stack.size() > 32) return;
    stack.push_back(instance.info);
    for (const ChildRecord& child : instance.info->children) {
        const ObjectInfo* info = nullptr;
        // A child line that names a global reuses that global's ObjectInfo; other children load
        // their object file, once per path.
        if (!child.globalName.empty()) {
            info = FindGlobal(child.globalName);
        } else {
            info = LoadObjectFile(child.objectFile);
        }
        // Children that cannot be resolved are left out of the tree.
        if (info == nullptr) continue;
        auto made = std::make_unique<Instance>();
        made->info = info;
        // The parent is owned through a unique_ptr by its own parent or by one of the instance
        // lists, so this pointer stays valid as long as the tree does.
        made->parent = &instance;
        made->settings = child.line;
        // placedIn and placedLine record where this child's placing line stands.
        made->placedIn = instance.info->childrenFile;
        made->placedLine = child.lineNumber;
        BuildChildren(*made, stack);
        instance.children.push_back(std::move(made));
    }
    // Popping keeps the stack to one branch, so the same object may appear in sibling branches
    // without counting as a cycle.
    stack.pop_back();
}

// ---- one object's files ----

ObjectInfo* Walker::LoadObjectFile(const std::string& path) {
    // Cached by folded path. The null stored before loading marks the file as in progress, so a
    // file that reaches itself gets null. A file that fails stays null and is never retried.
    const std::string key = FoldedCopy(path);
    auto known = objects_.find(key);
    if (known != objects_.end()) return known->second.get();
    objects_[key] = nullptr;  // in progress: a file that names itself stops here
    if (!Exists(path)) return nullptr;
    std::unique_ptr<TextStream> file = OpenTextFile(app_ + path, TextStream::kRead, false);
    if (!file) return nullptr;
    const std::optional<ObjectFileHeader> header = ReadObjectFileHeader(*file);
    file->Close();
    if (!header) return nullptr;
    auto object = std::make_unique<ObjectInfo>();
    object->objectFile = path;
    object->kind = header->kind;
    object->name = header->name;
    object->settings = header->settings;
    // Width and height are the header's third and fourth numbers.
    object->width = header->numbers[2];
    object->height = header->numbers[3];
    const std::string folder = ObjectDirectory(path);
    std::optional<std::string> dataFile = TryExpandDirectoryMacros(folder, header->dataFile);
    std::optional<std::string> childrenFile =
        TryExpandDirectoryMacros(folder, header->childrenFile);
    // Without a data file the object is not loaded, and its cache entry stays null.
    if (!dataFile) return nullptr;
    Refer(*dataFile, path, 7);
    object->dataFile = *dataFile;
    // The object's directory is its data file's folder; ObjectPath expands the object's other
    // paths from there.
    object->directory = ObjectDirectory(*dataFile);
    LoadDataFile(*object, *dataFile);
    if (childrenFile && !Is(*childrenFile, "nothing")) {
        Refer(*childrenFile, path, 8);
        LoadChildrenFile(*object, *childrenFile);
    }
    ObjectInfo* made = object.get();
    // objects_ owns the ObjectInfo through a unique_ptr, so the pointer returned stays valid as
    // the map grows.
    objects_[key] = std::move(object);
    return made;
}

void Walker::LoadDataFile(ObjectInfo& object, const std::string& path) {
    if (!Exists(path)) return;
    DataFileReader reader(app_ + path);
    while (std::optional<DataFileLine> line = reader.Next()) {
        if (Is(line->path, "nothing")) continue;
        // Each entry's path is expanded from the object, referred to at its data-file line and
        // loaded by its entry kind.
        std::optional<std::string> expanded = ObjectPath(object, line->path);
        if (!expanded || Is(*expanded, "nothing")) continue;
        Refer(*expanded, path, line->line);
        switch (line->entry) {
            case DataFileEntry::kStates:
                LoadStateFile(object, *expanded);
                break;
            case DataFileEntry::kAnimations:
                LoadAnimationFile(object, *expanded);
                break;
            case DataFileEntry::kSounds:
                LoadSoundFile(object, *expanded);
                break;
            case DataFileEntry::kScripts:
                LoadScriptList(object, *expanded);
                break;
        }
    }
    // Every name a state may use is known now.
    FindMissingStateLine(object);
}

// Record by record as the game reads it; what the reader passes over (a
// blank line, a record cut short) it has reported.
void Walker::LoadStateFile(ObjectInfo& object, const std::string& path) {
    if (!Exists(path)) return;
    object.stateFile = path;
    StateFileReader reader(app_ + path);
    while (std::optional<StateRecord> state = reader.Next()) {
        // The first record of a name is kept; a later record that FindState already finds is
        // dropped.
        if (object.FindState(state->name) == nullptr) object.states.push_back(std::move(*state));
    }
}

void Walker::LoadAnimationFile(ObjectInfo& object, const std::string& path) {
    if (!Exists(path)) return;
    AnimationFileReader reader(app_ + path);
    // Without a picture line the file adds nothing, and the object is not marked as having an
    // animation file.
    const std::optional<std::string> pictureLine = reader.PictureLine();
    if (!pictureLine) return;
    object.hasAnimationFile = true;
    object.animationFile = path;
    const std::optional<std::string> picture = ObjectPath(object, *pictureLine);
    // A picture of "nothing" means the object shows no picture. Its frame file and animation
    // states are then not read.
    if (picture && Is(*picture, "nothing")) {
        object.noPicture = true;
        return;
    }
    if (picture) {
        object.picture = *picture;
        Refer(*picture, path, 1);
    }
    const std::optional<std::string> frameLine = reader.FrameFileLine();
    if (!frameLine) return;
    const std::optional<std::string> frameFile = ObjectPath(object, *frameLine);
    if (frameFile && !Is(*frameFile, "nothing")) {
        Refer(*frameFile, path, 2);
        if (Exists(*frameFile)) {
            // Each frame keeps the frame file it came from.
            FrameFileReader frames(app_ + *frameFile);
            while (std::optional<FrameRecord> frame = frames.Next())
                object.frames.push_back({*frame, *frameFile});
        }
    }
    while (std::optional<AnimationStateHeader> state = reader.NextState()) {
        object.animations.Add(state->name);
        bool first = true;
        while (std::optional<FrameSetLine> set = reader.NextFrameSet(*state)) {
            // Only a state's first frame set is kept, by folded state name; a repeated state name
            // keeps its first set.
            if (first) object.firstFrames.emplace(FoldedCopy(state->name), set->frames);
            first = false;
        }
        // A state that is not properly closed ends the reading, and no states after it are added.
        if (!reader.StateClosed()) break;
    }
}

void Walker::LoadSoundFile(ObjectInfo& object, const std::string& path) {
    if (!Exists(path)) return;
    SoundFileReader reader(app_ + path);
    while (std::optional<SoundRecord> sound = reader.Next()) {
        // A sound named with the globalsound_ prefix is known by the name without it.
        if (Has(sound->name, "globalsound_")) {
            object.sounds.Add(SF_remove(sound->name, "globalsound_"));
        } else {
            object.sounds.Add(sound->name);
        }
    }
}

void Walker::LoadScriptList(ObjectInfo& object, const std::string& path) {
    Lines lines;
    if (!Read(path, lines)) return;
    // Paths replace only "<objectname>", while the script names below replace "<objecttype>" too.
    const auto expand = [&object](const std::string& written) {
        std::string text = written;
        if (Has(text, "<object")) text = SF_replace(text, "<objectname>", object.name);
        return ObjectPath(object, text);
    };
    // Records have the same three-line layout as the global list, with the path on line i + 2.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 3) {
        std::string name = lines[i];
        if (IsBlankLine(name)) continue;
        if (Has(name, "<object")) {
            name = SF_replace(name, "<objectname>", object.name);
            name = SF_replace(name, "<objecttype>", object.kind);
        }
        // Global scripts are shared rather than re-read: the record parsed from the global list is
        // reused.
        if (Has(name, "globalscript_")) {
            const std::string key = SF_remove(name, "globalscript_");
            auto found = globalScripts_.find(FoldedCopy(key));
            // A name missing from the global list is the loader's report.
            if (found != globalScripts_.end()) object.scripts.push_back(found->second);
            continue;
        }
        std::optional<std::string> file = expand(lines[i + 1]);
        if (!file) continue;
        Refer(*file, path, static_cast<std::int32_t>(i + 2));
        // The key is the folded file, the folded name and the object name. A file read under the
        // same name for the same object name is parsed and structure-checked only once.
        const std::string key = FoldedCopy(*file) + "\n" + FoldedCopy(name) + "\n" + object.name;
        auto known = objectScripts_.find(key);
        if (known == objectScripts_.end()) {
            auto script = std::make_shared<ScriptRecord>();
            script->name = name;
            ReadScript(*file, expand, *script);
            CheckScriptStructure(*script);
            known = objectScripts_.emplace(key, std::move(script)).first;
        }
        // Every script, whether cached or new, is added to this object's list.
        object.scripts.push_back(known->second);
    }
}

void Walker::ReadScript(const std::string& path, const PathExpander& expand, ScriptRecord& script) {
    Lines lines;
    if (!Read(path, lines)) return;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t number = static_cast<std::int32_t>(i + 1);
        // Lines without "subscript" are kept as they are, numbered 1-based within this file.
        if (!Has(lines[i], "subscript")) {
            script.lines.push_back({lines[i], path, number});
            continue;
        }
        const std::vector<std::string> words = SplitTokens(lines[i], " ");
        // The subscript line itself is not kept; the included file's lines take its place, each
        // numbered within the included file so that reports point into it. Included lines are not
        // searched for further subscripts.
        if (words.size() < 2) continue;
        std::optional<std::string> included = expand(words[1]);
        Lines sub;
        if (!included) continue;
        Refer(*included, path, number);
        if (!Read(*included, sub)) continue;
        for (std::size_t j = 0; j < sub.size(); ++j)
            script.lines.push_back({sub[j], *included, static_cast<std::int32_t>(j + 1)});
    }
}

void Walker::LoadChildrenFile(ObjectInfo& object, const std::string& path) {
    if (!Exists(path)) return;
    object.childrenFile = path;
    ChildrenFileReader reader(app_ + path);
    while (std::optional<ChildLine> line = reader.Next()) {
        ChildRecord child;
        // Keeps the child's whole line and its number. A global child is kept by name and any
        // other by expanded object path; lines whose path cannot be expanded are dropped.
        child.line = line->text;
        child.lineNumber = line->line;
        if (line->globalName) {
            child.globalName = *line->globalName;
        } else {
            std::optional<std::string> file = ObjectPath(object, line->child);
            if (!file) continue;
            Refer(*file, path, line->line);
            child.objectFile = *file;
        }
        object.children.push_back(std::move(child));
    }
}

// ---- scripts and the messages they send ----

bool Walker::LooksLikeScreenChange(const std::string& message) {
    // Decided by the first underscore-separated part of the message alone.
    const std::string first = SF_splitLeft(message, "_");
    return Is(first, "cs") || Is(first, "subgame");
}

// The message text is added, so the author sees which message led nowhere.
void Walker::Report(const Origin& origin, const std::string& expected) {
    Problem(origin.line->file, origin.line->line,
            expected + " (message " + Quoted(origin.message) + ")");
}

// Climbs parent pointers to the top of the tree; a null instance stays null.
const Instance* Walker::ScreenOf(const Instance* instance) {
    while (instance != nullptr && instance->parent != nullptr) instance = instance->parent;
    return instance;
}

bool Walker::IsScreen(const Instance* instance) const {
    // Only a top-level instance that screens_ holds under its name counts. A global's tree or the
    // figure does not.
    if (instance == nullptr || instance->parent != nullptr) return false;
    auto found = screens_.find(FoldedCopy(instance->info->name));
    return found != screens_.end() && found->second == instance;
}

// Returns the first global instance whose name matches, ignoring case.
const Instance* Walker::GlobalInstance(const std::string& name) const {
    for (const std::unique_ptr<Instance>& global : globalInstances_)
        if (EqualsIgnoreCase(global->info->name, name)) return global.get();
    return nullptr;
}

// A message arriving at `receiver` (null: the game level) from `sender`,
// as the object's default handling routes it.
void Walker::Message(const Instance* receiver, const Instance* sender, const std::string& message,
                     const Origin& origin, int depth) {
    // Routing stops past depth 16, so messages that bounce between objects cannot recurse without
    // end.
    if (depth > 16) return;
    if (receiver == nullptr) {
        // Up from the top of a tree: the game level. A global object on its
        // own has no screen to stand for the current one.
        const Instance* top = ScreenOf(sender);
        GameLevel(IsScreen(top) ? top : nullptr, message, origin, depth);
        return;
    }
    // Words are split on underscores. The first word picks the action, the second names its
    // object, and the words from the third on form the message passed on.
    const std::vector<std::string> words = SplitTokens(message, "_");
    if (words.empty()) return;
    const std::string& first = words[0];
    const std::string second = words.size() > 1 ? words[1] : std::string();
    const ObjectInfo& object = *receiver->info;
    // Passing up keeps the message whole and makes this receiver the sender. From a top instance
    // the message reaches the game level.
    const auto up = [&] { Message(receiver->parent, receiver, message, origin, depth + 1); };
    // The tests run in this order and the first one that matches decides.
    if (Has(first, "showobj")) return;
    if (Has(first, "runscript")) {
        // "nothing" is an allowed script name.
        if (!Is(second, "nothing") && !object.HasScript(second))
            Report(origin,
                   "a script of object " + Quoted(object.name) + " named " + Quoted(second));
        return;
    }
    if (Is(first, "useraction")) return;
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
        // A totype with nothing after the kind sends nothing. Otherwise every child of that kind
        // receives the rest, not just the first one.
        if (rest.empty()) return;
        for (const std::unique_ptr<Instance>& child : receiver->children)
            if (EqualsIgnoreCase(child->info->kind, second))
                Message(child.get(), receiver, rest, origin, depth + 1);
        return;
    }
    if (Has(first, "toobj")) {
        // Every child with that name receives the rest. Only when no child has the name is a
        // global of that name tried, and only then is the name reported.
        bool found = false;
        for (const std::unique_ptr<Instance>& child : receiver->children) {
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
        // Objects without states are not checked, and neither is an empty state name.
        if (!second.empty() && !object.states.empty() && object.FindState(second) == nullptr)
            Report(origin, "a state of object " + Quoted(object.name) + ", not " + Quoted(second));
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
    // Anything unrecognized goes up toward the game level.
    up();
}

void Walker::ReachScreen(const std::string& name, const Origin& origin, const char* how) {
    // A name missing from the screen list is reported together with what asked for it; a known
    // name is marked reached.
    if (screens_.count(FoldedCopy(name)) == 0) {
        Report(origin,
               std::string("a screen of \\Info\\screens.txt for ") + how + ", not " + Quoted(name));
        return;
    }
    reached_.Add(name);
}

const Instance* Walker::Screen(const std::string& name) const {
    auto found = screens_.find(FoldedCopy(name));
    return found == screens_.end() ? nullptr : found->second;
}

// What the game level does with a message that reached it. `screen` is
// the screen it came from (the current screen), or null when unknown.
void Walker::GameLevel(const Instance* screen, const std::string& message, const Origin& origin,
                       int depth) {
    const std::vector<std::string> words = SplitTokens(message, "_");
    if (words.empty()) return;
    const std::string& first = words[0];
    const std::string second = words.size() > 1 ? words[1] : std::string();
    const std::string rest = words.size() > 2 ? JoinTokens(words, 2, "_") : std::string();
    // Example: "cursor_hand" needs a global object named "cursorhand".
    if (Is(first, "cursor")) {
        if (!second.empty() && FindGlobal("cursor" + second) == nullptr)
            Report(origin,
                   "a global object named " + Quoted("cursor" + second) + " for the cursor");
        return;
    }
    if (Is(first, "tool")) {
        // These tool replies name no object. Any other name is a tool taken: "tool_hammer" sends
        // "toobj_hammer_runscript_toolwon" to the current screen, and with no known screen nothing
        // is checked.
        if (second.empty() || Is(second, "yes") || Is(second, "alreadyhavetool") ||
            Is(second, "toomany"))
            return;
        // Taken: the object of that name on the current screen runs its
        // script "toolwon".
        if (screen != nullptr)
            Message(screen, nullptr, "toobj_" + second + "_runscript_toolwon", origin, depth + 1);
        return;
    }
    if (Is(first, "toscreen")) {
        const Instance* target = nullptr;
        // "currentscreen" resolves to the screen the message came from. That may be null, and then
        // nothing is delivered.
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
        // Delivered with a null sender, as the game level is not an instance.
        if (target != nullptr && !rest.empty()) Message(target, nullptr, rest, origin, depth + 1);
        return;
    }
    // These are handled at the game level with no name to check.
    if (Has(message, "subtoydone") || Has(message, "subtoystart") || Has(message, "subgamedone"))
        return;
    if (Is(first, "subgame")) {
        // "won" and "lost" are results, not screens.
        if (!second.empty() && !Is(second, "won") && !Is(second, "lost"))
            ReachScreen(second, origin, "the sub-game");
        return;
    }
    if (Has(message, "resetalltools") || Has(message, "resettools") ||
        Has(message, "screenprevious"))
        return;
    if (Is(first, "cs")) {
        ReachScreen(second, origin, "the screen change");
        return;
    }
    if (Is(first, "toobj")) {
        // With a known screen, the whole message goes to it and Message handles the toobj there.
        // Without one, a global of that name takes the rest.
        if (screen != nullptr) {
            Message(screen, nullptr, message, origin, depth + 1);
        } else if (const Instance* global = GlobalInstance(second); global && !rest.empty()) {
            // From a global object, which joins a screen only while playing:
            // whatever screen it stands on, a global object answers for itself.
            Message(global, nullptr, rest, origin, depth + 1);
        }
        return;
    }
    if (Has(message, "valuescreen")) {
        // A value screen makes the three reminder screens reachable, and each of them must be on
        // the screen list.
        for (const char* reminder : {"reminderscreen1", "reminderscreen2", "reminderscreen3"})
            ReachScreen(reminder, origin, "the value screen");
    }
}

void Walker::CheckReachability() {
    // These screens count as reached without any script naming them.
    for (const char* fixed : {"introscreen", "tools", "cursors"}) reached_.Add(fixed);
    for (const auto& [name, line] : screenLines_) {
        if (reached_.Has(name)) continue;
        const std::string what = "a screen that some script changes to (\"cs_" + name +
                                 "\"), but none does: " + Quoted(name) + " cannot be reached";
        // When unresolvedScreenChange_ is set, an unreached screen might still be the target of
        // that change, so it is listed as unchecked rather than as a problem.
        if (unresolvedScreenChange_) {
            Unchecked(kScreenList, line, what);
        } else {
            Problem(kScreenList, line, what);
        }
    }
}

}  // namespace checker

// A fresh Walker is made for each call, since Run moves its report out.
ReferenceReport ResolveContentReferences(const KindFileChecks& kindChecks) {
    return checker::Walker(kindChecks).Run();
}

}  // namespace pimbley
