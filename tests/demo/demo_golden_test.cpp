// The demo's intro screen and Pip's room, as the built program draws them
// headless in full-screen (DirectDraw) mode at 32 bits, compared pixel for
// pixel with the pictures in tests/fixtures/demo_golden/. How to rewrite those
// pictures after an intended change is in that folder's README.md.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demo/demo_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using testing::DemoFolder;
using testing::ReadBytes;
using testing::TempFolder;
using testing::TraceTexts;

// A fresh game: the intro while the doctor waves, then START and the first
// door of the hall, Pip's room.
constexpr const char* kScript =
    "wait 7000\n"
    "screenshot introscreen.png\n"
    "click 400 520\n"
    "wait 14000\n"
    "click 225 360\n"
    "wait 11000\n"
    "screenshot floor1door1room.png\n";

constexpr const char* kGoldenPictures[] = {"introscreen.png", "floor1door1room.png"};

bool UpdateRequested() {
    const char* value = std::getenv("PIMBLEY_UPDATE_GOLDEN");
    return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

bool WriteBytes(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

TEST(DemoGolden, ScreensMatchTheirPicturesPixelForPixel) {
    DemoFolder folder;
    folder.Write("GraphicsMode.txt", "32\r\n");
    TempFolder shots;
    const testing::DemoRun run = testing::PlayDemoScript(folder, kScript, shots.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The window-drawing fall-back would have said so in a message box.
    EXPECT_TRUE(TraceTexts(run.trace, "messagebox").empty());
    const std::vector<std::string> screens = {"introscreen", "floor1hall1", "floor1door1room"};
    ASSERT_EQ(TraceTexts(run.trace, "screen"), screens);

    const fs::path goldenFolder = fs::path(PIMBLEY_FIXTURES) / "demo_golden";
    const bool update = UpdateRequested();
    for (const char* name : kGoldenPictures) {
        const std::optional<std::string> actual = ReadBytes(shots.path() / name);
        ASSERT_TRUE(actual) << name << " was not written";
        if (update) {
            ASSERT_TRUE(WriteBytes(goldenFolder / name, *actual)) << goldenFolder / name;
            continue;
        }
        const std::optional<std::string> expected = ReadBytes(goldenFolder / name);
        if (!expected) {
            ADD_FAILURE() << "no golden picture " << goldenFolder / name
                          << " (see README.md there)";
            continue;
        }
        const std::string difference = testing::ComparePictures(*expected, *actual);
        if (difference.empty()) continue;
        // Kept beside the test run for a look; the temporary folder goes.
        const fs::path kept = fs::current_path() / "demo_golden_actual" / name;
        WriteBytes(kept, *actual);
        ADD_FAILURE() << name << ": " << difference << "; this run's picture is " << kept;
    }
    if (update)
        GTEST_SKIP() << "rewrote the golden pictures in " << goldenFolder << "; nothing compared";
}

}  // namespace
}  // namespace pimbley
