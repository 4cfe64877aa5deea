#pragma once
// The content checker: loads a whole content tree the way the game does and
// lists every problem it met at once, so an author sees them all before a
// child meets one.
#include <iosfwd>
#include <string>

namespace pimbley {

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
};

// Checks the content tree of the program folder `programFolder` (the folder
// holding Info, found ignoring case as the game finds it). The game runs headless on a temporary
// copy of Info, since its start-up writes settings, logs and script variants into the program
// folder; the author's tree is only read. It builds every screen of Info\screens.txt and the
// launcher's figure, then resolves every name the content uses (app/content_references.h). Each
// problem names the author's file relative to the program folder, with "\" separators, and its
// line. Text: one problem a line, the number of names only known while playing (or the list of
// them), and a summary line. JSON: {"problems": [{"file", "line", "message"}...], "unchecked":
// [...], "count"}. Returns kCheckClean, kCheckProblems, or kCheckNoContent when the folder holds no
// Info/screens.txt (or cannot be copied).
int CheckContentTree(const std::string& programFolder, std::ostream& out,
                     const CheckOptions& options = {});

}  // namespace pimbley
