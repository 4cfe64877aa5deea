#pragma once
// A content file read whole, as a sequence of fixed-length records: a cursor
// over its lines, with 1-based line numbers for reports.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pimbley {

class RecordLines {
  public:
    // Null when the file cannot be opened (its own message has been shown).
    static std::optional<RecordLines> Open(const std::string& path);
    const std::string& Path() const { return path_; }
    bool AtEnd() const { return next_ >= lines_.size(); }
    // Nothing but blank lines is left: an editor's trailing empty lines end
    // the file rather than start a record.
    bool OnlyBlankLeft() const { return next_ >= contentEnd_; }
    std::size_t Remaining() const { return lines_.size() - next_; }
    // The number of the line the next Read returns.
    std::int32_t NextLineNumber() const { return static_cast<std::int32_t>(next_ + 1); }
    // The number of the line just after the file's last line.
    std::int32_t EndLineNumber() const { return static_cast<std::int32_t>(lines_.size() + 1); }
    const std::string& Read() { return lines_[next_++]; }

    // Reads `count` lines of one record. When the file ends first, reports the
    // record as cut short ("<expected>, but the file ends") and returns false.
    bool ReadRecord(std::size_t count, std::vector<std::string>& record,
                    const std::string& expected);

  private:
    RecordLines(std::string path, std::vector<std::string> lines);

    std::string path_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::size_t contentEnd_ = 0;
};

}  // namespace pimbley
