#pragma once
// A bare X server for the display tests: Xvfb at 1280 x 1024 with no window
// manager, its screen kept in a file (-fbdir) that the tests read back, so
// that what they check is what the X server shows, never what the game
// thinks it drew.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/child_process_support.h"

namespace pimbley::testing {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 1024;

// One X screen as Xvfb keeps it in its frame buffer file (XWD: a header of
// big-endian 32-bit fields, the window name, the colour map, the pixels).
class FrameBuffer {
  public:
    static std::optional<FrameBuffer> Read(const std::filesystem::path& file) {
        const std::string bytes = FileText(file);
        FrameBuffer fb;
        if (bytes.size() < 100) return std::nullopt;
        auto field = [&bytes](std::size_t index) {
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < 4; ++i)
                value = (value << 8) | static_cast<unsigned char>(bytes[index * 4 + i]);
            return value;
        };
        const std::uint32_t headerSize = field(0);
        fb.width_ = static_cast<int>(field(4));
        fb.height_ = static_cast<int>(field(5));
        fb.lsbFirst_ = field(7) == 0;
        const std::uint32_t bitsPerPixel = field(11);
        fb.bytesPerLine_ = field(12);
        fb.redMask_ = field(14);
        fb.greenMask_ = field(15);
        fb.blueMask_ = field(16);
        const std::uint32_t colours = field(19);
        if (bitsPerPixel != 32) return std::nullopt;
        fb.offset_ = headerSize + colours * 12;
        if (bytes.size() < fb.offset_ + fb.bytesPerLine_ * static_cast<std::size_t>(fb.height_))
            return std::nullopt;
        fb.bytes_ = bytes;
        return fb;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The pixel's colour as 0xRRGGBB.
    std::uint32_t At(int x, int y) const {
        const std::size_t at = offset_ + bytesPerLine_ * static_cast<std::size_t>(y) + 4u * x;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(
                bytes_[at + static_cast<std::size_t>(lsbFirst_ ? i : 3 - i)]));
            value |= byte << (8 * i);
        }
        return (Channel(value, redMask_) << 16) | (Channel(value, greenMask_) << 8) |
               Channel(value, blueMask_);
    }

    // The smallest rectangle holding every pixel for which `wanted` holds,
    // among those in [x0, x1) x [y0, y1): {left, top, right, bottom}
    // (inclusive), or none.
    template <typename Wanted>
    std::optional<std::vector<int>> Bounds(Wanted wanted, int x0, int y0, int x1, int y1) const {
        int left = width_, top = height_, right = -1, bottom = -1;
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
                if (!wanted(At(x, y))) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0) return std::nullopt;
        return std::vector<int>{left, top, right, bottom};
    }

  private:
    static std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
        if (mask == 0) return 0;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0) ++shift;
        return ((value & mask) >> shift) & 0xFFu;
    }

    std::string bytes_;
    std::size_t offset_ = 0;
    std::size_t bytesPerLine_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool lsbFirst_ = true;
    std::uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
};

// A free X display number: no socket and no lock file of that number.
inline int FreeDisplay() {
    for (int n = 90 + static_cast<int>(getpid() % 300);; ++n) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return n;
    }
}

// `folder`, made first.
inline std::string Made(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Xvfb at 1280 x 1024 with its frame buffer in a file, and no window manager.
class BareXServer {
  public:
    explicit BareXServer(const std::filesystem::path& work)
        : frames_(work / "frames"),
          number_(FreeDisplay()),
          server_({"Xvfb", Display(), "-screen", "0",
                   std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                   "-fbdir", Made(frames_), "-nolisten", "tcp"},
                  {}, work / "xvfb.log") {}

    // Whether the server runs and takes clients, within 20 s.
    bool Ready() {
        return server_.Started() &&
               WaitUntil(
                   [&] {
                       return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number_));
                   },
                   std::chrono::seconds(20));
    }
    std::string Display() const { return ":" + std::to_string(number_); }
    std::filesystem::path Screen() const { return frames_ / "Xvfb_screen0"; }

  private:
    std::filesystem::path frames_;
    int number_;
    ChildProcess server_;
};

inline bool ToolsInstalled(std::string& missing) {
    for (const char* program : {"Xvfb", "xdotool"}) {
        if (!testing::OnPath(program)) {
            missing =
                std::string(program) + " is not installed (tools/install-deps.sh installs it)";
            return false;
        }
    }
    return true;
}

}  // namespace pimbley::testing
