/*
 * Post-processes the checker's finding texts. SplitFinding parses a text into file, line and
 * message. The two passes rely on it: one attaches the referring file and line to "not found"
 * reports, and the other collapses the errors that follow from a missing state-file line into that
 * line's own report.
 */
#include "checker/follow_on_errors.h"

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"

namespace pimbley {

namespace {

// Lets a path written with '/' match the same path written with '\'.
std::string Backslashed(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

Finding SplitFinding(const std::string& text) {
    static const std::string kLine = ", line ";
    // A text may contain ", line " more than once. A match not followed by digits and ": " is
    // passed over, and the search resumes one character later.
    for (std::size_t at = text.find(kLine); at != std::string::npos;
         at = text.find(kLine, at + 1)) {
        std::size_t digits = at + kLine.size();
        if (digits < text.size() && text[digits] == '-') ++digits;
        std::size_t end = digits;
        while (end < text.size() && end - digits < 9 &&
               std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end == digits || text.compare(end, 2, ": ") != 0) continue;
        const std::int32_t line = static_cast<std::int32_t>(
            std::stol(text.substr(at + kLine.size(), end - at - kLine.size())));
        return {text.substr(0, at), line, text.substr(end + 2)};
    }
    static const std::string kFile = "File ";
    static const std::string kNotFound = " not found";
    // The text must start with "File " and end with " not found", with something between them. The
    // message stays the whole text.
    if (text.rfind(kFile, 0) == 0 && text.size() > kFile.size() + kNotFound.size() &&
        text.compare(text.size() - kNotFound.size(), kNotFound.size(), kNotFound) == 0) {
        return {text.substr(kFile.size(), text.size() - kFile.size() - kNotFound.size()), 0, text};
    }
    return {std::string(), 0, text};
}

void NameReferringFiles(const std::vector<FileReference>& references,
                        std::vector<std::string>& problems) {
    for (std::string& problem : problems) {
        const Finding finding = SplitFinding(problem);
        // Only the plain "File <path> not found" shape qualifies: no line, a file, and a message
        // equal to the whole text. The first reference to that path, compared ignoring case and
        // slash direction, supplies the prefix.
        if (finding.line != 0 || finding.file.empty() || finding.message != problem) continue;
        for (const FileReference& reference : references) {
            if (!EqualsIgnoreCase(Backslashed(reference.path), Backslashed(finding.file))) continue;
            problem = reference.file + ", line " + std::to_string(reference.line) + ": " + problem;
            break;
        }
    }
}

// The list is rebuilt once for each missing line, so several gaps are applied one after another.
void KeepFirstOfShiftedStateFiles(const std::vector<ReferenceProblem>& missingLines,
                                  std::vector<std::string>& problems) {
    for (const ReferenceProblem& missing : missingLines) {
        const std::string report = ContentErrorText(missing.file, missing.line, missing.expected);
        std::vector<std::string> kept;
        bool placed = false;
        for (const std::string& problem : problems) {
            const Finding finding = SplitFinding(problem);
            // The record with the gap starts at most five lines before it.
            const bool followsOn = EqualsIgnoreCase(finding.file, missing.file) &&
                                   finding.line >= missing.line - 5 && problem != report;
            if (!followsOn) {
                // Copies of the report that are already in the list are kept once, so a repeated
                // report is never doubled.
                if (problem == report && placed) continue;
                if (problem == report) placed = true;
                kept.push_back(problem);
                continue;
            }
            if (!placed) {
                kept.push_back(report);
                placed = true;
            }
        }
        // If nothing was dropped, the report is appended at the end.
        if (!placed) kept.push_back(report);
        problems = std::move(kept);
    }
}

}  // namespace pimbley
