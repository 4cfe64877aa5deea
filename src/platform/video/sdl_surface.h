#pragma once
// Platform-internal: owning SDL surfaces and the copy from an SDL surface into
// this project's Surface. Included only by platform sources.
#include <SDL.h>

#include <memory>

#include "platform/video/surface.h"

namespace pimbley::platform {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// Converts any SDL surface to `format`: through 8-8-8 first, narrowing with
// MapRGB so the 5-6-5 form of every colour (the key colour above all) is
// exactly the one MapRGB gives. Null on failure.
std::unique_ptr<Surface> FromSdlSurface(SDL_Surface* source, PixelFormat format);

}  // namespace pimbley::platform
