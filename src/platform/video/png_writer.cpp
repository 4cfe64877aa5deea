/*
 * Converts surfaces to PNG bytes and back through SDL_image. EncodePng wraps the surface's pixels
 * in an SDL surface without copying them, then saves through a custom SDL stream whose callbacks
 * grow a std::string. WritePng passes those bytes to the FileSystem for an atomic write. DecodePng
 * reads bytes through a memory stream and converts the loaded surface to the requested format.
 */
#include "platform/video/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/files/file_system.h"
#include "platform/video/sdl_surface.h"

namespace pimbley::platform {

namespace {

// An SDL stream that writes into a std::string, so the encoded bytes can go
// through the file layer like every other file the program writes.
struct StringSink {
    std::string* out;
    Sint64 pos;
};

StringSink& SinkOf(SDL_RWops* rw) {
    return *static_cast<StringSink*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL SinkSize(SDL_RWops* rw) {
    return static_cast<Sint64>(SinkOf(rw).out->size());
}

Sint64 SDLCALL SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    StringSink& sink = SinkOf(rw);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = sink.pos;
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink.out->size());
    if (base + offset < 0) return -1;
    sink.pos = base + offset;
    return sink.pos;
}

size_t SDLCALL SinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

// Writes at the current position and grows the string first, so a seek back followed by a write
// overwrites earlier bytes in place.
size_t SDLCALL SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    StringSink& sink = SinkOf(rw);
    const size_t bytes = size * count;
    const size_t pos = static_cast<size_t>(sink.pos);
    if (sink.out->size() < pos + bytes) sink.out->resize(pos + bytes);
    std::memcpy(sink.out->data() + pos, data, bytes);
    sink.pos += static_cast<Sint64>(bytes);
    return count;
}

// Frees only the stream itself; the string belongs to the caller and the sink lives on EncodePng's
// stack.
int SDLCALL SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool EncodePng(const Surface& surface, std::string& bytes) {
    if (surface.Width() <= 0 || surface.Height() <= 0) return false;
    const Uint32 format =
        surface.Format() == PixelFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    // SDL only reads the pixels; the cast is for its C signature.
    SdlSurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(surface.Row(0)), surface.Width(), surface.Height(),
        surface.BytesPerPixel() * 8, surface.Pitch(), format));
    if (!view) return false;
    bytes.clear();
    StringSink sink{&bytes, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The 1 tells SDL_image to close the stream when it is done, which calls SinkClose and frees
    // rw, so nothing here frees it again.
    return IMG_SavePNG_RW(view.get(), rw, 1) == 0;
}

bool WritePng(FileSystem& files, const Surface& surface, std::string_view path) {
    std::string bytes;
    if (!EncodePng(surface, bytes)) return false;
    return files.WriteAtomically(path, bytes);
}

std::unique_ptr<Surface> DecodePng(std::string_view bytes, PixelFormat format) {
    // SDL_RWFromConstMem takes an int size, which is why the upper bound is checked.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return nullptr;
    // The 1 closes the memory stream whether or not loading succeeds; a failed load passes null on
    // to FromSdlSurface.
    SdlSurfacePtr loaded(IMG_LoadTyped_RW(rw, 1, "PNG"));
    return FromSdlSurface(loaded.get(), format);
}

}  // namespace pimbley::platform
