#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/instance_lock.h"

namespace pimbley::platform {

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLock::Result InstanceLock::Acquire(const std::string& folder) {
    Release();
    // Close-on-exec: a program the game starts (the web browser) must not
    // inherit the lock and keep it after the game has ended.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Result::kAcquired;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::kHeldElsewhere : Result::kAcquired;
    }
    handle_ = fd;
    return Result::kAcquired;
}

void InstanceLock::Release() {
    if (handle_ == kNone) return;
    const int fd = static_cast<int>(handle_);
    ::flock(fd, LOCK_UN);
    ::close(fd);
    handle_ = kNone;
}

}  // namespace pimbley::platform
