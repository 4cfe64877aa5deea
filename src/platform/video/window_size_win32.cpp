#include <SDL.h>

#include "platform/video/window_size.h"

namespace pimbley::platform {

// Windows resizes a window that goes full screen itself, so SDL's idea of
// the size is the real one.
bool RealWindowSize(SDL_Window* window, int& width, int& height) {
    width = 0;
    height = 0;
    if (window == nullptr) return false;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    return width > 0 && height > 0;
}

void CoverDisplayIfNotGranted(SDL_Window*) {}

}  // namespace pimbley::platform
