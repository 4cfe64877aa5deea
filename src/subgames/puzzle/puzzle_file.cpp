/*
 * Reads a puzzle file into its six header lines and a list of piece definitions. ReadPuzzleFile
 * copies the header, then reads each definition as a fixed sequence of lines through
 * DefinitionReader: kind, numbers, a flag, two positions, texts, then layer names up to
 * "endlayers" and a closing line. DefinitionReader reports each bad value and marks the definition
 * faulty, and a faulty definition is dropped when it ends. The file ending early stops all reading
 * with one report and keeps the definitions finished before it.
 */
#include "subgames/puzzle/puzzle_file.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/content_number.h"
#include "content/text_file.h"

namespace pimbley {

namespace {

// Only spaces and tabs are trimmed.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The exact value of a content number, fraction kept; null when the text is
// no number the content readers accept.
std::optional<double> DecimalValue(std::string_view text) {
    // ParseContentNumber decides what counts as a number. from_chars then rereads the text so that
    // the fraction survives: "2.5" gives 2.5 here, not a rounded 2.
    if (!ParseContentNumber(text, RoundMode::HalfEven, NumberRange::Int32)) return std::nullopt;
    text = TrimBlanks(text);
    bool negative = false;
    // The sign is removed and applied again afterwards, because from_chars does not accept a
    // leading '+'.
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) value = 0;  // tiny: 0
    return negative ? -value : value;
}

// Reads one definition's lines in order and remembers the first fault; every
// read after the end of the file is the one "ends early" fault.
class DefinitionReader {
  public:
    explicit DefinitionReader(TextStream& file) : file_(file) {}

    bool ended() const { return ended_; }
    bool faulty() const { return faulty_; }
    void StartDefinition() { faulty_ = false; }

    // Once the end has been met, every later call returns null without another report. This is why
    // a short file gives exactly one "ends early" error, placed on the line after the last one
    // read.
    std::optional<std::string> Line() {
        if (ended_) return std::nullopt;
        if (file_.AtEndOfStream()) {
            ended_ = true;
            ReportContentError(file_.Path(), file_.LineNumber() + 1,
                               "the line \"endobjectdefinitions\", but the file ends");
            return std::nullopt;
        }
        return file_.ReadLine();
    }

    // A whole number, rounded, within 16 bits.
    std::int32_t Number() {
        const std::optional<std::string> line = Line();
        if (!line) return 0;
        const std::optional<std::int32_t> value =
            ParseContentNumber(*line, RoundMode::HalfEven, NumberRange::Int16);
        if (!value) return Fault(ExpectedNumberText(NumberRange::Int16));
        return *value;
    }

    // A position: the file's number plus the grid origin, rounded once.
    std::int32_t Position(std::int16_t origin) {
        const std::optional<std::string> line = Line();
        if (!line) return 0;
        const std::optional<double> value = DecimalValue(*line);
        if (!value) return Fault("a number");
        // The origin is added before rounding so the value is rounded only once. For example, 0.5
        // plus origin 75 is 75.5, which becomes 76; rounding 0.5 first would give 0 and then 75.
        const double whole = std::nearbyint(*value + origin);  // halves to even
        // A result outside 16 bits is reported as a fault rather than clamped.
        if (!(whole >= -32768.0 && whole <= 32767.0)) {
            return Fault("a position that stays within -32768 to 32767 on the board");
        }
        return static_cast<std::int32_t>(whole);
    }

    bool Flag() {
        const std::optional<std::string> line = Line();
        if (!line) return false;
        const std::string_view word = TrimBlanks(*line);
        // "true" and "false" match in any case. Any other number is true when it is nonzero, so
        // "0.5" is true and "0" is false.
        if (EqualsIgnoreCase(word, "true")) return true;
        if (EqualsIgnoreCase(word, "false")) return false;
        const std::optional<double> value = DecimalValue(word);
        if (!value) return Fault("\"True\", \"False\" or a number") != 0;
        return *value != 0;
    }

