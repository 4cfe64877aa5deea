/*
 * Tests the in-memory display device. It refuses set-up steps out of order, as a real device does:
 * Create, then a mode, then a primary, then a back buffer. It reports the masks of the mode's
 * pixel format and counts presented frames. Close returns it to its new state. It also writes its
 * back buffer as a PNG that decodes back to the same pixels. BringUp runs the set-up steps in that
 * order.
 */
#include "platform/video/memory_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/native_file_system.h"
#include "platform/video/png_writer.h"

namespace pimbley::platform {
namespace {

// A failed ASSERT here returns only from this helper, not from the calling test, so the caller
// carries on after a failed step.
void BringUp(DisplayDevice& d, int depth) {
    ASSERT_TRUE(d.Create());
    ASSERT_TRUE(d.SetMode(800, 600, depth));
    ASSERT_TRUE(d.SetCooperativeLevel());
    ASSERT_TRUE(d.CreatePrimary());
    ASSERT_TRUE(d.CreateBackBuffer());
}

TEST(MemoryDisplayTest, KeepsTheRealDevicesPrerequisites) {
    MemoryDisplay d;
    PixelMasks masks;
    EXPECT_FALSE(d.SetMode(800, 600, 32)) << "nothing before Create";
    EXPECT_FALSE(d.SetCooperativeLevel());
    EXPECT_FALSE(d.CreatePrimary());
    EXPECT_TRUE(d.TestMode(800, 600, 16)) << "a test needs no device";
    // TestMode needs no device but still refuses 24 bits and sizes other than 800 x 600.
    EXPECT_FALSE(d.TestMode(800, 600, 24));
    EXPECT_FALSE(d.TestMode(1024, 768, 32));
    ASSERT_TRUE(d.Create());
    // Even with a device, 8 bits is not an accepted depth.
    EXPECT_FALSE(d.SetMode(800, 600, 8));
    EXPECT_FALSE(d.CreateBackBuffer()) << "no mode, no primary";
    ASSERT_TRUE(d.SetMode(800, 600, 16));
    EXPECT_FALSE(d.CreateBackBuffer()) << "no primary";
    EXPECT_FALSE(d.GetPixelFormat(masks));
    // Without a primary and back buffer, Present fails outright rather than reporting a lost
    // surface.
    EXPECT_EQ(d.Present(), PresentResult::kFailed);
    ASSERT_TRUE(d.CreatePrimary());
    ASSERT_TRUE(d.CreateBackBuffer());
    ASSERT_TRUE(d.GetPixelFormat(masks));
    // 16 bits gives the 5-6-5 layout: red in the top 5 bits, green in the middle 6, blue in the
    // low 5.
    EXPECT_EQ(masks.red, 0xF800u);
    EXPECT_EQ(masks.green, 0x07E0u);
    EXPECT_EQ(masks.blue, 0x001Fu);
    // A new mode drops the surfaces made in the old one.
    ASSERT_TRUE(d.SetMode(800, 600, 32));
    EXPECT_EQ(d.BackBuffer(), nullptr);
    ASSERT_TRUE(d.CreateBackBuffer());
    // A back buffer made after switching to 32 bits takes the new mode's format rather than the
    // old 16-bit one.
    EXPECT_EQ(d.BackBuffer()->Format(), PixelFormat::XRGB8888);
}

TEST(MemoryDisplayTest, CountsFramesAndGivesTheCursorBack) {
    MemoryDisplay d;
    BringUp(d, 32);
    EXPECT_FALSE(d.SystemCursorShown()) << "hidden while the game runs";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.Present(), PresentResult::kPresented);
    EXPECT_EQ(d.FramesPresented(), 3);
    d.RestoreMode();
    EXPECT_TRUE(d.SystemCursorShown());
    d.Close();
    // Close resets the frame count and drops the back buffer.
    EXPECT_EQ(d.FramesPresented(), 0);
    EXPECT_EQ(d.BackBuffer(), nullptr);
    EXPECT_FALSE(d.SetMode(800, 600, 32)) << "closed is as new";
    // x = 900 lies past the 800-wide picture, so it is clamped to 799 and marked outside; y = 10
    // is within range and kept.
    const PicturePoint p = d.WindowToPicture(900, 10);
    EXPECT_EQ(p.x, 799);
    EXPECT_EQ(p.y, 10);
    EXPECT_FALSE(p.inside);
}

// Reads four bytes from `at` as a big-endian number, which is how PNG stores its sizes. The cast
// to unsigned char keeps bytes above 127 from sign-extending. `at + 4` must not pass the end of
// `bytes`.
std::uint32_t ReadBigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

TEST(MemoryDisplayTest, ScreenshotRoundTripsThroughPng) {
    // The name joins gtest's random seed and the address of a local so that separate runs tend to
    // get separate directories.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pimbley_memory_display_" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(reinterpret_cast<std::uintptr_t>(&dir)));
    std::filesystem::create_directories(dir);
    NativeFileSystem files;
    for (int depth : {32, 16}) {
        SCOPED_TRACE(depth);
        MemoryDisplay d;
        EXPECT_FALSE(d.WritePng(files, (dir / "none.png").string())) << "no back buffer yet";
        BringUp(d, depth);
        Surface& back = *d.BackBuffer();
        // A pattern with every channel varying, and the key colour in one corner.
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                back.SetPixel(
                    x, y,
                    back.MapRGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                static_cast<std::uint8_t>(x ^ y)));
            }
        }
        back.FillRect(Rect{0, 0, 10, 10}, back.KeyColour());

        const std::filesystem::path path = dir / ("shot" + std::to_string(depth) + ".png");
        ASSERT_TRUE(d.WritePng(files, path.string()));
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // 33 bytes is the 8-byte signature plus the whole IHDR chunk: length 4, type 4, data 13
        // and CRC 4.
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        // Width and height are the first two fields of the IHDR data, at offsets 16 and 20.
        EXPECT_EQ(ReadBigEndian(bytes, 16), 800u);
        EXPECT_EQ(ReadBigEndian(bytes, 20), 600u);

        // Decoding into the back buffer's own format lets every pixel be compared exactly at both
        // depths, including the key colour.
        const auto decoded = DecodePng(bytes, back.Format());
        ASSERT_NE(decoded, nullptr);
        ASSERT_EQ(decoded->Width(), 800);
        ASSERT_EQ(decoded->Height(), 600);
        int differing = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x)
                differing += decoded->GetPixel(x, y) != back.GetPixel(x, y);
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(decoded->GetPixel(5, 5), back.KeyColour());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pimbley::platform
