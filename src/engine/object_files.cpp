// The object acting on the files that describe it: the data file (which
// state, animation, sound and script files it has), the children file (the
// objects it contains) and settings lines. The content readers read them.
#include "engine/object_files.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/path_macros.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "engine/core_object.h"
#include "engine/global_objects.h"
#include "engine/object_factory.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

using FileReader = void (CoreGameObject::*)(const std::string&);

FileReader ReaderOf(DataFileEntry entry) {
    switch (entry) {
        case DataFileEntry::kStates:
            return &CoreGameObject::LoadStateFile;
        case DataFileEntry::kAnimations:
            return &CoreGameObject::LoadAnimationFile;
        case DataFileEntry::kSounds:
            return &CoreGameObject::LoadSoundFile;
        case DataFileEntry::kScripts:
            break;
    }
    return &CoreGameObject::LoadScriptFile;
}

bool IsNothing(const std::string& text) {
    return EqualsIgnoreCase(text, "nothing");
}

}  // namespace

// ---- CoreGameObject members ----

void CoreGameObject::LoadDataFile(const std::string& path) {
    DataFileReader file(path);
    const std::string& appPath = Program().settings.AppPath;
    // Each line is loaded as it is read; a file cut short keeps what came
    // before the missing line.
    while (std::optional<DataFileLine> line = file.Next()) {
        // The core's own expansion (LoadCurrentDirectory), with this file's
        // line at hand for the report.
        std::optional<std::string> expanded = TryExpandObjectPath(
            m_strCurrentDirectory, m_strObjectName, m_strObjectType, line->path);
        if (!expanded) {
            ReportContentError(path, line->line, NoParentFolderExpectation());
            continue;
        }
        if (IsNothing(*expanded)) continue;
        (this->*ReaderOf(line->entry))(appPath + *expanded);
        // Content that ends the game (a fatal animation file) stops loading here.
        if (Program().shutdownRequested) return;
    }
}

void CoreGameObject::LoadChildrenObjects(const std::string& fileName, SurfaceRef surface) {
    if (IsNothing(fileName)) return;
    const std::string path = Program().settings.AppPath + fileName;
    ChildrenFileReader file(path);
    if (!file.IsOpen()) return;
    // Children are given the kind object as their parent and are added through
    // it, so a kind that adds children its own way takes part.
    GameObject* self = m_ptrDerivedObject != nullptr ? m_ptrDerivedObject : this;
    while (!Program().shutdownRequested) {
        std::optional<ChildLine> line = file.Next();
        if (!line) break;
        GameObjectRef child;
        if (line->globalName) {
            child = FindGlobalObject(*line->globalName);
            if (!child) continue;  // a global object that does not exist is skipped
        } else {
            std::optional<std::string> expanded = TryExpandObjectPath(
                m_strCurrentDirectory, m_strObjectName, m_strObjectType, line->child);
            if (!expanded) {
                ReportContentError(path, line->line, NoParentFolderExpectation());
                continue;
            }
            child = CreateGameObject(Program().settings.AppPath + *expanded, surface, self);
            if (!child) continue;
        }
        ReportSettingsErrors(line->text, path, line->line);
        ApplySettings(line->text, child.get());
        self->AddChildObject(child);
        if (m_bReleased) return;
    }
}

void CoreGameObject::ApplySettings(const std::string& text, GameObject* target) {
    if (target == nullptr) target = this;
    std::optional<std::string> state;
    std::optional<std::string> runState;
    bool visibilityWord = false;
    for (const std::string& word : SplitTokens(text, " ")) {
        const SettingWord parsed = ParseSettingWord(word);
        // A word without its value (or with a position that is no number)
        // changes nothing; the reader of the line reported it.
        if (parsed.setting == Setting::Other || !parsed.value) continue;
        switch (parsed.setting) {
            case Setting::Visible:
                visibilityWord = true;
                if (EqualsIgnoreCase(*parsed.value, "on")) target->SetVisible(true);
                if (EqualsIgnoreCase(*parsed.value, "off")) target->SetVisible(false);
                break;
            case Setting::State:
                state = *parsed.value;
                break;
            case Setting::RunState:
                runState = *parsed.value;
                break;
            case Setting::XPos:
                if (parsed.number) target->Setxpos(*parsed.number);
                break;
            case Setting::YPos:
                if (parsed.number) target->Setypos(*parsed.number);
                break;
            case Setting::Depth:
            case Setting::Other:
                break;
        }
    }
    target->ProcessState(state.value_or("default"));
    if (runState) target->HandleMessage("runstate_" + *runState, nullptr, false, false);
    if (!visibilityWord) target->SetVisible(true);
}

GameObjectRef LoadObjectOfKind(const std::string& path, SurfaceRef drawingSurface,
                               MessageReceiver* parent, KindMaker makeKind) {
    // The data and children paths in the file are relative to its own folder.
    const std::string folder = ObjectDirectory(path);
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    if (!file) return nullptr;
    std::optional<ObjectFileHeader> header = ReadObjectFileHeader(*file);
    file->Close();
    if (!header) return nullptr;

    std::optional<std::string> dataFile = TryExpandDirectoryMacros(folder, header->dataFile);
    if (!dataFile) {
        ReportContentError(path, 7, NoParentFolderExpectation());
        return nullptr;
    }
    std::optional<std::string> childrenFile =
        TryExpandDirectoryMacros(folder, header->childrenFile);
    if (!childrenFile) {
        ReportContentError(path, 8, NoParentFolderExpectation());
        return nullptr;
    }

    GameObjectRef object = makeKind(header->kind);
    if (object == nullptr) {
        ReportContentError(path, 1,
                           "an object kind that makes an object, not '" + header->kind + "'");
        return nullptr;
    }

    ReportSettingsErrors(header->settings, path, 9);

    std::int16_t width = header->numbers[2];
    std::int16_t height = header->numbers[3];
    object->LoadObject(header->kind, header->name, Program().settings.AppPath + *dataFile,
                       header->numbers[0], parent, width, height, *childrenFile, object.get(),
                       header->settings, std::move(drawingSurface));
    return object;
}

}  // namespace pimbley
