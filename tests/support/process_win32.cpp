/*
 * Starts a child with CreateProcessW and builds its command line so that the C runtime splits it
 * back into the same arguments. The child gets inherited handles for its standard streams.
 * RunToFiles opens NUL for input and the two output files, lets StartChild close the parent's
 * copies, then waits for the child and returns its exit code.
 */
#include "support/process_win32.h"

#include <stdlib.h>
#include <windows.h>

#include "support/process_support.h"

namespace pimbley::testing {

namespace {

// One argument as the C runtime's command-line parser reads it back.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    // Backslashes are counted rather than copied until the next character shows whether they stand
    // before a quote. Before a quote they are doubled plus one; elsewhere they are kept as they
    // are. At the end they are doubled, because the closing quote follows. For a\"b the result is
    // "a\\\"b".
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE OpenForChild(const std::filesystem::path& file, bool write) {
    // Inheritable, so a child started with inheritance on can use the handle.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // A write handle creates or truncates its file, while a read handle requires the file to
    // exist.
    return CreateFileW(file.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::wstring CommandLine(const std::vector<std::string>& command) {
    std::wstring line;
    for (const std::string& word : command) {
        if (!line.empty()) line.push_back(L' ');
        line += Quoted(std::filesystem::path(word).wstring());
    }
    return line;
}

HANDLE StartChild(const std::vector<std::string>& command, wchar_t* environment, HANDLE in,
                  HANDLE out, HANDLE err, DWORD& processId) {
    std::wstring line = CommandLine(command);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // An empty command never reaches CreateProcessW. The mutable line.data() is passed because
    // CreateProcessW may write into its command-line buffer.
    const BOOL started =
        !command.empty() && CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                           environment != nullptr ? CREATE_UNICODE_ENVIRONMENT : 0,
                                           environment, nullptr, &startup, &process);
    // Output and error may be one handle.
    for (HANDLE h : {in, out, err == out ? INVALID_HANDLE_VALUE : err}) {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    if (!started) return nullptr;
    // Only the process handle goes back to the caller, who must close it.
    CloseHandle(process.hThread);
    processId = process.dwProcessId;
    return process.hProcess;
}

int RunToFiles(const std::vector<std::string>& command, const std::filesystem::path& out,
               const std::filesystem::path& err) {
    if (command.empty()) return -1;
    DWORD id = 0;
    const HANDLE process = StartChild(command, nullptr, OpenForChild("NUL", false),
                                      OpenForChild(out, true), OpenForChild(err, true), id);
    if (process == nullptr) return -1;
    // Reading the exit code only after the wait gives the final code.
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    const bool ok = GetExitCodeProcess(process, &code) != 0;
    CloseHandle(process);
    return ok ? static_cast<int>(code) : -1;
}

std::filesystem::path ThisProgram() {
    std::wstring file(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
        if (length < file.size()) {
            file.resize(length);
            return file;
        }
        file.resize(file.size() * 2);
    }
}

void SetEnvironment(const char* name, const char* value) {
    // An empty value removes the variable.
    _putenv_s(name, value == nullptr ? "" : value);
}

}  // namespace pimbley::testing
