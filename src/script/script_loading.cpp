#include "script/script_loading.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/content_error.h"
#include "content/global_references.h"
#include "content/path_macros.h"
#include "content/program_state.h"
#include "content/string_functions.h"
#include "content/text_compare.h"
#include "content/text_file.h"
#include "engine/core_object.h"
#include "script/script_state.h"

namespace pimbley {

namespace {

bool IsBlank(const std::string& line) {
    return SplitTokens(line, " ").empty();
}

// One record of a script list: its name line and its file line.
struct ListRecord {
    std::string name;
    std::int32_t nameLine = 0;
    std::string file;
    std::int32_t fileLine = 0;
};

// Reads the next record and its separator. False at the end of the list: the
// file has ended, or it ends inside the record (reported). A blank name line at
// the very end is no record. A last record without its separator is complete.
bool ReadListRecord(TextStream& list, ListRecord& record) {
    if (list.AtEndOfStream()) return false;
    record.name = list.ReadLine();
    record.nameLine = list.LineNumber();
    if (list.AtEndOfStream()) {
        if (!IsBlank(record.name)) {
            ReportContentError(list.Path(), record.nameLine + 1,
                               "the script file path of '" + record.name + "', but the file ends");
        }
        return false;
    }
    record.file = list.ReadLine();
    record.fileLine = list.LineNumber();
    if (!list.AtEndOfStream()) list.ReadLine();  // the separator
    return true;
}

}  // namespace

std::vector<std::string> ReadScriptFile(const std::string& fullPath,
                                        const ScriptPathExpander& expandPath) {
    std::vector<std::string> lines;
    std::unique_ptr<TextStream> file = OpenTextFile(fullPath, TextStream::kRead, false);
    if (!file) return lines;
    while (!file->AtEndOfStream()) {
        std::string line = file->ReadLine();
        if (!ContainsIgnoreCase(line, "subscript")) {
            lines.push_back(std::move(line));
            continue;
        }
        const std::vector<std::string> words = SplitTokens(line, " ");
        if (words.size() < 2) {
            ReportContentError(fullPath, file->LineNumber(), "a file path after \"subscript\"");
            continue;
        }
        std::optional<std::string> included = expandPath(words[1]);
        if (!included) {
            ReportContentError(fullPath, file->LineNumber(), NoParentFolderExpectation());
            continue;
        }
        std::unique_ptr<TextStream> sub =
            OpenTextFile(Program().AppPath + *included, TextStream::kRead, false);
        if (!sub) continue;
        while (!sub->AtEndOfStream()) lines.push_back(sub->ReadLine());
    }
    return lines;
}

std::shared_ptr<ScriptState> LoadScriptState(const std::string& name, const std::string& fullPath,
                                             const ScriptPathExpander& expandPath) {
    auto script = std::make_shared<ScriptState>();
    script->SetName(name);
    script->Parse(ReadScriptFile(fullPath, expandPath));
    return script;
}

void LoadGlobalScriptList(const std::string& fullPath,
                          NamedCollection<std::shared_ptr<ScriptState>>& table) {
    std::unique_ptr<TextStream> list = OpenTextFile(fullPath, TextStream::kRead, false);
    if (!list) return;
    // Global paths are expanded against their own folder.
    const ScriptPathExpander expand = [](const std::string& path) {
        return TryExpandDirectoryMacros(ObjectDirectory(path), path);
    };
    ListRecord record;
    while (ReadListRecord(*list, record)) {
        if (table.Contains(record.name)) {
            ReportContentError(
                fullPath, record.nameLine,
                "a script name not used before in this list, not '" + record.name + "' again");
            continue;
        }
        std::optional<std::string> path = expand(record.file);
        if (!path) {
            ReportContentError(fullPath, record.fileLine, NoParentFolderExpectation());
            continue;
        }
        table.Add(record.name, LoadScriptState(record.name, Program().AppPath + *path, expand));
    }
}

void CoreGameObject::LoadScriptFile(const std::string& path) {
    std::unique_ptr<TextStream> list = OpenTextFile(path, TextStream::kRead, false);
    if (!list) return;
    // The script file line and inclusion lines: the first "<objectname>", then
    // the object's own folder and name macros.
    const ScriptPathExpander expand = [this](const std::string& written) {
        std::string text = written;
        if (ContainsIgnoreCase(text, "<object"))
            text = SF_replace(text, "<objectname>", m_strObjectName);
        return TryExpandObjectPath(m_strCurrentDirectory, m_strObjectName, m_strObjectType, text);
    };
    ListRecord record;
    while (ReadListRecord(*list, record)) {
        std::string name = record.name;
        if (ContainsIgnoreCase(name, "<object")) {
            name = SF_replace(name, "<objectname>", m_strObjectName);
            name = SF_replace(name, "<objecttype>", m_strObjectType);
        }
        std::shared_ptr<ScriptState> script;
        if (ContainsIgnoreCase(name, "globalscript_")) {
            // Borrowed from the global list under the name without the prefix.
            const std::string key = SF_remove(name, "globalscript_");
            script = FindGlobalScript(key);
            if (!script) {
                ReportContentError(
                    path, record.nameLine,
                    "the name of a global script after \"globalscript_\", not '" + key + "'");
                continue;
            }
        } else {
            std::optional<std::string> file = expand(record.file);
            if (!file) {
                ReportContentError(path, record.fileLine, NoParentFolderExpectation());
                continue;
            }
            script = LoadScriptState(name, Program().AppPath + *file, expand);
        }
        m_cScriptStates.push_back(std::move(script));
    }
}

}  // namespace pimbley
