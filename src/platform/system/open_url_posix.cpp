#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/open_url.h"

namespace pimbley::platform {

namespace {

#ifdef __APPLE__
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

}  // namespace

bool DesktopUrlOpener::Open(const std::string& address) {
    if (!IsOpenableAddress(address)) return false;
    // Two forks: the grandchild runs the opener and is adopted by init, so no
    // zombie is left behind and the game does not wait for the browser.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::setsid() < 0) _exit(127);
        const pid_t grandchild = ::fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 127 : 0);
        char* const argv[] = {const_cast<char*>(kOpener), const_cast<char*>(address.c_str()),
                              nullptr};
        ::execvp(kOpener, argv);
        _exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pimbley::platform
