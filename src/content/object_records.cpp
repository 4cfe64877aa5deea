/*
 * Reads an object's record files (state, frame, region, animation and sound files) through
 * RecordLines, which supplies lines, line numbers and fixed-size records. Each reader hands out
 * records in file order. Most report a faulty record against the line that is wrong and go on to
 * the next. A record cut short, or the end of the file, ends reading. Frame records carry
 * placements, which ParsePlacement turns into a value and a set size. An animation file is read in
 * order: picture line, frame file line, then for each state its header and its frame set lines up
 * to "statedone".
 */
#include "content/object_records.h"

#include <cstddef>
#include <utility>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/content_number.h"
#include "content/string_functions.h"

namespace pimbley {

namespace {

bool IsWord(const std::string& text, const char* word) {
    return EqualsIgnoreCase(text, word);
}

// Every number in these records rounds halves to even, unlike object header numbers.
std::optional<std::int32_t> Number(const std::string& text, NumberRange range) {
    return ParseContentNumber(text, RoundMode::HalfEven, range);
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string NumberExpectation(const std::string& what, NumberRange range, const std::string& text) {
    return what + " as " + ExpectedNumberText(range) + ", not " + Quoted(text);
}

// ---- placement lines ----

enum class PlacementOutcome { kOk, kBad, kStableZero };

// The forms are tried in order: '\\', '/', '+', "stable", then a plain number, so a line holding
// both '\\' and '/' is read as the backslash form. For example, "10+5" gives value 15, "stable/3"
// gives value -1 with setSize 3, and "120\\300" gives value 120 with setSize 300. On kBad, problem
// holds the report text.
PlacementOutcome ParsePlacement(const std::string& line, bool horizontal, PlacementRecord& out,
                                std::string& problem) {
    // Reset first, so fields the chosen form does not set keep their defaults.
    out = PlacementRecord{};
    auto piece = [&problem, &line](const std::string& text, std::int32_t& into) {
        std::optional<std::int32_t> n = Number(text, NumberRange::Int16);
        if (!n) {
            problem = "a placement whose pieces are " +
                      std::string(ExpectedNumberText(NumberRange::Int16)) + ", not " + Quoted(line);
            return false;
        }
        into = *n;
        return true;
    };
    auto twoPieces = [&problem, &line](const char* separator, std::vector<std::string>& pieces) {
        // The first space goes, so '120 \300' reads like '120\300'.
        pieces = SplitTokens(SF_remove(line, " "), separator);
        // Fewer than two pieces makes the whole line bad. Pieces past the second are ignored.
        if (pieces.size() < 2) {
            problem = std::string("a placement with a value on both sides of '") + separator +
                      "', not " + Quoted(line);
            return false;
        }
        return true;
    };

    std::vector<std::string> pieces;
    if (line.find('\\') != std::string::npos) {
        if (!twoPieces("\\", pieces)) return PlacementOutcome::kBad;
        // Both sides of '\\' must be 16-bit numbers; "stable" is not accepted here.
        if (!piece(pieces[0], out.value) || !piece(pieces[1], out.setSize))
            return PlacementOutcome::kBad;
        return PlacementOutcome::kOk;
    }
    if (line.find('/') != std::string::npos) {
        if (!twoPieces("/", pieces)) return PlacementOutcome::kBad;
        // "stable" anywhere in the left piece, case ignored, marks it as stable.
        if (ContainsIgnoreCase(pieces[0], "stable")) {
            out.value = -1;
        } else if (!piece(pieces[0], out.value)) {
            return PlacementOutcome::kBad;
        }
        return piece(pieces[1], out.setSize) ? PlacementOutcome::kOk : PlacementOutcome::kBad;
    }
    if (line.find('+') != std::string::npos) {
        if (!twoPieces("+", pieces)) return PlacementOutcome::kBad;
        std::int32_t offset = 0;
        if (!piece(pieces[1], offset)) return PlacementOutcome::kBad;
        if (ContainsIgnoreCase(pieces[0], "stable")) {
            // Beyond the object's position by the offset; 'stable+1' is the
            // object's position itself, 'stable+0' the screen's edge.
            if (offset == 0 && horizontal) return PlacementOutcome::kStableZero;
            // For example, "stable+3" gives -3. Vertically, "stable+0" reaches here and gives 0,
            // while horizontally it comes back as kStableZero.
            out.value = -offset;
            return PlacementOutcome::kOk;
        }
        std::int32_t base = 0;
        if (!piece(pieces[0], base)) return PlacementOutcome::kBad;
        // Each side is checked to 16 bits, but their sum is not: "30000+30000" gives 60000.
        out.value = base + offset;
        return PlacementOutcome::kOk;
    }
    // "stable" with no separator gives -1, the same as a stable left side of '/'.
    if (ContainsIgnoreCase(line, "stable")) {
        out.value = -1;
        return PlacementOutcome::kOk;
    }
    // A plain number may use the full 32-bit range, unlike the pieces of the combined forms. A
    // plain negative such as "-3" reads the same as "stable+3".
    std::optional<std::int32_t> n = Number(line, NumberRange::Int32);
    if (!n) {
        problem = "a placement (a number, 'stable', 'stable+N', 'A+B', 'A/B' or 'A\\B'), not " +
                  Quoted(line);
        return PlacementOutcome::kBad;
    }
    out.value = *n;
    return PlacementOutcome::kOk;
}

}  // namespace

// ---- state file ----

StateFileReader::StateFileReader(const std::string& path) : file_(RecordLines::Open(path)) {}

// Reads the name that starts the next record. False when no record follows:
// the file is over, its first line is "nothing", or a name stands on the
// file's last line (it starts no state).
bool StateFileReader::ReadName() {
    // done_ latches: once it is set, every later call gives false without reading.
    if (done_ || !file_ || file_->AtEnd()) {
        done_ = true;
        return false;
    }
    nameLine_ = file_->NextLineNumber();
    name_ = file_->Read();
    // Only the file's first name is compared with "nothing"; a later state named "nothing" is an
    // ordinary record.
    const bool first = std::exchange(first_, false);
    // AtEnd right after reading the name means the name stood on the last line.
    if ((first && IsWord(name_, "nothing")) || file_->AtEnd()) {
        done_ = true;
        return false;
    }
    return true;
}

std::optional<StateRecord> StateFileReader::Next() {
    std::vector<std::string> record;
    while (ReadName()) {
        // Blank lines at the end of the file end it quietly. A blank line with content after it is
        // reported just below.
        if (IsBlankLine(name_) && file_->OnlyBlankLeft()) break;
        if (IsBlankLine(name_)) {
            // A blank line would shift every record after it by one; it is
            // reported where it stands and passed over.
            ReportContentError(file_->Path(), nameLine_, "a state name, not a blank line");
            continue;
        }
        // A state is the name plus five lines, of which only the first three are kept. When the
        // record is cut short, reading stops, because the records after it can no longer be found.
        if (!file_->ReadRecord(
                5, record,
                "the sound, animation and script lines and two further lines of state " +
                    Quoted(name_))) {
            break;
        }
        static constexpr const char* kValueNames[] = {"sound", "animation", "script"};
        std::int32_t blank = 0;
        // Only the first blank of the three is reported. For example, a blank animation line sets
        // blank to 2, so the report goes to nameLine_ + 2.
        for (std::int32_t i = 0; i < 3 && blank == 0; ++i) {
            if (IsBlankLine(record[static_cast<std::size_t>(i)])) blank = i + 1;
        }
        if (blank != 0) {
            ReportContentError(file_->Path(), nameLine_ + blank,
                               std::string("the ") + kValueNames[blank - 1] + " line of state " +
                                   Quoted(name_) + " (a name or \"nothing\"), not a blank line");
            // The faulty state is skipped, and the loop reads the next name right after its five
            // lines.
            continue;
        }
        return StateRecord{name_, record[0], record[1], record[2], nameLine_};
    }
    done_ = true;
    return std::nullopt;
}

// ---- frame file ----

FrameFileReader::FrameFileReader(const std::string& path) : file_(RecordLines::Open(path)) {}

std::optional<FrameRecord> FrameFileReader::Next() {
    std::vector<std::string> record;
    // Blank lines at the end of the file end it without a report.
    while (file_ && !file_->AtEnd() && !file_->OnlyBlankLeft()) {
        FrameRecord frame;
        frame.line = file_->NextLineNumber();
        // The nine lines are the name, region file, x, y, textureX, textureY, width and height,
        // then a ninth that is read but not used here.
        if (!file_->ReadRecord(9, record, "the nine lines of a frame")) break;
        frame.name = TrimSpaces(record[0]);
        frame.regionFile = record[1];

        std::string problem;
        std::int32_t badLine = 0;
        switch (ParsePlacement(record[2], true, frame.x, problem)) {
            // The frame is returned at once, with y and the four numbers left at their defaults.
            // The caller tells it apart by horizontalStableZero.
            case PlacementOutcome::kStableZero:
                frame.horizontalStableZero = true;
                return frame;
            case PlacementOutcome::kBad:
                // Report lines count from the frame's first line: x is at +2, y at +3, and the
                // four numbers at +4 to +7.
                badLine = frame.line + 2;
                break;
            case PlacementOutcome::kOk:
                break;
        }
        if (badLine == 0 &&
            ParsePlacement(record[3], false, frame.y, problem) != PlacementOutcome::kOk) {
            badLine = frame.line + 3;
        }
        std::int32_t* const numbers[] = {&frame.textureX, &frame.textureY, &frame.width,
                                         &frame.height};
        static constexpr const char* kNumberNames[] = {"textureX", "textureY", "width", "height"};
        // Each check runs only while badLine is 0, so only the first faulty line of a frame is
        // reported.
        for (std::size_t i = 0; i < 4 && badLine == 0; ++i) {
            std::optional<std::int32_t> n = Number(record[4 + i], NumberRange::Int32);
            if (!n) {
                badLine = frame.line + 4 + static_cast<std::int32_t>(i);
                problem = NumberExpectation(std::string("the frame's ") + kNumberNames[i],
                                            NumberRange::Int32, record[4 + i]);
            } else {
                *numbers[i] = *n;
            }
        }
        if (badLine != 0) {
            ReportContentError(file_->Path(), badLine,
                               problem + " (frame " + Quoted(frame.name) + ")");
            // A faulty frame is skipped, and the next record starts right after its nine lines.
            continue;
        }
        return frame;
    }
    // Dropping the stream makes every later call give null at once.
    file_.reset();
    return std::nullopt;
}

// ---- region files ----

std::vector<RegionRecord> ReadRegionFile(const std::string& path) {
    std::vector<RegionRecord> regions;
    std::optional<RecordLines> file = RecordLines::Open(path);
    // A file that cannot be opened, an empty file, or one whose first line is "nothing" gives no
    // regions.
    if (!file || file->AtEnd()) return regions;
    std::int32_t nameLine = file->NextLineNumber();
    std::string name = file->Read();
    if (IsWord(name, "nothing")) return regions;
    std::vector<std::string> record;
    // A name on the file's last line starts no region.
    while (!file->AtEnd()) {
        // A blank name followed only by blank lines ends quietly. A blank name with content after
        // it is read as a region name.
        if (IsBlankLine(name) && file->OnlyBlankLeft()) break;
        if (!file->ReadRecord(4, record, "the X1, Y1, X2 and Y2 lines of region " + Quoted(name)))
            break;
        static constexpr const char* kCorners[] = {"X1", "Y1", "X2", "Y2"};
        std::int16_t corners[4] = {};
        bool ok = true;
        // A bad corner drops only its own region; later regions are still read.
        for (int i = 0; i < 4 && ok; ++i) {
            std::optional<std::int32_t> n =
                Number(record[static_cast<std::size_t>(i)], NumberRange::Int16);
            if (!n) {
                // nameLine + 1 + i puts X1 on the line after the region's name.
                ReportContentError(
                    path, nameLine + 1 + i,
                    NumberExpectation(std::string(kCorners[i]) + " of region " + Quoted(name),
                                      NumberRange::Int16, record[static_cast<std::size_t>(i)]));
                ok = false;
            } else {
                corners[i] = static_cast<std::int16_t>(*n);
            }
        }
        if (ok) regions.push_back({name, corners[0], corners[1], corners[2], corners[3]});
        if (file->AtEnd()) break;
        nameLine = file->NextLineNumber();
        name = file->Read();
    }
    return regions;
}

// ---- animation file ----

AnimationFileReader::AnimationFileReader(const std::string& path)
    : path_(path), file_(RecordLines::Open(path)) {}

// The header lines are read in call order, so the fixed line numbers 1 and 2 hold only when
// PictureLine is called first, FrameFileLine second, and both before NextState.
std::optional<std::string> AnimationFileReader::HeaderLine(std::int32_t line,
                                                           const char* expected) {
    if (!file_) return std::nullopt;
    if (file_->AtEnd()) {
        ReportContentError(path_, line, std::string(expected) + ", but the file ends");
        return std::nullopt;
    }
    return file_->Read();
}

std::optional<std::string> AnimationFileReader::PictureLine() {
    return HeaderLine(1, "the picture path or \"nothing\"");
}

std::optional<std::string> AnimationFileReader::FrameFileLine() {
    return HeaderLine(2, "the frame file path");
}

std::optional<AnimationStateHeader> AnimationFileReader::NextState() {
    // closed_ tells whether the current state ended with "statedone". It is cleared here and set
    // by NextFrameSet.
    closed_ = false;
    if (!file_ || file_->AtEnd() || file_->OnlyBlankLeft()) return std::nullopt;
    AnimationStateHeader state;
    state.line = file_->NextLineNumber();
    state.name = file_->Read();
    std::vector<std::string> header;
    if (!file_->ReadRecord(
            3, header,
            "the interval, loop and directive lines of animation state " + Quoted(state.name))) {
        // A cut-short state header ends the file: dropping the stream makes all later calls give
        // null.
        file_.reset();
        return std::nullopt;
    }
    state.interval = header[0];
    state.loop = header[1];
    state.directive = header[2];
    return state;
}

std::optional<std::int16_t> AnimationFileReader::Interval(const AnimationStateHeader& state) {
    if (std::optional<std::int32_t> interval = Number(state.interval, NumberRange::Int16))
        return static_cast<std::int16_t>(*interval);
    // The interval is parsed only when asked for, and a bad one is reported against state.line +
    // 1, the interval line.
    ReportContentError(path_, state.line + 1,
                       NumberExpectation("the interval of animation state " + Quoted(state.name) +
                                             " in milliseconds",
                                         NumberRange::Int16, state.interval));
    return std::nullopt;
}

std::optional<FrameSetLine> AnimationFileReader::NextFrameSet(const AnimationStateHeader& state) {
    while (file_ && !file_->AtEnd()) {
        FrameSetLine frameSet;
        frameSet.line = file_->NextLineNumber();
        const std::string& line = file_->Read();
        // The whole line is compared with "statedone", case ignored.
        if (IsWord(line, "statedone")) {
            closed_ = true;
            return std::nullopt;
        }
        frameSet.frames = SplitTokens(line, " ");
        // A line with no frame names is reported and passed over, and the loop reads the next
        // line.
        if (frameSet.frames.empty()) {
            ReportContentError(
                path_, frameSet.line,
                "frame names on each frame set line of animation state " + Quoted(state.name));
            continue;
        }
        return frameSet;
    }
    // A stream still held here means the file ended before "statedone". Dropping it makes this
    // report happen once.
    if (file_) {
        ReportContentError(
            path_, file_->EndLineNumber(),
            "\"statedone\" to end animation state " + Quoted(state.name) + ", but the file ends");
        file_.reset();
    }
    return std::nullopt;
}

// ---- sound file ----

SoundFileReader::SoundFileReader(const std::string& path) : file_(RecordLines::Open(path)) {}

std::optional<SoundRecord> SoundFileReader::Next() {
    std::vector<std::string> record;
    // Blank lines at the end of the file end it quietly.
    if (!file_ || file_->AtEnd() || file_->OnlyBlankLeft()) return std::nullopt;
    const std::int32_t line = file_->NextLineNumber();
    // The four lines are taken as they are, with no checks. A short record drops the stream, so
    // later calls give null.
    if (!file_->ReadRecord(4, record, "the four lines of a sound")) {
        file_.reset();
        return std::nullopt;
    }
    return SoundRecord{record[0], record[1], record[2], record[3], line};
}

}  // namespace pimbley
