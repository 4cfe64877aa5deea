#pragma once
// Reading what a run of the program left behind: text files, their lines, and
// whether expected lines follow one another.
#include <filesystem>
#include <string>
#include <vector>

namespace pimbley::testing {

// The lines of a text, CRLF or LF, without their line breaks.
std::vector<std::string> Lines(const std::string& text);

// True when every expected line occurs in `lines`, each after the one before.
// Otherwise `why` names the first that does not follow.
bool ContainsInOrder(const std::vector<std::string>& lines,
                     const std::vector<std::string>& expected, std::string& why);

}  // namespace pimbley::testing
