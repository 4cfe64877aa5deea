#include "platform/system/open_url.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace pimbley::platform {

namespace {

#ifdef __APPLE__
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

}  // namespace

bool IsOpenableAddress(const std::string& address) {
    const bool scheme = address.starts_with("http://") || address.starts_with("https://") ||
                        address.starts_with("mailto:");
    if (!scheme) return false;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    }
    return true;
}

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

bool RecordingUrlOpener::Open(const std::string& address) {
    if (!IsOpenableAddress(address)) return false;
    opened_.push_back(address);
    return true;
}

}  // namespace pimbley::platform
