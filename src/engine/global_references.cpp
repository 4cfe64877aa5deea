/*
 * Reads the shared reference files of the Info folder into the program-wide registries.
 * Sound-state and picture files are read as fixed-length records through ReadRecord, which keeps
 * each field's line number so that errors point at the right line; scripts go through
 * LoadGlobalScriptList, and object files hold one path per line. In every loader a bad record is
 * reported and skipped, and a name already registered keeps its first entry. The Find functions
 * read back from the same registries.
 */
#include "engine/global_references.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "content/content_error.h"
#include "content/path_macros.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "engine/object_factory.h"
#include "engine/pictures.h"
#include "engine/registries.h"
#include "program/program_state.h"
#include "script/script_loading.h"
#include "sound/sound_state.h"

namespace pimbley {

namespace {

// Blank means that splitting on spaces yields no tokens.
bool IsBlank(const std::string& line) {
    return SplitTokens(line, " ").empty();
}

// One fixed-length record of a reference file and the line each field came from.
template <std::size_t N>
struct Record {
    std::array<std::string, N> lines;
    // Value-initialised to zeros; one Record is reused across reads, and each read overwrites the
    // fields it reaches.
    std::array<std::int32_t, N> lineNumbers{};
};

// Reads the next record. False at the end of the file, and when the file ends
// inside a record (reported: `fields` says what each line holds). A blank first
// line at the very end of the file is no record.
template <std::size_t N>
bool ReadRecord(TextStream& file, const std::array<const char*, N>& fields, Record<N>& record) {
    for (std::size_t i = 0; i < N; ++i) {
        if (file.AtEndOfStream()) {
            // Only a single blank line was read before the end, so a trailing blank line ends the
            // file quietly.
            if (i == 1 && IsBlank(record.lines[0])) return false;
            if (i > 0) {
                // Points one line past the last one read and names the missing field: a four-line
                // sound record that ends after its path reports "the loop setting of 'name', but
                // the file ends".
                ReportContentError(
                    file.Path(), file.LineNumber() + 1,
                    std::string(fields[i]) + " of '" + record.lines[0] + "', but the file ends");
            }
            return false;
        }
        record.lines[i] = file.ReadLine();
        record.lineNumbers[i] = file.LineNumber();
    }
    return true;
}

// A reference file's path: folder macros expanded against its own folder.
std::optional<std::string> ExpandReferencePath(const std::string& path) {
    return TryExpandDirectoryMacros(ObjectDirectory(path), path);
}

void ReportNameUsedTwice(const std::string& file, std::int32_t line, const std::string& name) {
    ReportContentError(file, line, "a name not used before in this list, not '" + name + "' again");
}

}  // namespace

std::string InfoFilePath(const std::string& fileName) {
    return Program().settings.AppPath + "\\Info\\" + fileName;
}

void LoadGlobalSoundStates(const std::function<void()>& onRecord) {
    const std::string path = InfoFilePath(kGlobalSoundStatesFile);
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    if (!file) return;
    ProgramState& program = Program();
    static constexpr std::array<const char*, 4> kFields = {
        "a sound name", "the sound file path", "the loop setting", "a fourth line (not used)"};
    Record<4> record;
    while (ReadRecord(*file, kFields, record)) {
        const std::string& name = record.lines[0];
        std::optional<std::string> sound = ExpandReferencePath(record.lines[1]);
        // A path that cannot be expanded is reported on the path's line, and a repeated name on
        // the name's line; either way the record is skipped, and the first entry of a name stays.
        if (!sound) {
            ReportContentError(path, record.lineNumbers[1], NoParentFolderExpectation());
        } else if (program.registries().globalSoundStates.Contains(name)) {
            ReportNameUsedTwice(path, record.lineNumbers[0], name);
        } else {
            auto state = std::make_shared<SoundState>();
            state->SetName(name);
            // The expanded path is appended to AppPath, so it is taken as relative to the program
            // folder.
            const std::string fullPath = program.settings.AppPath + *sound;
            state->SetSound(fullPath);
            state->Initialize(fullPath, true);
            state->SetLoopState(record.lines[2]);
            program.registries().globalSoundStates.Add(name, std::move(state));
        }
        // Runs for every record read, whether or not it was kept.
        if (onRecord) onRecord();
    }
}

void LoadGlobalScripts(const std::function<void()>& onRecord) {
    ProgramState& program = Program();
    // The callback runs once per entry the list loader added, so a registry growing from 3 to 8
    // entries gives five calls.
    const std::size_t before = program.registries().globalScripts.Size();
    LoadGlobalScriptList(InfoFilePath(kGlobalScriptStatesFile), program.registries().globalScripts);
    if (onRecord) {
        for (std::size_t i = before; i < program.registries().globalScripts.Size(); ++i) onRecord();
    }
}

void LoadGlobalPictures(const std::function<void()>& onRecord) {
    const std::string path = InfoFilePath(kGlobalPicturesFile);
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    if (!file) return;
    static constexpr std::array<const char*, 3> kFields = {
        "a picture name", "the picture file path", "a third line (not used)"};
    Record<3> record;
    while (ReadRecord(*file, kFields, record)) {
        std::optional<std::string> picture = ExpandReferencePath(record.lines[1]);
        if (!picture) {
            ReportContentError(path, record.lineNumbers[1], NoParentFolderExpectation());
        } else {
            // Reports a name used twice and a picture that cannot be loaded.
            LoadGlobalPicture(record.lines[0], *picture, path, record.lineNumbers[0]);
        }
        if (onRecord) onRecord();
    }
}

void LoadGlobalObjectFile(const std::string& fileName, SurfaceRef drawingSurface,
                          MessageReceiver* parent, const std::function<void()>& onRecord) {
    const std::string path = InfoFilePath(fileName);
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    if (!file) return;
    ProgramState& program = Program();
    while (!file->AtEndOfStream()) {
        const std::string line = file->ReadLine();
        const std::int32_t lineNumber = file->LineNumber();
        // Blank lines are skipped before the callback runs, so they do not count as records.
        if (IsBlank(line)) continue;
        GameObjectRef object =
            CreateGameObject(program.settings.AppPath + line, drawingSurface, parent);
        // A null result is not registered here but still counts for the callback.
        if (object) {
            const std::string name = object->ObjectName();
            // Add refuses a name already present, so the first object of a name stays registered.
            if (!program.registries().globalObjects.Add(name, object)) {
                ReportNameUsedTwice(path, lineNumber, name);
                // Nobody will hold the second object.
                object->Release(true);
            }
        }
        if (onRecord) onRecord();
    }
}

void LoadGlobalObjects(SurfaceRef drawingSurface, MessageReceiver* parent,
                       const std::function<void()>& onRecord) {
    LoadGlobalObjectFile(kGlobalGameObjectsFile, drawingSurface, parent, onRecord);
    // Game objects load first, so a hot-spot object that shares a game object's name is the one
    // released.
    LoadGlobalObjectFile(kGlobalHotspotObjectsFile, drawingSurface, parent, onRecord);
}

std::shared_ptr<SoundState> FindGlobalSoundState(const std::string& name) {
    // Find yields a pointer to the stored entry or null, and the shared pointer is copied out of
    // it.
    const std::shared_ptr<SoundState>* found = Program().registries().globalSoundStates.Find(name);
    return found != nullptr ? *found : nullptr;
}

std::shared_ptr<ScriptState> FindGlobalScript(const std::string& name) {
    const std::shared_ptr<ScriptState>* found = Program().registries().globalScripts.Find(name);
    return found != nullptr ? *found : nullptr;
}

}  // namespace pimbley
