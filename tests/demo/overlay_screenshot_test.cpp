// The look inside, through the headless runner: in Pip's room the overlay
// screenshot shows outlines and labels over the frame, and nothing else
// changes, neither elsewhere in the picture nor in the frame itself.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "demo/demo_support.h"
#include "platform/video/png_writer.h"
#include "platform/video/surface.h"

namespace pimbley {
namespace {

using testing::DemoFolder;
using testing::DemoRun;
using testing::ReadBytes;
using testing::TempFolder;

std::unique_ptr<platform::Surface> Picture(const TempFolder& shots, const char* name) {
    const std::optional<std::string> png = ReadBytes(shots.path() / name);
    if (!png) return nullptr;
    return platform::DecodePng(*png, platform::PixelFormat::XRGB8888);
}

// The colours the overlay draws with: frame outlines, region outlines, and
// the white letters on the black band of a label.
bool OverlayColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (r == 0 && g == 255 && b == 0) || (r == 255 && g == 220 && b == 0) ||
           (r == 0 && g == 0 && b == 0) || (r == 255 && g == 255 && b == 255);
}

TEST(OverlayScreenshot, DrawsOverACopyOfTheFrameOnly) {
    DemoFolder folder;
    TempFolder shots;
    const DemoRun run = testing::PlayDemoScript(folder,
                                                "wait 7000\n"
                                                "click 400 520\n"  // START
                                                "wait 14000\n"
                                                "click 225 360\n"  // Pip's door
                                                "wait 3000\n"
                                                "screenshot plain.png\n"
                                                "screenshot look.png overlay\n"
                                                "screenshot after.png\n",
                                                shots.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto plain = Picture(shots, "plain.png");
    const auto look = Picture(shots, "look.png");
    const auto after = Picture(shots, "after.png");
    ASSERT_TRUE(plain && look && after);
    ASSERT_EQ(look->Width(), plain->Width());
    ASSERT_EQ(look->Height(), plain->Height());

    int changed = 0;
    int foreign = 0;
    bool pipOutlined = false;
    for (int y = 0; y < plain->Height(); ++y) {
        for (int x = 0; x < plain->Width(); ++x) {
            // The frame itself is untouched by the overlay shot before it.
            ASSERT_EQ(after->GetPixel(x, y), plain->GetPixel(x, y)) << x << "," << y;
            if (look->GetPixel(x, y) == plain->GetPixel(x, y)) continue;
            ++changed;
            std::uint8_t r = 0, g = 0, b = 0;
            look->GetRGB(look->GetPixel(x, y), r, g, b);
            if (!OverlayColour(r, g, b)) ++foreign;
            // Pip stands at (408, 206): the corner of his frame outline.
            if (x == 408 && y == 206 && r == 0 && g == 255 && b == 0) pipOutlined = true;
        }
    }
    EXPECT_GT(changed, 1000);
    EXPECT_EQ(foreign, 0);
    EXPECT_TRUE(pipOutlined);
}

}  // namespace
}  // namespace pimbley
