#include <SDL.h>

#include "platform/system/open_url.h"

namespace pimbley::platform {

// SDL hands the address to the shell's open action, which returns at once.
bool DesktopUrlOpener::Open(const std::string& address) {
    if (!IsOpenableAddress(address)) return false;
    return SDL_OpenURL(address.c_str()) == 0;
}

}  // namespace pimbley::platform
