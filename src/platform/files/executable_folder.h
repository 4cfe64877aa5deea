#pragma once
// Where the running program lies: the default program folder, which holds the
// content tree and the settings files beside the executable.
#include <string>

namespace pimbley::platform {

// The absolute folder of the running executable. When the system cannot tell,
// the folder of `argv0` (made absolute); empty when neither gives one.
std::string ExecutableFolder(const char* argv0);

// A program folder as the program holds it (AppPath): absolute, no trailing
// separator.
std::string ProgramFolderText(const std::string& folder);

}  // namespace pimbley::platform