    // Text never faults. At the end of the file it gives an empty string.
    std::string Text() { return Line().value_or(std::string()); }

    std::int32_t LineNumber() const { return file_.LineNumber(); }
    const std::string& Path() const { return file_.Path(); }

  private:
    // The fault is placed at the current line number, that is, on the line just read.
    std::int32_t Fault(const std::string& expected) {
        ReportContentError(file_.Path(), file_.LineNumber(), expected);
        faulty_ = true;
        return 0;
    }

    TextStream& file_;
    bool ended_ = false;
    bool faulty_ = false;
};

bool IsWordLine(const std::string& line, std::string_view word) {
    return EqualsIgnoreCase(TrimBlanks(line), word);
}

}  // namespace

PuzzleFileContents ReadPuzzleFile(TextStream& file, std::int16_t originX, std::int16_t originY) {
    PuzzleFileContents contents;
    DefinitionReader in(file);
    for (std::string& line : contents.header) {
        std::optional<std::string> read = in.Line();
        // A file shorter than the header returns at once, and the header lines it did not reach
        // stay empty.
        if (!read) return contents;
        line = std::move(*read);
    }

    while (true) {
        in.StartDefinition();
        if (!in.Line()) return contents;  // line 1: not used
        const std::optional<std::string> opener = in.Line();
        // The marker is looked for in a definition's second line, so it ends the file normally
        // after that definition's unused first line.
        if (!opener || IsWordLine(*opener, "endobjectdefinitions")) return contents;

        PuzzlePieceDefinition piece;
        PuzzlePieceMemento& r = piece.record;
        // Reading goes on after a fault, so every field consumes its own line and the next
        // definition still starts in step.
        piece.kind = in.Text();
        r.m_nVelocityX = in.Number();
        r.m_nVelocityY = in.Number();
        r.m_nAccelerationX = in.Number();
        r.m_nAccelerationY = in.Number();
        r.m_nMass = in.Number();
        r.m_bMovable = in.Flag();
        r.m_nXPos = in.Position(originX);
        r.m_nYPos = in.Position(originY);
        r.m_nGridPosX = in.Number();
        r.m_nGridPosY = in.Number();
        r.m_nTemperature = in.Number();
        r.m_strState = in.Text();
        r.m_bVisible = in.Flag();
        r.m_strSubType = in.Text();
        in.Line();  // lines 18 and 19: the angle, always 0
        in.Line();
        r.m_nAngle = 0;
        r.m_strTag = in.Text();
        in.Line();  // line 21: not used
        while (true) {
            const std::optional<std::string> layer = in.Line();
            if (!layer) return contents;
            if (IsWordLine(*layer, "endlayers")) break;
            // The layers are keyed by name within one piece.
            bool repeated = false;
            // Layer names are compared ignoring case. "Glow" after "glow" is reported and skipped,
            // and reading goes on to the next layer.
            for (const variable& existing : *r.m_ptrLayers) {
                repeated = repeated || EqualsIgnoreCase(existing.m_strName, *layer);
            }
            if (repeated) {
                ReportContentError(
                    in.Path(), in.LineNumber(),
                    "a layer name not used before in this definition, not '" + *layer + "' again");
                continue;
            }
            variable value;
            value.m_strName = *layer;
            // The layer's value is its own name.
            value.m_pValue = *layer;
            r.m_ptrLayers->push_back(std::move(value));
        }
        if (!in.Line()) return contents;  // the closing line: not used
        if (in.ended()) return contents;
        // A definition with any faulty value is dropped whole, and the definitions after it are
        // still read.
        if (!in.faulty()) contents.pieces.push_back(std::move(piece));
    }
}

std::optional<PuzzleFileContents> LoadPuzzleFile(const std::string& path, std::int16_t originX,
                                                 std::int16_t originY) {
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    // A file that cannot be opened gives null. A file that opens always gives contents, even when
    // faults were reported.
    if (!file) return std::nullopt;
    return ReadPuzzleFile(*file, originX, originY);
}

}  // namespace pimbley
