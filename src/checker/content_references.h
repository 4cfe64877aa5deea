#pragma once
// Reference resolution for the content checker. Loading a tree finds what is
// wrong inside one file; this walk finds what is wrong between files: every
// name that content uses (a state's sound, animation and script, a script's
// "change", "runstate", "runsound" and the messages it sends, children, global
// objects, pictures, sounds and scripts) is looked up where the game would
// look it up, and each that leads nowhere is reported at the file and line
// that uses it. It also reports the slips the game passes over in silence: an
// object without a "default" state, two children of one parent with the same
// name, a screen no script can reach, a script's stray "end" or unclosed block.
//
// The walk reads the files through content/'s readers and the game's file
// layer (names match ignoring case); what a reader cannot read it reports as
// the game would, once. It also reads what the game reads only while playing:
// the sub-games' own files and the easy puzzle boards.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pimbley {

// One problem: the file as the content tree spells it, relative to the program
// folder ("\Info\Objects\pip\states.txt"), the line (0 when no line applies)
// and what was expected there.
struct ReferenceProblem {
    std::string file;
    std::int32_t line = 0;
    std::string expected;
};

// A content path and the file and line that named it first.
struct FileReference {
    std::string path;
    std::string file;
    std::int32_t line = 0;
};

struct ReferenceReport {
    // Faults: the tree does not work as written.
    std::vector<ReferenceProblem> problems;
    // Names that are only known while playing (a message built from the
    // current region, say): listed so an author knows they were not checked.
    std::vector<ReferenceProblem> unchecked;
    // Every file the content names, with who named it, so that a report of a
    // missing file can say where to mend it.
    std::vector<FileReference> references;
    // State files whose records only fit with one line more: where the line
    // appears to be missing. The errors that follow from it are not faults
    // of their own.
    std::vector<ReferenceProblem> missingLines;
};

// What a kind's own file check is handed: the object as its files describe it,
// a way to read a content file, and the reporter.
struct KindFileContext {
    std::string objectFile;        // content path of the object file
    std::string currentDirectory;  // the object's folder, "\Info\Objects\x\"
    std::string dataFile;          // content path of its data file
    std::string name;
    std::string kind;
    // The object it stands in (a play area's screen), or empty at the top.
    std::string parentName;
    // The lines of a content file ("\Info\...", macros already expanded), or
    // false when it does not exist.
    std::function<bool(const std::string& contentPath, std::vector<std::string>& lines)> readFile;
    std::function<void(const std::string& contentPath, std::int32_t line,
                       const std::string& expected)>
        report;
    // Remembers that `file` line `line` names `contentPath`: a report that
    // the file is missing then names that line.
    std::function<void(const std::string& contentPath, const std::string& file, std::int32_t line)>
        refer;
    // Checks a data file that the object loads while playing (a cell's) as
    // the checker checks every object's: its states against its sounds,
    // animations and scripts, its frames against its picture.
    std::function<void(const std::string& dataFile, const std::string& kind,
                       const std::string& name)>
        checkObjectData;
    // The state names of a data file loaded as checkObjectData loads it.
    std::function<std::vector<std::string>(const std::string& dataFile)> statesOf;
};
using KindFileCheck = std::function<void(const KindFileContext&)>;

// Further file formats belong to some kinds of object (the cell games' level
// files, the puzzle's boards and pieces). Whoever runs a check hands the walk
// the checks of those files, each under its kind name (case-insensitive); the
// walk calls it once for each object file of that kind and each parent it
// stands under.
class KindFileChecks {
  public:
    // The cell games' and the puzzle's checks (checker/subgame_file_checks.cpp).
    static KindFileChecks OfTheSubGames();
    // Files `check` under `kind`, in place of an earlier one; null removes it.
    void Register(const std::string& kind, KindFileCheck check);
    // The check of `kind`, or null when it has none.
    const KindFileCheck* Find(const std::string& kind) const;

  private:
    std::map<std::string, KindFileCheck> checks_;  // by folded kind name
};

// Walks the content tree of the program folder named by the current program
// state's AppPath, through its file layer, with `kindChecks` for the files of
// particular kinds. Reads only.
ReferenceReport ResolveContentReferences(const KindFileChecks& kindChecks);

}  // namespace pimbley
