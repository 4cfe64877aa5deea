#pragma once
// The single-instance lock: one running copy of the game per program folder.
// The operating system lets it go however the process ends, a kill included:
// on POSIX systems an advisory lock on the program folder itself (no marker
// file), on Windows a lock on a file in the program folder.
#include <cstdint>
#include <string>

namespace pimbley::platform {

class InstanceLock {
  public:
    enum class Result {
        kAcquired,      // this process is the running copy
        kHeldElsewhere  // another process holds the folder
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock on `folder` (a native path) without waiting. A folder
    // that cannot be opened or locked at all (a file system without locks)
    // counts as acquired: the game must still start there.
    Result Acquire(const std::string& folder);
    void Release();
    bool Held() const { return handle_ != kNone; }

  private:
    // The system's handle of the locked object (a descriptor or a HANDLE).
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
};

}  // namespace pimbley::platform
