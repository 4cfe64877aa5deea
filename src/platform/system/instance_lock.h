#pragma once
// The single-instance lock: one running copy of the game per program folder.
// It is an advisory lock on the program folder itself (no marker file), so the
// operating system lets it go however the process ends, a SIGKILL included.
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
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace pimbley::platform
