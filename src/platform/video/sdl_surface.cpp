/*
 * Turns any SDL surface into a Surface. SDL first converts it to 32-bit RGB888, locking it where
 * SDL requires, and its rows are copied one by one into a new XRGB8888 Surface. When another
 * format is asked for, ConvertTo narrows that copy.
 */
#include "platform/video/sdl_surface.h"

#include <cstring>

namespace pimbley::platform {

std::unique_ptr<Surface> FromSdlSurface(SDL_Surface* source, PixelFormat format) {
    if (source == nullptr) return nullptr;
    SdlSurfacePtr xrgb(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGB888, 0));
    // A conversion that fails, or a surface with no width or height, gives null.
    if (!xrgb || xrgb->w <= 0 || xrgb->h <= 0) return nullptr;
    if (SDL_MUSTLOCK(xrgb.get()) && SDL_LockSurface(xrgb.get()) != 0) return nullptr;
    auto surface = std::make_unique<Surface>(xrgb->w, xrgb->h, PixelFormat::XRGB8888);
    const auto* pixels = static_cast<const std::uint8_t*>(xrgb->pixels);
    for (int y = 0; y < xrgb->h; ++y) {
        // Copies Pitch() bytes per row, not the SDL pitch, since an SDL row may carry padding past
        // its last pixel.
        std::memcpy(surface->Row(y),
                    pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(xrgb->pitch),
                    static_cast<std::size_t>(surface->Pitch()));
    }
    if (SDL_MUSTLOCK(xrgb.get())) SDL_UnlockSurface(xrgb.get());
    if (format == PixelFormat::XRGB8888) return surface;
    return surface->ConvertTo(format);
}

}  // namespace pimbley::platform
