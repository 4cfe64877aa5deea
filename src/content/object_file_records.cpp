/*
 * Reads the small files that describe a game object, reporting each faulty line as a content error
 * and leaving the rest to the caller. ReadObjectFileHeader walks the nine header lines in order
 * and stops at the first failure. ParseSettingWord splits one settings word on "_", and
 * ReportSettingsErrors runs it over a whole settings line. DataFileReader and ChildrenFileReader
 * each own an opened text stream and hand out one line per Next call. The data file reader steps
 * through a fixed table of four expected path lines, then checks for a fifth.
 */
#include "content/object_file_records.h"

#include <iterator>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/content_number.h"
#include "content/record_lines.h"
#include "content/string_functions.h"
#include "content/text_file.h"

namespace pimbley {

namespace {

// Any keyword not in the table, such as "colour", is Setting::Other, which ReportSettingsErrors
// passes over.
Setting SettingOf(const std::string& keyword) {
    static const struct {
        const char* word;
        Setting setting;
    } kKeywords[] = {
        {"visible", Setting::Visible}, {"state", Setting::State}, {"runstate", Setting::RunState},
        {"xpos", Setting::XPos},       {"ypos", Setting::YPos},   {"depth", Setting::Depth},
    };
    for (const auto& k : kKeywords) {
        if (EqualsIgnoreCase(keyword, k.word)) return k.setting;
    }
    return Setting::Other;
}

struct DataFileEntryText {
    DataFileEntry entry;
    const char* expected;
};

// The order of this table is the order of the lines in a data file. Each text is what a report
// says was expected when that line is missing.
constexpr DataFileEntryText kDataFileEntries[] = {
    {DataFileEntry::kStates, "the state file path or \"nothing\""},
    {DataFileEntry::kAnimations, "the animation file path or \"nothing\""},
    {DataFileEntry::kSounds, "the sound file path or \"nothing\""},
    {DataFileEntry::kScripts, "the script file path or \"nothing\""},
};
// next_ is measured against this count: 0 to 3 index the table, 4 means the fifth line is due, and
// 5 means done.
constexpr int kDataFileEntryCount = static_cast<int>(std::size(kDataFileEntries));

}  // namespace

// ---- object file header ----

std::optional<ObjectFileHeader> ReadObjectFileHeader(TextStream& file) {
    ObjectFileHeader header;
    auto readText = [&file](std::string& into, const char* expected) {
        if (file.AtEndOfStream()) {
            ReportContentError(file.Path(), file.LineNumber() + 1,
                               std::string(expected) + ", but the file ends");
            return false;
        }
        into = file.ReadLine();
        return true;
    };
    if (!readText(header.kind, "the object's kind")) return std::nullopt;
    if (!readText(header.name, "the object's name")) return std::nullopt;
    // Header numbers round down, so "2.9" gives 2 and "-0.5" gives -1. One number outside 16 bits
    // stops the whole header.
    for (std::int16_t& number : header.numbers) {
        std::optional<std::int32_t> n =
            ReadContentNumber(file, RoundMode::Down, NumberRange::Int16);
        if (!n) return std::nullopt;
        number = static_cast<std::int16_t>(*n);
    }
    if (!readText(header.dataFile, "the data file path")) return std::nullopt;
    if (!readText(header.childrenFile, "the children file path or \"nothing\""))
        return std::nullopt;
    if (!readText(header.settings, "the object's settings line (it may be empty)"))
        return std::nullopt;
    return header;
}

// ---- settings words ----

SettingWord ParseSettingWord(const std::string& word) {
    SettingWord parsed;
    // For example, "xpos_30_x" splits into "xpos", "30" and "x", giving keyword "xpos", value "30"
    // and number 30. "visible" alone has no value.
    const std::vector<std::string> pieces = SplitTokens(word, "_");
    if (pieces.empty()) return parsed;
    parsed.keyword = pieces[0];
    parsed.setting = SettingOf(pieces[0]);
    if (pieces.size() >= 2) parsed.value = pieces[1];
    // Positions round halves to even, unlike header numbers: "xpos_2.5" gives 2 and "xpos_3.5"
    // gives 4. A value outside 16 bits leaves number empty, with no report here.
    if ((parsed.setting == Setting::XPos || parsed.setting == Setting::YPos) && parsed.value) {
        if (std::optional<std::int32_t> n =
                ParseContentNumber(*parsed.value, RoundMode::HalfEven, NumberRange::Int16)) {
            parsed.number = static_cast<std::int16_t>(*n);
        }
    }
    return parsed;
}

void ReportSettingsErrors(const std::string& text, const std::string& file, std::int32_t line) {
    for (const std::string& word : SplitTokens(text, " ")) {
        const SettingWord parsed = ParseSettingWord(word);
        if (parsed.setting == Setting::Other) continue;
        // A missing value is reported for every known keyword, but an unreadable value is reported
        // only for xpos and ypos. The other settings keep their value text as it is.
        if (!parsed.value) {
            ReportContentError(file, line,
                               "a value after \"" + parsed.keyword + "_\" in '" + word + "'");
        } else if ((parsed.setting == Setting::XPos || parsed.setting == Setting::YPos) &&
                   !parsed.number) {
            ReportContentError(file, line, "a whole number from -32768 to 32767 in '" + word + "'");
        }
    }
}

// ---- data file ----

DataFileReader::DataFileReader(const std::string& path)
    : file_(OpenTextFile(path, TextStream::kRead, false)) {}

DataFileReader::~DataFileReader() = default;

std::optional<DataFileLine> DataFileReader::Next() {
    // Once next_ passes the count, every call gives null without reading.
    if (!file_ || next_ > kDataFileEntryCount) return std::nullopt;
    if (next_ == kDataFileEntryCount) {
        next_ = kDataFileEntryCount + 1;
        // The fifth line is read and dropped. next_ is moved past the count first, so this check
        // runs only once.
        if (file_->AtEndOfStream()) {
            ReportContentError(
                file_->Path(), file_->LineNumber() + 1,
                "a fifth line (it is not used, but must be present), but the file ends");
        } else {
            file_->ReadLine();
        }
        return std::nullopt;
    }
    const DataFileEntryText& entry = kDataFileEntries[next_];
    if (file_->AtEndOfStream()) {
        // A file cut short keeps what came before the missing line.
        ReportContentError(file_->Path(), file_->LineNumber() + 1,
                           std::string(entry.expected) + ", but the file ends");
        // Moving next_ past the count makes later calls give null at once, so a short file gets
        // one report, not one per missing entry.
        next_ = kDataFileEntryCount + 1;
        return std::nullopt;
    }
    ++next_;
    DataFileLine line;
    line.entry = entry.entry;
    line.path = file_->ReadLine();
    // After ReadLine, LineNumber() is the line of the path just read, which callers use in their
    // own reports.
    line.line = file_->LineNumber();
    return line;
}

// ---- children file ----

ChildrenFileReader::ChildrenFileReader(const std::string& path)
    : file_(OpenTextFile(path, TextStream::kRead, false)) {}

ChildrenFileReader::~ChildrenFileReader() = default;

std::optional<ChildLine> ChildrenFileReader::Next() {
    // A file that could not be opened has no stream, so the first call gives null.
    while (file_ && !file_->AtEndOfStream()) {
        ChildLine child;
        child.text = TrimSpaces(file_->ReadLine());
        child.line = file_->LineNumber();
        if (child.text.empty()) continue;  // no child reference on it
        // For example, "GlobalObject_Hero xpos_10" gives child "GlobalObject_Hero". Splitting that
        // on "_" gives "GlobalObject" and "Hero", so globalName is "Hero".
        child.child = SF_splitLeft(child.text, " ");
        // The whole line is searched, case ignored. "GlobalObject" anywhere on it, even in a
        // settings word, makes the second "_" piece of the child the global name.
        if (ContainsIgnoreCase(child.text, "GlobalObject")) {
            const std::vector<std::string> pieces = SplitTokens(child.child, "_");
            if (pieces.size() < 2) {
                ReportContentError(file_->Path(), child.line,
                                   "a global object name after \"_\" in '" + child.child + "'");
                continue;
            }
            child.globalName = pieces[1];
        }
        return child;
    }
    return std::nullopt;
}

}  // namespace pimbley
