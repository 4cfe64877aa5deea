#pragma once
// Reporting content errors: content is data and can be wrong. A report names
// the file, the line and what was expected there; it is shown once per program
// state (message box, stderr through the message box service, the event log)
// and kept in Program().diagnostics.contentErrors. The caller then skips the faulty record
// and goes on.
#include <cstdint>
#include <string>

namespace pimbley {

// The text of a report: "<file>, line <line>: expected <expected>".
std::string ContentErrorText(const std::string& file, std::int32_t line,
                             const std::string& expected);

void ReportContentError(const std::string& file, std::int32_t line, const std::string& expected);

// A content error that belongs to no one line of a file (what the content does
// while it plays); reported the same way, once per text.
void ReportContentProblem(const std::string& text);

}  // namespace pimbley
