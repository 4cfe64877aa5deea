// The three small files that describe a game object: the object file header
// (read by the object factory), the data file (which state, animation, sound
// and script files the object has) and the children file (the objects it
// contains, each with its settings line).
#include "engine/object_files.h"

#include <optional>
#include <string>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/content_number.h"
#include "content/path_macros.h"
#include "content/program_state.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "engine/core_object.h"
#include "engine/global_objects.h"
#include "engine/object_factory.h"

namespace pimbley {

namespace {

// ---- settings words ----

enum class Setting { Other, Visible, State, RunState, XPos, YPos, Depth };

struct SettingWord {
    Setting setting = Setting::Other;
    std::string keyword;
    std::optional<std::string> value;    // the second "_" piece; further pieces are ignored
    std::optional<std::int16_t> number;  // xpos and ypos: the value as a whole number
};

Setting SettingOf(const std::string& keyword) {
    static const struct {
        const char* word;
        Setting setting;
    } kKeywords[] = {
        {"visible", Setting::Visible}, {"state", Setting::State}, {"runstate", Setting::RunState},
        {"xpos", Setting::XPos},       {"ypos", Setting::YPos},   {"depth", Setting::Depth},
    };
    for (const auto& k : kKeywords) {
        if (EqualsIgnoreCase(keyword, k.word)) return k.setting;
    }
    return Setting::Other;
}

SettingWord ParseSettingWord(const std::string& word) {
    SettingWord parsed;
    const std::vector<std::string> pieces = SplitTokens(word, "_");
    if (pieces.empty()) return parsed;
    parsed.keyword = pieces[0];
    parsed.setting = SettingOf(pieces[0]);
    if (pieces.size() >= 2) parsed.value = pieces[1];
    if ((parsed.setting == Setting::XPos || parsed.setting == Setting::YPos) && parsed.value) {
        if (std::optional<std::int32_t> n =
                ParseContentNumber(*parsed.value, RoundMode::HalfEven, NumberRange::Int16)) {
            parsed.number = static_cast<std::int16_t>(*n);
        }
    }
    return parsed;
}

// ---- the data file ----

using FileReader = void (CoreGameObject::*)(const std::string&);

struct DataLine {
    FileReader reader;
    const char* expected;
};

constexpr DataLine kDataLines[] = {
    {&CoreGameObject::LoadStateFile, "the state file path or \"nothing\""},
    {&CoreGameObject::LoadAnimationFile, "the animation file path or \"nothing\""},
    {&CoreGameObject::LoadSoundFile, "the sound file path or \"nothing\""},
    {&CoreGameObject::LoadScriptFile, "the script file path or \"nothing\""},
};

bool IsNothing(const std::string& text) {
    return EqualsIgnoreCase(text, "nothing");
}

// Leading and trailing spaces only, as children file lines are trimmed.
std::string TrimSpaces(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

// ---- object file header ----

std::optional<ObjectFileHeader> ReadObjectFileHeader(TextStream& file) {
    ObjectFileHeader header;
    auto readText = [&file](std::string& into, const char* expected) {
        if (file.AtEndOfStream()) {
            ReportContentError(file.Path(), file.LineNumber() + 1,
                               std::string(expected) + ", but the file ends");
            return false;
        }
        into = file.ReadLine();
        return true;
    };
    if (!readText(header.kind, "the object's kind")) return std::nullopt;
    if (!readText(header.name, "the object's name")) return std::nullopt;
    for (std::int16_t& number : header.numbers) {
        std::optional<std::int32_t> n =
            ReadContentNumber(file, RoundMode::Down, NumberRange::Int16);
        if (!n) return std::nullopt;
        number = static_cast<std::int16_t>(*n);
    }
    if (!readText(header.dataFile, "the data file path")) return std::nullopt;
    if (!readText(header.childrenFile, "the children file path or \"nothing\""))
        return std::nullopt;
    if (!readText(header.settings, "the object's settings line (it may be empty)"))
        return std::nullopt;
    return header;
}

void ReportSettingsErrors(const std::string& text, const std::string& file, std::int32_t line) {
    for (const std::string& word : SplitTokens(text, " ")) {
        const SettingWord parsed = ParseSettingWord(word);
        if (parsed.setting == Setting::Other) continue;
        if (!parsed.value) {
            ReportContentError(file, line,
                               "a value after \"" + parsed.keyword + "_\" in '" + word + "'");
        } else if ((parsed.setting == Setting::XPos || parsed.setting == Setting::YPos) &&
                   !parsed.number) {
            ReportContentError(file, line, "a whole number from -32768 to 32767 in '" + word + "'");
        }
    }
}

// ---- CoreGameObject members ----

void CoreGameObject::LoadDataFile(const std::string& path) {
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    if (!file) return;
    const std::string& appPath = Program().settings.AppPath;
    // Each line is loaded as it is read; a file cut short keeps what came
    // before the missing line.
    for (const DataLine& entry : kDataLines) {
        if (file->AtEndOfStream()) {
            ReportContentError(path, file->LineNumber() + 1,
                               std::string(entry.expected) + ", but the file ends");
            return;
        }
        const std::string line = file->ReadLine();
        // The core's own expansion (LoadCurrentDirectory), with this file's
        // line at hand for the report.
        std::optional<std::string> expanded =
            TryExpandObjectPath(m_strCurrentDirectory, m_strObjectName, m_strObjectType, line);
        if (!expanded) {
            ReportContentError(path, file->LineNumber(), NoParentFolderExpectation());
            continue;
        }
        if (IsNothing(*expanded)) continue;
        (this->*entry.reader)(appPath + *expanded);
        // Content that ends the game (a fatal animation file) stops loading here.
        if (Program().shutdownRequested) return;
    }
    if (file->AtEndOfStream()) {
        ReportContentError(path, file->LineNumber() + 1,
                           "a fifth line (it is not used, but must be present), but the file ends");
        return;
    }
    file->ReadLine();
}

void CoreGameObject::LoadChildrenObjects(const std::string& fileName, SurfaceRef surface) {
    if (IsNothing(fileName)) return;
    const std::string path = Program().settings.AppPath + fileName;
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    if (!file) return;
    // Children are given the kind object as their parent and are added through
    // it, so a kind that adds children its own way takes part.
    GameObject* self = m_ptrDerivedObject != nullptr ? m_ptrDerivedObject : this;
    while (!file->AtEndOfStream() && !Program().shutdownRequested) {
        const std::string line = TrimSpaces(file->ReadLine());
        const std::int32_t lineNumber = file->LineNumber();
        if (line.empty()) continue;  // no child reference on it
        const std::string first = SF_splitLeft(line, " ");

        GameObjectRef child;
        if (ContainsIgnoreCase(line, "GlobalObject")) {
            const std::vector<std::string> pieces = SplitTokens(first, "_");
            if (pieces.size() < 2) {
                ReportContentError(path, lineNumber,
                                   "a global object name after \"_\" in '" + first + "'");
                continue;
            }
            child = FindGlobalObject(pieces[1]);
            if (!child) continue;  // a global object that does not exist is skipped
        } else {
            std::optional<std::string> expanded =
                TryExpandObjectPath(m_strCurrentDirectory, m_strObjectName, m_strObjectType, first);
            if (!expanded) {
                ReportContentError(path, lineNumber, NoParentFolderExpectation());
                continue;
            }
            child = CreateGameObject(Program().settings.AppPath + *expanded, surface, self);
            if (!child) continue;
        }
        ReportSettingsErrors(line, path, lineNumber);
        ApplySettings(line, child.get());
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

}  // namespace pimbley
