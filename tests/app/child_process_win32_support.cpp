/*
 * Windows bodies of the child-process helpers. The constructor builds a whole environment block
 * from this process's variables and the changes, opens the log for appending and NUL as
 * inheritable handles, and hands them to StartChild, keeping only the process handle. Running
 * polls that handle without waiting. Once the child has ended, Running stores its exit code in
 * status_ and never asks the system again. Kill, Wait and the destructor all go through Running,
 * so an ended child is never terminated and its status stays fixed.
 */
#include <wchar.h>
#include <windows.h>

#include <algorithm>
#include <map>

#include "app/child_process_support.h"
#include "support/process_win32.h"

namespace pimbley::testing {

namespace {

// The exit code Kill gives TerminateProcess: one the game never ends with, so
// that a test can tell a kill from an exit.
constexpr UINT kKilledCode = 0xDEAD;

std::wstring Wide(const std::string& text) {
    return std::filesystem::path(text).wstring();
}

// Windows compares environment names without regard to case.
struct NoCase {
    // Orders by _wcsicmp, so "Path" and "PATH" are one key: a change to "path" overwrites the
    // existing entry, and that entry's spelling stays.
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    }
};

// This process's environment with `changes` made, as the block
// CreateProcessW takes: "name=value" strings, each ended by a zero, then one
// more zero.
std::wstring ChangedEnvironmentBlock(const EnvironmentChanges& changes) {
    std::map<std::wstring, std::wstring, NoCase> variables;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
            const std::wstring text = entry;
            // Names such as "=C:" (a drive's current folder) start with '='.
            const std::size_t equals = text.find(L'=', 1);
            if (equals == std::wstring::npos) continue;
            // For =C:=C:\x the search from index 1 finds '=' at 3, giving name "=C:" and value
            // "C:\x".
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        FreeEnvironmentStringsW(block);
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            variables[Wide(name)] = Wide(*value);
        } else {
            variables.erase(Wide(name));
        }
    }
    std::wstring block;
    for (const auto& [name, value] : variables) {
        block += name + L"=" + value;
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

HANDLE Inheritable(const wchar_t* file, DWORD access, DWORD disposition) {
    // bInheritHandle TRUE lets the child receive the handle; the share flags let the test read or
    // delete the log while it is open.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(file, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

struct ChildProcess::Native {
    HANDLE process = nullptr;
};

int KilledStatus() {
    return static_cast<int>(kKilledCode);
}

ChildProcess::ChildProcess(const std::vector<std::string>& args, const EnvironmentChanges& changes,
                           const std::filesystem::path& log)
    : native_(std::make_unique<Native>()) {
    if (args.empty()) return;
    std::wstring environment = ChangedEnvironmentBlock(changes);
    // FILE_APPEND_DATA without write access makes every write land at the end, so text already in
    // the log stays; OPEN_ALWAYS creates a missing log.
    const HANDLE out = Inheritable(log.c_str(), FILE_APPEND_DATA, OPEN_ALWAYS);
    DWORD id = 0;
    native_->process = StartChild(args, environment.data(),
                                  Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING), out, out, id);
    if (native_->process != nullptr) pid_ = static_cast<ProcessId>(id);
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        Kill();
        Wait(std::chrono::seconds(10));
    }
    if (native_->process != nullptr) CloseHandle(native_->process);
}

bool ChildProcess::Running() {
    if (native_->process == nullptr || status_) return false;
    const DWORD state = WaitForSingleObject(native_->process, 0);
    if (state == WAIT_TIMEOUT) return true;
    DWORD code = 0;
    if (state == WAIT_OBJECT_0 && GetExitCodeProcess(native_->process, &code)) {
        status_ = static_cast<int>(code);
    }
    return false;
}

void ChildProcess::Kill() {
    if (Running()) TerminateProcess(native_->process, kKilledCode);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    if (Running()) {
        const auto ms =
            std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, INFINITE - 1);
        WaitForSingleObject(native_->process, static_cast<DWORD>(ms));
        Running();
    }
    return status_;
}

bool OnPath(const std::string& program) {
    // With no search path the system's search order is used, and ".exe" is added to a name without
    // one; above zero means found.
    return SearchPathW(nullptr, Wide(program).c_str(), L".exe", 0, nullptr, nullptr) > 0;
}

}  // namespace pimbley::testing
