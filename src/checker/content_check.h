#pragma once
// The content checker: loads a whole content tree the way the game does and
// lists every problem it met at once, so an author sees them all before a
// child meets one.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "checker/content_references.h"

namespace pimbley {

namespace platform {
class RecordingMessageBoxService;
}

// Exit statuses of a check.
inline constexpr int kCheckClean = 0;
inline constexpr int kCheckProblems = 1;
inline constexpr int kCheckNoContent = 2;

// How the findings are written: one a line for people, or one JSON document
// for editors and CI.
enum class CheckFormat { kText, kJson };

struct CheckOptions {
    CheckFormat format = CheckFormat::kText;
    // Text: list each use of a name only known while playing, not just their
    // number. JSON always lists them.
    bool listUnchecked = false;
    // The checks of files that belong to particular kinds of object.
    KindFileChecks kindChecks = KindFileChecks::OfTheSubGames();
};

// The problems met, each once, in the order met. The same fault usually
// arrives by several ways (a content error is also a message box and an
// event-log line).
class ProblemList {
  public:
    void Add(const std::string& problem);
    const std::vector<std::string>& All() const { return problems_; }
    std::vector<std::string>& Mutable() { return problems_; }

  private:
    std::vector<std::string> problems_;
};

struct CheckFindings {
    ProblemList problems;
    ProblemList unchecked;
};

// Runs the game on the scratch program folder `appPath` (every screen built,
// nothing played), adds what it met to `findings` and, while the game's
// program state still stands, calls CheckLoadedTree with `kindChecks`. The
// program assembly (app/) provides it: only it can build a runtime.
using GameLoader = std::function<void(const std::string& appPath, const KindFileChecks& kindChecks,
                                      CheckFindings& findings)>;

// After the game ran on `scratch`: resolves every name the content uses
// (checker/content_references.h, with `kindChecks`), then adds, in this order, the content
// errors, the message boxes shown (`shown`), the event log's lines and the
// walk's problems, each with the scratch folder cut from its paths. A missing
// file's message then names the file and line that asked for it, and when a
// state file lacks a line, only the first error that follows from it is kept.
void CheckLoadedTree(const std::string& scratch, const platform::RecordingMessageBoxService& shown,
                     const KindFileChecks& kindChecks, CheckFindings& findings);

// Checks the content tree of the program folder `programFolder` (the folder
// holding Info, found ignoring case as the game finds it). The game runs on a
// temporary copy of Info (`loadGame`), since its start-up writes settings,
// logs and script variants into the program folder; the author's tree is only
// read. Each problem names the author's file relative to the program folder,
// with "\" separators, and its line. Text: one problem a line, the number of
// names only known while playing (or the list of them), and a summary line.
// JSON: {"problems": [{"file", "line", "message"}...], "unchecked": [...],
// "count"}. Returns kCheckClean, kCheckProblems, or kCheckNoContent when the
// folder holds no Info/screens.txt (or cannot be copied).
int CheckContentTree(const std::string& programFolder, std::ostream& out,
                     const CheckOptions& options, const GameLoader& loadGame);

}  // namespace pimbley
