#pragma once
// Readers of the three small files that describe a game object: the object
// file header, the data file (which state, animation, sound and script files
// the object has) and the children file (the objects it contains, each with
// its settings line), and the words of a settings line. What cannot be read
// is reported as it is read; the object acts on the rest
// (CoreGameObject::LoadDataFile, LoadChildrenObjects, ApplySettings).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pimbley {

class TextStream;

// ---- object file header ----

struct ObjectFileHeader {
    std::string kind;                       // line 1
    std::string name;                       // line 2
    std::array<std::int16_t, 4> numbers{};  // lines 3 to 6 (line 3 is the depth)
    std::string dataFile;                   // line 7, as written
    std::string childrenFile;               // line 8, as written, or "nothing"
    std::string settings;                   // line 9
};

// Reads lines 1 to 9 of an open object file. A line missing at the end of the
// file, or a number line that is not a whole number of 16 bits after rounding
// down, is reported as a content error and gives nullopt.
std::optional<ObjectFileHeader> ReadObjectFileHeader(TextStream& file);

// ---- settings words ----

enum class Setting { Other, Visible, State, RunState, XPos, YPos, Depth };

// One word of a settings line ("xpos_30").
struct SettingWord {
    Setting setting = Setting::Other;
    std::string keyword;
    std::optional<std::string> value;    // the second "_" piece; further pieces are ignored
    std::optional<std::int16_t> number;  // xpos and ypos: the value as a whole number
};

SettingWord ParseSettingWord(const std::string& word);

// Reports, as content errors against `file` and `line`, every word of a
// settings line that the line cannot apply: a keyword without its value, a
// position that is not a whole number. ApplySettings skips such words
// silently, so the readers that know where the line came from report them.
void ReportSettingsErrors(const std::string& text, const std::string& file, std::int32_t line);

// ---- data file: four path lines, then a fifth line that must be present ----

enum class DataFileEntry { kStates, kAnimations, kSounds, kScripts };

struct DataFileLine {
    DataFileEntry entry = DataFileEntry::kStates;
    std::string path;  // as written, or "nothing"
    std::int32_t line = 0;
};

class DataFileReader {
  public:
    // A file that cannot be opened shows its message here and gives no lines.
    explicit DataFileReader(const std::string& path);
    ~DataFileReader();
    DataFileReader(const DataFileReader&) = delete;
    DataFileReader& operator=(const DataFileReader&) = delete;

    // The next of the four path lines; null (reported) when the file ends
    // first. The call after the fourth line reads the fifth, which is not
    // used but must be present (reported when it is not), and gives null.
    std::optional<DataFileLine> Next();

  private:
    std::unique_ptr<TextStream> file_;
    int next_ = 0;  // the index of the next path line; past the fourth when done
};

// ---- children file: one child per line ----

struct ChildLine {
    std::string text;   // the whole line, trimmed: the child and its settings words
    std::string child;  // the first word: the child's object file
    // For a line that names a global object ("GlobalObject_<name> ..."): its name.
    std::optional<std::string> globalName;
    std::int32_t line = 0;
};

class ChildrenFileReader {
  public:
    explicit ChildrenFileReader(const std::string& path);
    ~ChildrenFileReader();
    ChildrenFileReader(const ChildrenFileReader&) = delete;
    ChildrenFileReader& operator=(const ChildrenFileReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The next line that names a child; blank lines are passed over, a global
    // object line without its name is reported and passed over. Null at the end.
    std::optional<ChildLine> Next();

  private:
    std::unique_ptr<TextStream> file_;
};

}  // namespace pimbley
