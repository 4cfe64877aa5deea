/*
 * Turns BMP bytes into a Surface of the requested format: LoadBmp reads the whole file through
 * FileSystem, then DecodeBmp has SDL parse the bytes from a memory stream and FromSdlSurface
 * converts them.
 */
#include "platform/video/bmp_loader.h"

#include <cstdint>

#include "platform/files/file_system.h"
#include "platform/video/sdl_surface.h"

namespace pimbley::platform {

std::unique_ptr<Surface> DecodeBmp(std::string_view bytes, PixelFormat format) {
    // SDL_RWFromConstMem takes an int size, so inputs larger than INT32_MAX are refused before the
    // cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return nullptr;
    // Passing 1 makes SDL close the stream itself.
    SdlSurfacePtr loaded(SDL_LoadBMP_RW(rw, 1));
    return FromSdlSurface(loaded.get(), format);
}

std::unique_ptr<Surface> LoadBmp(FileSystem& files, const std::string& path, PixelFormat format,
                                 BmpLoadError* error) {
    std::string bytes;
    if (!files.ReadAll(path, bytes)) {
        if (error != nullptr) *error = BmpLoadError::kMissing;
        return nullptr;
    }
    auto surface = DecodeBmp(bytes, format);
    if (error != nullptr) *error = surface ? BmpLoadError::kNone : BmpLoadError::kNotABitmap;
    return surface;
}

}  // namespace pimbley::platform
