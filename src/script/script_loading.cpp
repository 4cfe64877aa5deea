/*
 * Reads scripts from their text files. LoadGlobalScriptList walks a list with ReadListRecord,
 * expands each record's file path and hands it to LoadScriptState. LoadScriptState gathers the
 * file's lines through ReadScriptFile, splicing in one level of inclusions, and parses them into a
 * ScriptState. Content errors are reported against the file and line where they occur, and the
 * offending record or line is skipped.
 */
#include "script/script_loading.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/path_macros.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "program/program_state.h"
#include "script/script_state.h"

namespace pimbley {

namespace {

bool IsBlank(const std::string& line) {
    // Blank means SplitTokens on spaces finds no word, so a line of only spaces counts as blank.
    return SplitTokens(line, " ").empty();
}

// Reads the next record and its separator. False at the end of the list: the
// file has ended, or it ends inside the record (reported). A blank name line at
// the very end is no record. A last record without its separator is complete.
}  // namespace

bool ReadListRecord(TextStream& list, ScriptListRecord& record) {
    if (list.AtEndOfStream()) return false;
    record.name = list.ReadLine();
    record.nameLine = list.LineNumber();
    if (list.AtEndOfStream()) {
        // A name with no file line after it: the error points at the line after the name, where
        // the path was due.
        if (!IsBlank(record.name)) {
            ReportContentError(list.Path(), record.nameLine + 1,
                               "the script file path of '" + record.name + "', but the file ends");
        }
        return false;
    }
    record.file = list.ReadLine();
    record.fileLine = list.LineNumber();
    // The separator is consumed without looking at what it says; at the end of the file there is
    // none to read.
    if (!list.AtEndOfStream()) list.ReadLine();  // the separator
    return true;
}

std::vector<std::string> ReadScriptFile(const std::string& fullPath,
                                        const ScriptPathExpander& expandPath) {
    std::vector<std::string> lines;
    std::unique_ptr<TextStream> file = OpenTextFile(fullPath, TextStream::kRead, false);
    if (!file) return lines;
    while (!file->AtEndOfStream()) {
        std::string line = file->ReadLine();
        // The word may appear anywhere in the line. The whole line is replaced by the included
        // lines, and it is dropped even when its inclusion fails.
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
            OpenTextFile(Program().settings.AppPath + *included, TextStream::kRead, false);
        // Included lines go in unexamined, so a "subscript" line inside an included file stays a
        // plain line.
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
    ScriptListRecord record;
    while (ReadListRecord(*list, record)) {
        // Of two records with one name, the first stays in the table.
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
        // The same expander also serves the inclusion lines inside this script file.
        table.Add(record.name,
                  LoadScriptState(record.name, Program().settings.AppPath + *path, expand));
    }
}

}  // namespace pimbley
