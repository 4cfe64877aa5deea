#include "content/content_error.h"

#include <algorithm>

#include "program/message_box.h"
#include "program/program_state.h"

namespace pimbley {

std::string ContentErrorText(const std::string& file, std::int32_t line,
                             const std::string& expected) {
    return file + ", line " + std::to_string(line) + ": expected " + expected;
}

void ReportContentError(const std::string& file, std::int32_t line, const std::string& expected) {
    ReportContentProblem(ContentErrorText(file, line, expected));
}

void ReportContentProblem(const std::string& text) {
    ProgramState& program = Program();
    // A faulty file is often read more than once (a screen built again, a
    // shared state file); its error is worth one report, not one per read.
    auto& seen = program.diagnostics.contentErrors;
    if (std::find(seen.begin(), seen.end(), text) != seen.end()) return;
    seen.push_back(text);
    if (program.diagnostics.logEvent) program.diagnostics.logEvent(text);
    // The message box services print what they show to stderr as well.
    ShowMessageBox(text);
}

}  // namespace pimbley
