/*
 * Reports a missing display on Unix systems other than macOS and Android when none of
 * SDL_VIDEODRIVER, DISPLAY or WAYLAND_DISPLAY holds a value; on other systems it never reports
 * one.
 */
#include <cstdlib>

#include "platform/video/display_presence.h"

namespace pimbley::platform {

namespace {

// Only the Unix branch calls this, hence the attribute; a variable set to an empty string counts
// as unset.
[[maybe_unused]] bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool NoDisplayConfigured(std::string& problem) {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    if (!EnvironmentSet("SDL_VIDEODRIVER") && !EnvironmentSet("DISPLAY") &&
        !EnvironmentSet("WAYLAND_DISPLAY")) {
        problem = "no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return true;
    }
#else
    (void)problem;
#endif
    return false;
}

}  // namespace pimbley::platform
