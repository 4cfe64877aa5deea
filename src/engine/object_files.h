#pragma once
// The object file header and the settings line. An object file names the
// object's kind and name, four numbers, its data file, its children file and
// its own settings line; a settings line sets up an object (visibility,
// position, initial state, a state to run once). The data file and children
// file are read by the object itself (CoreGameObject::LoadDataFile,
// LoadChildrenObjects, ApplySettings in content/object_files.cpp).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pimbley {

class TextStream;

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

// Reports, as content errors against `file` and `line`, every word of a
// settings line that the line cannot apply: a keyword without its value, a
// position that is not a whole number. ApplySettings skips such words
// silently, so the readers that know where the line came from report them.
void ReportSettingsErrors(const std::string& text, const std::string& file, std::int32_t line);

}  // namespace pimbley
