#pragma once
// Runs a program as a child, the same way on every system: standard input from
// nothing, standard output and error into files.
#include <filesystem>
#include <string>
#include <vector>

namespace pimbley::testing {

// Runs `command[0]` with the rest of `command` as its arguments (each one
// argument, never split or expanded by a shell) and waits for it. The result
// is its exit status, or -1 when it could not start or did not end normally.
int RunToFiles(const std::vector<std::string>& command, const std::filesystem::path& out,
               const std::filesystem::path& err);

// The file of the running program (for a test that runs itself again).
std::filesystem::path ThisProgram();

// Sets the environment variable `name` to `value`; null removes it.
void SetEnvironment(const char* name, const char* value);

}  // namespace pimbley::testing
