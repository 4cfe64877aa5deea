#pragma once
// Starting a program on Windows, shared by the test helpers that do it.
#include <string>
#include <vector>

namespace pimbley::testing {

// `command` as one Windows command line: each word quoted so that the C
// runtime's parser gives it back to the program as one argument, unchanged.
std::wstring CommandLine(const std::vector<std::string>& command);

}  // namespace pimbley::testing
