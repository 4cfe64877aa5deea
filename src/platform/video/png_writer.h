#pragma once
// Screenshots: a surface written as a PNG file, and read back for comparing.
#include <memory>
#include <string>
#include <string_view>

#include "platform/video/surface.h"

namespace pimbley::platform {

class FileSystem;

// Encodes the surface as PNG bytes. False (and `bytes` unspecified) on failure.
bool EncodePng(const Surface& surface, std::string& bytes);
// Writes the surface as a PNG file at `path`, replacing it atomically.
bool WritePng(FileSystem& files, const Surface& surface, std::string_view path);
// Decodes PNG bytes into a surface of `format`; null when they are not a PNG.
std::unique_ptr<Surface> DecodePng(std::string_view bytes, PixelFormat format);

}  // namespace pimbley::platform
