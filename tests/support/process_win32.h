#pragma once
// Starting a program on Windows, shared by the test helpers that do it.
#include <windows.h>

#include <string>
#include <vector>

namespace pimbley::testing {

// `command` as one Windows command line: each word quoted so that the C
// runtime's parser gives it back to the program as one argument, unchanged.
std::wstring CommandLine(const std::vector<std::string>& command);

// Starts `command` (looked up on PATH when it names no folder) with its
// standard streams on `in`, `out` and `err`, which must be inheritable (output and error may be
// one), and `environment` (a CreateProcessW block of wide strings, or null for this process's). The
// handles are closed here. The process's handle, or null when it did not start; `processId` gets
// its id.
HANDLE StartChild(const std::vector<std::string>& command, wchar_t* environment, HANDLE in,
                  HANDLE out, HANDLE err, DWORD& processId);

}  // namespace pimbley::testing
