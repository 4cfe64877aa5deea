#include "platform/video/display_presence.h"

namespace pimbley::platform {

// Windows always has a desktop to open windows on.
bool NoDisplayConfigured(std::string&) {
    return false;
}

}  // namespace pimbley::platform
