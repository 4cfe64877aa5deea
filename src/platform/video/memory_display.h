#pragma once
// A display with no window: the back buffer in memory and nothing else. It
// serves headless runs and tests; Present counts frames, and the back buffer
// can be written as a PNG screenshot. It keeps the prerequisites of the real
// devices (no step before Create, no back buffer before a mode and a primary),
// so set-up code behaves on it as on a screen.
#include <memory>
#include <optional>
#include <string_view>

#include "platform/video/display_device.h"
#include "platform/video/surface.h"

namespace pimbley::platform {

class FileSystem;

class MemoryDisplay : public DisplayDevice {
  public:
    MemoryDisplay() = default;
    ~MemoryDisplay() override = default;
    MemoryDisplay(const MemoryDisplay&) = delete;
    MemoryDisplay& operator=(const MemoryDisplay&) = delete;

    bool Create() override;
    bool SetMode(int width, int height, int bitsPerPixel) override;
    bool SetCooperativeLevel() override;
    bool CreatePrimary() override;
    bool CreateBackBuffer() override;
    bool GetPixelFormat(PixelMasks& masks) override;
    bool TestMode(int width, int height, int bitsPerPixel) override;

    Surface* BackBuffer() override { return back_.get(); }
    PresentResult Present() override;
    bool IsLost() const override { return false; }
    bool RestoreBackBuffer() override { return back_ != nullptr; }
    bool RestorePrimary() override { return primary_; }
    bool ToggleFullScreen() override { return false; }
    void ShowSystemCursor(bool show) override { cursorShown_ = show; }
    PicturePoint WindowToPicture(int windowX, int windowY) const override;

    void RestoreMode() override { cursorShown_ = true; }
    void Close() override;

    // Frames presented since the device was made or last closed.
    int FramesPresented() const { return frames_; }
    bool Created() const { return created_; }
    std::optional<PixelFormat> Mode() const { return mode_; }
    bool SystemCursorShown() const { return cursorShown_; }

    // Writes the back buffer as a PNG file through `files`. False without a
    // back buffer or when it cannot be written.
    bool WritePng(FileSystem& files, std::string_view path) const;

  private:
    bool created_ = false;
    bool primary_ = false;
    bool cursorShown_ = true;
    std::optional<PixelFormat> mode_;
    std::unique_ptr<Surface> back_;
    int frames_ = 0;
};

}  // namespace pimbley::platform
