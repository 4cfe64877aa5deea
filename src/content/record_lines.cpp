/*
 * Reads a content file's lines at once and hands them out record by record, reporting any record
 * the file cuts short. Open loads the file, the constructor marks where trailing blank lines
 * begin, and ReadRecord takes only whole records.
 */
#include "content/record_lines.h"

#include <memory>
#include <utility>

#include "content/content_error.h"
#include "content/string_functions.h"
#include "content/text_file.h"

namespace pimbley {

RecordLines::RecordLines(std::string path, std::vector<std::string> lines)
    : path_(std::move(path)), lines_(std::move(lines)), contentEnd_(lines_.size()) {
    while (contentEnd_ > 0 && IsBlankLine(lines_[contentEnd_ - 1])) --contentEnd_;
}

std::optional<RecordLines> RecordLines::Open(const std::string& path) {
    std::unique_ptr<TextStream> stream = OpenTextFile(path, TextStream::kRead, false);
    if (!stream) return std::nullopt;
    std::vector<std::string> lines;
    while (!stream->AtEndOfStream()) lines.push_back(stream->ReadLine());
    stream->Close();
    return RecordLines(path, std::move(lines));
}

bool RecordLines::ReadRecord(std::size_t count, std::vector<std::string>& record,
                             const std::string& expected) {
    record.clear();
    // Checked before reading, so a cut-short record consumes no lines and leaves `record` empty;
    // the report names the line after the file's last.
    if (Remaining() < count) {
        ReportContentError(path_, EndLineNumber(), expected + ", but the file ends");
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) record.push_back(Read());
    return true;
}

}  // namespace pimbley
