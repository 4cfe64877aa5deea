/*
 * Tests LoadBmp with MemoryFiles, a FileSystem held in a map, so the loader reads its bytes
 * through the file layer rather than from disk. A 24-bit bitmap from the fixture support is loaded
 * in both XRGB8888 and RGB565. Each pixel is compared with MapRGB of the same colour in that
 * format. A failed load returns null and reports why through the error pointer: kMissing for an
 * absent file, and kNotABitmap for text, a truncated file or an empty one.
 */
#include "platform/video/bmp_loader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/files/file_system.h"
#include "support/bmp_fixture_support.h"

namespace pimbley::platform {
namespace {

// Files held in memory, so the loader's use of the file layer is what is tested.
class MemoryFiles : public FileSystem {
  public:
    std::map<std::string, std::string> files;
    // Paths serve as map keys exactly as given, with no case folding or separator handling, so a
    // lookup must match the stored spelling.
    std::filesystem::path Resolve(std::string_view path) override { return std::string(path); }
    bool Exists(std::string_view path) override { return files.count(std::string(path)) != 0; }
    bool ReadAll(std::string_view path, std::string& bytes) override {
        auto it = files.find(std::string(path));
        if (it == files.end()) return false;
        bytes = it->second;
        return true;
    }
    bool WriteAtomically(std::string_view path, std::string_view bytes) override {
        files[std::string(path)] = std::string(bytes);
        return true;
    }
    // Append always reports failure here.
    bool Append(std::string_view, std::string_view) override { return false; }
    void Delete(std::string_view path) override { files.erase(std::string(path)); }
    void InvalidateCache() override {}
};

TEST(BmpLoader, LoadsA24BitBitmapIntoEitherFormat) {
    // 3 x 2 with a padded row (9 bytes -> 12), top row first.
    testing::BmpPixels pixels{3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xC8C8C8, 0xFFFFFF, 0x123456}};
    MemoryFiles files;
    files.files["C:\\game\\pic.bmp"] = testing::Bmp24Bytes(pixels);
    for (const PixelFormat format : {PixelFormat::XRGB8888, PixelFormat::RGB565}) {
        // The error starts at kMissing, so the check below shows that a successful load writes
        // kNone.
        BmpLoadError error = BmpLoadError::kMissing;
        const auto surface = LoadBmp(files, "C:\\game\\pic.bmp", format, &error);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(error, BmpLoadError::kNone);
        EXPECT_EQ(surface->Format(), format);
        ASSERT_EQ(surface->Width(), 3);
        ASSERT_EQ(surface->Height(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y * 3 + x)];
                EXPECT_EQ(
                    surface->GetPixel(x, y),
                    MapRGB(format, static_cast<std::uint8_t>(rgb >> 16),
                           static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)))
                    << x << "," << y;
            }
        }
        // The pixel at (0, 1) holds 0xC8C8C8, which the test expects to equal KeyColour in both
        // formats.
        EXPECT_EQ(surface->GetPixel(0, 1), KeyColour(format));
    }
}

TEST(BmpLoader, FailuresReturnNullAndSayWhy) {
    MemoryFiles files;
    files.files["text.bmp"] = "This is not a picture\r\n";
    std::string cut = testing::Bmp24Bytes(testing::SolidPixels(4, 4, 0xFFFFFF));
    // Twenty bytes keeps the start of a valid bitmap and drops the rest, and that must still count
    // as not a bitmap.
    cut.resize(20);
    files.files["cut.bmp"] = cut;
    files.files["empty.bmp"] = "";
    struct Case {
        const char* path;
        BmpLoadError error;
    } cases[] = {{"missing.bmp", BmpLoadError::kMissing},
                 {"text.bmp", BmpLoadError::kNotABitmap},
                 {"cut.bmp", BmpLoadError::kNotABitmap},
                 {"empty.bmp", BmpLoadError::kNotABitmap}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The error starts at kNone, so each case shows that the failure writes its own reason.
        BmpLoadError error = BmpLoadError::kNone;
        EXPECT_EQ(LoadBmp(files, c.path, PixelFormat::XRGB8888, &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace pimbley::platform
