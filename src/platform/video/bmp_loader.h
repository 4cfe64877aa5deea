#pragma once
// Pictures from BMP files, decoded by SDL and converted to a drawing format.
#include <memory>
#include <string>
#include <string_view>

#include "platform/video/surface.h"

namespace pimbley::platform {

class FileSystem;

enum class BmpLoadError { kNone, kMissing, kNotABitmap };

// Decodes BMP bytes into a surface of `format`; null when they are not a bitmap
// SDL can read. Never throws.
std::unique_ptr<Surface> DecodeBmp(std::string_view bytes, PixelFormat format);

// Reads the file at `path` (as the program writes paths) through `files` and
// decodes it. Null on failure; `error` (when given) tells a missing or
// unreadable file from one that is not a bitmap. The caller reports.
std::unique_ptr<Surface> LoadBmp(FileSystem& files, const std::string& path, PixelFormat format,
                                 BmpLoadError* error = nullptr);

}  // namespace pimbley::platform
