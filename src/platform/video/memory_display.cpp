/*
 * Keeps a display entirely in memory and tracks the set-up steps as flags, so each call fails
 * unless the step it needs has run: Create first, then SetMode and CreatePrimary, then
 * CreateBackBuffer. Present only counts frames. WindowToPicture treats window coordinates as
 * picture coordinates, clamped to the picture. Close returns every field to its starting value, so
 * the device can be set up again.
 */
#include "platform/video/memory_display.h"

#include <algorithm>

#include "platform/video/png_writer.h"

namespace pimbley::platform {

bool MemoryDisplay::Create() {
    created_ = true;
    return true;
}

bool MemoryDisplay::SetMode(int width, int height, int bitsPerPixel) {
    const std::optional<PixelFormat> format = FormatForDepth(bitsPerPixel);
    if (!created_ || width != kPictureWidth || height != kPictureHeight || !format) return false;
    // Choosing the same depth again keeps the back buffer. A different depth drops it, so
    // CreateBackBuffer must run again before Present succeeds.
    if (mode_ != format) {
        back_.reset();  // a back buffer belongs to the mode it was made in
        mode_ = format;
    }
    return true;
}

bool MemoryDisplay::SetCooperativeLevel() {
    if (!created_) return false;
    cursorShown_ = false;
    return true;
}

bool MemoryDisplay::CreatePrimary() {
    if (!created_) return false;
    primary_ = true;
    return true;
}

bool MemoryDisplay::CreateBackBuffer() {
    if (!primary_ || !mode_) return false;
    back_ = std::make_unique<Surface>(kPictureWidth, kPictureHeight, *mode_);
    return true;
}

bool MemoryDisplay::GetPixelFormat(PixelMasks& masks) {
    if (!back_) return false;
    masks = MasksOf(back_->Format());
    return true;
}

bool MemoryDisplay::TestMode(int width, int height, int bitsPerPixel) {
    return width == kPictureWidth && height == kPictureHeight &&
           FormatForDepth(bitsPerPixel).has_value();
}

PresentResult MemoryDisplay::Present() {
    if (!back_) return PresentResult::kFailed;
    ++frames_;
    return PresentResult::kPresented;
}

PicturePoint MemoryDisplay::WindowToPicture(int windowX, int windowY) const {
    PicturePoint point;
    point.inside =
        windowX >= 0 && windowY >= 0 && windowX < kPictureWidth && windowY < kPictureHeight;
    // Out-of-range coordinates are clamped but still reported with inside false. For example, (-5,
    // 10) gives x 0, y 10 and inside false.
    point.x = std::clamp(windowX, 0, kPictureWidth - 1);
    point.y = std::clamp(windowY, 0, kPictureHeight - 1);
    return point;
}

void MemoryDisplay::Close() {
    back_.reset();
    mode_.reset();
    primary_ = false;
    created_ = false;
    cursorShown_ = true;
    frames_ = 0;
}

bool MemoryDisplay::WritePng(FileSystem& files, std::string_view path) const {
    return back_ != nullptr && platform::WritePng(files, *back_, path);
}

}  // namespace pimbley::platform
