#pragma once
// Reading scripts: script files with their inclusions, the records of a script
// list and the global script list.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/named_collection.h"

namespace pimbley {

class ScriptState;
class TextStream;

// One record of a script list: its name line and its file line.
struct ScriptListRecord {
    std::string name;
    std::int32_t nameLine = 0;
    std::string file;
    std::int32_t fileLine = 0;
};

// Reads the next record of a script list and its separator. False at the end of
// the list: the file has ended, or it ends inside the record (reported). A
// blank name line at the very end is no record. A last record without its
// separator is complete.
bool ReadListRecord(TextStream& list, ScriptListRecord& record);

// Turns a path written in a script list or an inclusion line into a content
// path (macros expanded, without the program folder). nullopt when the path
// cannot be expanded; the reader reports that against its own file and line.
using ScriptPathExpander = std::function<std::optional<std::string>(const std::string&)>;

// The lines of the script file at `fullPath`, in order. A line that contains
// "subscript" anywhere is replaced by every line of the file its second word
// names (expanded by `expandPath`, the program folder put in front); included
// lines are taken as they are, without looking for further inclusions. A
// missing file (the script's or an included one) is reported by OpenTextFile
// and gives no lines.
std::vector<std::string> ReadScriptFile(const std::string& fullPath,
                                        const ScriptPathExpander& expandPath);

// Reads the script file at `fullPath` and parses it into a script named `name`.
std::shared_ptr<ScriptState> LoadScriptState(const std::string& name, const std::string& fullPath,
                                             const ScriptPathExpander& expandPath);

// Reads a global script list (records of a name line, a script file line and a
// separator line) at `fullPath` into `table`, keyed by name. File paths have
// their folder macros expanded against their own folder. A name used twice,
// or a record cut short by the end of the file, is a content error; the record
// is skipped.
void LoadGlobalScriptList(const std::string& fullPath,
                          NamedCollection<std::shared_ptr<ScriptState>>& table);

}  // namespace pimbley
