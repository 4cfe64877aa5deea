/*
 * Tests EncodePng and DecodePng. A small gradient surface encodes to bytes that begin with the PNG
 * signature and decodes to the same pixels, in both formats. An empty surface will not encode, and
 * bytes that are not a PNG decode to null.
 */
#include "platform/video/png_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace pimbley::platform {
namespace {

TEST(PngWriter, EncodedPicturesDecodeToTheSamePixelsInBothFormats) {
    for (const PixelFormat format : {PixelFormat::XRGB8888, PixelFormat::RGB565}) {
        Surface s(5, 3, format);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                s.SetPixel(x, y,
                           s.MapRGB(static_cast<std::uint8_t>(x * 60),
                                    static_cast<std::uint8_t>(y * 100), 200));
        std::string bytes;
        ASSERT_TRUE(EncodePng(s, bytes));
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        const auto back = DecodePng(bytes, format);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->Width(), 5);
        ASSERT_EQ(back->Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(back->GetPixel(x, y), s.GetPixel(x, y)) << x << "," << y;
    }
}

TEST(PngWriter, EmptySurfacesAndNonPngBytesFail) {
    std::string bytes;
    EXPECT_FALSE(EncodePng(Surface(0, 0, PixelFormat::XRGB8888), bytes));
    EXPECT_EQ(DecodePng("not a png", PixelFormat::XRGB8888), nullptr);
}

}  // namespace
}  // namespace pimbley::platform
