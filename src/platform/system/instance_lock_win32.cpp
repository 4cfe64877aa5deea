#include <windows.h>

#include "platform/files/wide_path_win32.h"
#include "platform/system/instance_lock.h"

namespace pimbley::platform {

namespace {

// The file locked in the program folder. It stays behind empty: deleting it
// while another copy may be opening it would let two copies run.
constexpr const char* kLockName = "pimbley.lock";

}  // namespace

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLock::Result InstanceLock::Acquire(const std::string& folder) {
    Release();
    std::string name = folder;
    if (!name.empty() && name.back() != '\\' && name.back() != '/') name.push_back('\\');
    name += kLockName;
    const std::wstring wide = WidePath(name);
    // Not inheritable: a program the game starts must not keep the lock.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A folder where the file cannot be made (read-only media) counts as
    // acquired: the game must still start there.
    if (file == INVALID_HANDLE_VALUE) return Result::kAcquired;
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Result::kHeldElsewhere
                                                                          : Result::kAcquired;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return Result::kAcquired;
}

void InstanceLock::Release() {
    if (handle_ == kNone) return;
    HANDLE file = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED whole{};
    UnlockFileEx(file, 0, 1, 0, &whole);
    CloseHandle(file);
    handle_ = kNone;
}

}  // namespace pimbley::platform
