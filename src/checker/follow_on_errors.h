#pragma once
// The checker's last pass over its findings: a missing file is named with the
// file and line that asked for it, and the errors that only follow from a
// line missing in a state file give way to the one report that says so.
#include <cstdint>
#include <string>
#include <vector>

#include "checker/content_references.h"

namespace pimbley {

// One finding split: "<file>, line <n>: <what>" and "File <path> not found"
// carry a file; other lines are a message alone.
struct Finding {
    std::string file;
    std::int32_t line = 0;
    std::string message;
};

Finding SplitFinding(const std::string& text);

// "File <path> not found" becomes "<file>, line <n>: File <path> not found"
// when `references` knows who named <path>.
void NameReferringFiles(const std::vector<FileReference>& references,
                        std::vector<std::string>& problems);

// For each state file of `missingLines`: every problem of that file from the
// record with the gap on is dropped, and the missing line's own report stands
// where the first of them stood.
void KeepFirstOfShiftedStateFiles(const std::vector<ReferenceProblem>& missingLines,
                                  std::vector<std::string>& problems);

}  // namespace pimbley
