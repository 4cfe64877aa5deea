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

// Checks the content tree of the program folder `programFolder` (the folder
// holding Info). The game runs headless on a temporary copy of Info, since its
// start-up writes settings, logs and script variants into the program folder;
// the author's tree is only read. It builds every screen of
// Info\screens.txt and the launcher's figure, then writes each content error,
// missing-file message and event-log line to `out`, one a line, and a summary
// line. Returns kCheckClean, kCheckProblems, or kCheckNoContent when the
// folder holds no Info/screens.txt (or cannot be copied).
int CheckContentTree(const std::string& programFolder, std::ostream& out);

}  // namespace pimbley
