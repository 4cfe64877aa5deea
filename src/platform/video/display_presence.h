#pragma once
// Whether the system offers a screen to open windows on, before SDL is asked:
// where X11 and Wayland are the display systems, a program started with
// neither variable set has none, and SDL would otherwise fall back to a
// driver that opens nothing visible. A driver named explicitly is trusted.
#include <string>

namespace pimbley::platform {

// True (with the reason in `problem`) when no display is configured.
bool NoDisplayConfigured(std::string& problem);

}  // namespace pimbley::platform
