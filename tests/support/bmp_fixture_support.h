#pragma once
// Writes small 24-bit BMP files for tests, so picture fixtures are generated
// in the test that uses them rather than stored as binaries. Header-only so
// every test room can use it.
#include <cstdint>
#include <string>
#include <vector>

namespace pimbley::testing {

// One picture row after another, top row first; each pixel 0xRRGGBB.
struct BmpPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};

inline BmpPixels SolidPixels(int width, int height, std::uint32_t rgb) {
    return BmpPixels{width, height,
                     std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), rgb)};
}

// The bytes of a bottom-up 24-bit BMP file (BITMAPINFOHEADER, rows padded to 4).
inline std::string Bmp24Bytes(const BmpPixels& p) {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(p.width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(p.height);
    std::string out;
    auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out += "BM";
    put32(14 + 40 + imageBytes);
    put32(0);
    put32(14 + 40);
    put32(40);
    put32(static_cast<std::uint32_t>(p.width));
    put32(static_cast<std::uint32_t>(p.height));
    put16(1);
    put16(24);
    put32(0);  // no compression
    put32(imageBytes);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int y = p.height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.rgb[static_cast<std::size_t>(y * p.width + x)];
            out.push_back(static_cast<char>(c & 0xFF));          // blue
            out.push_back(static_cast<char>((c >> 8) & 0xFF));   // green
            out.push_back(static_cast<char>((c >> 16) & 0xFF));  // red
            written += 3;
        }
        for (; written < rowBytes; ++written) out.push_back('\0');
    }
    return out;
}

}  // namespace pimbley::testing
