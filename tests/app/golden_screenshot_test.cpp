// Golden screenshots: the fixture game played headless to a few screens, in
// each drawing mode, and every frame compared pixel for pixel with a PNG
// committed under tests/fixtures/golden/. After a deliberate change of the
// drawing (or of the fixture game) the expected pictures are rewritten with
//   env PIMBLEY_UPDATE_GOLDEN=1 build/dev/tests/app_tests --gtest_filter='Golden*'
// (tests/fixtures/golden/README.md).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/runtime.h"
#include "platform/files/file_system.h"
#include "platform/system/services.h"
#include "platform/ui/message_box_service.h"
#include "platform/video/memory_display.h"
#include "platform/video/png_writer.h"
#include "platform/video/surface.h"
#include "program/program_state.h"
#include "screens/game_logic_layer.h"
#include "support/fake_display.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;

// How a frame reaches the screen: full screen blits with the key colour
// transparent; window drawing copies pictures opaquely.
struct DrawingMode {
    const char* name;
    bool windowDrawing;
    int depth;
};

void PrintTo(const DrawingMode& mode, std::ostream* out) {
    *out << mode.name;
}

constexpr DrawingMode kModes[] = {
    {"keyed32", false, 32},
    {"opaque32", true, 32},
    {"keyed16", false, 16},
};

// The fixture game's places (game-window pixels).
struct Point {
    int x, y;
};
constexpr Point kIntroDoor{400, 300};
constexpr Point kLeftDoor{120, 220};
constexpr Point kScalpel{110, 310};
constexpr Point kThermometer{210, 310};
constexpr Point kBandage{310, 310};

// A moment of play whose frame is compared, and the play that leads to it
// from the one before.
struct Scene {
    const char* name;
    std::function<void(GameSession&)> play;
};

const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> scenes = {
        {"intro", [](GameSession& s) { s.AdvanceClock(100); }},
        // The tool room with three tools picked up into the tool bar; the
        // hand cursor is over the last one.
        {"toolroom",
         [](GameSession& s) {
             s.MouseDown(kIntroDoor.x, kIntroDoor.y);
             s.MouseDown(kLeftDoor.x, kLeftDoor.y);
             s.AdvanceClock(600);
             for (Point tool : {kScalpel, kThermometer, kBandage}) s.MouseDown(tool.x, tool.y);
             s.AdvanceClock(600);
         }},
        // Escape: the quit dialog over the tool room.
        {"quitdialog",
         [](GameSession& s) {
             s.KeyPress(27);
             s.AdvanceClock(100);
         }},
    };
    return scenes;
}

bool UpdateRequested() {
    const char* value = std::getenv("PIMBLEY_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Empty when the two pictures are the same pixel for pixel; otherwise what
// differs.
std::string Difference(const platform::Surface& expected, const platform::Surface& actual) {
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        return "size " + std::to_string(actual.Width()) + "x" + std::to_string(actual.Height()) +
               " instead of " + std::to_string(expected.Width()) + "x" +
               std::to_string(expected.Height());
    }
    long long differing = 0;
    std::string first;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const std::uint32_t want = expected.GetPixel(x, y);
            const std::uint32_t got = actual.GetPixel(x, y);
            if (want == got) continue;
            if (differing++ == 0) {
                std::ostringstream where;
                where << "first at (" << x << ", " << y << "): 0x" << std::hex << got
                      << " instead of 0x" << want;
                first = where.str();
            }
        }
    }
    if (differing == 0) return {};
    return std::to_string(differing) + " pixels differ, " + first;
}

bool HasPixel(const platform::Surface& surface, std::uint32_t pixel) {
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.GetPixel(x, y) == pixel) return true;
        }
    }
    return false;
}

class GoldenScreenshotTest : public ::testing::TestWithParam<DrawingMode> {
  protected:
    GoldenScreenshotTest() : program_(Services()) {
        fs::copy(fs::path(PIMBLEY_FIXTURES) / "game", game_.path(), fs::copy_options::recursive);
        // As the hand-over leaves the settings.
        program_->settings.AppPath = game_.str();
        program_->settings.UseDirectX = true;
        program_->settings.FullScreen = true;
        program_->settings.ColorDepth = static_cast<std::int16_t>(GetParam().depth);
    }

    static platform::Services Services() {
        RuntimeParts parts;
        parts.printMessageBoxes = false;
        return BuildServices(parts);
    }

    std::unique_ptr<GameSession> Start() {
        auto fullScreen = std::make_unique<platform::FakeDisplay>();
        // Window drawing is what the game falls back to when full screen
        // cannot be set up at all.
        if (GetParam().windowDrawing) fullScreen->Fail(platform::DisplayStep::kCreate);
        auto session = std::make_unique<GameSession>(game_.str(), std::move(fullScreen),
                                                     std::make_unique<platform::MemoryDisplay>());
        session->StartGame();
        return session;
    }

    // Compares the last frame with the committed picture, or rewrites the
    // picture when asked to.
    void Check(const platform::Surface& frame, const std::string& scene) {
        const std::string name = scene + "_" + GetParam().name + ".png";
        SCOPED_TRACE(name);
        const fs::path golden = fs::path(PIMBLEY_FIXTURES) / "golden" / name;
        platform::FileSystem& files = *program_->services.files;
        if (UpdateRequested()) {
            ASSERT_TRUE(platform::WritePng(files, frame, golden.string())) << golden;
            // Comparing with what was just written would prove nothing: the
            // run says it was skipped, so an update never counts as a pass.
            GTEST_SKIP() << "rewrote " << golden.string() << "; nothing compared";
        }
        ASSERT_TRUE(fs::exists(golden))
            << golden << " is missing; if this picture is new, write it with\n"
            << "  env PIMBLEY_UPDATE_GOLDEN=1 build/dev/tests/app_tests "
               "--gtest_filter='Golden*'";
        const std::unique_ptr<platform::Surface> expected =
            platform::DecodePng(ReadBytes(golden), frame.Format());
        ASSERT_NE(expected, nullptr) << golden << " is not a PNG";
        const std::string difference = Difference(*expected, frame);
        if (!difference.empty()) {
            // What was drawn, to look at beside the expected picture.
            const fs::path actual = fs::current_path() / "golden_actual" / name;
            fs::create_directories(actual.parent_path());
            platform::WritePng(files, frame, actual.string());
            ADD_FAILURE() << name << ": " << difference << "\n  expected: " << golden.string()
                          << "\n  drawn:    " << actual.string()
                          << "\nAfter a deliberate change, rewrite the expected pictures with\n"
                          << "  env PIMBLEY_UPDATE_GOLDEN=1 build/dev/tests/app_tests "
                             "--gtest_filter='Golden*'";
        }
    }

    testing::TempFolder game_;
    ScopedProgramState program_;
};

TEST_P(GoldenScreenshotTest, FramesMatchTheCommittedPictures) {
    const DrawingMode& mode = GetParam();
    std::unique_ptr<GameSession> session = Start();
    ASSERT_EQ(session->phase(), GameSession::Phase::kPlaying);
    ASSERT_EQ(program_->settings.UseDirectX, !mode.windowDrawing);
    GameLogicLayer* layer = session->Layer();
    ASSERT_NE(layer, nullptr);

    for (const Scene& scene : Scenes()) {
        scene.play(*session);
        ASSERT_FALSE(session->Ended()) << scene.name;
        ASSERT_NE(layer->BackBuffer, nullptr);
        const platform::Surface& frame = *layer->BackBuffer;
        ASSERT_EQ(frame.Format(), mode.depth == 16 ? platform::PixelFormat::RGB565
                                                   : platform::PixelFormat::XRGB8888);
        Check(frame, scene.name);

        // Whatever the pictures hold, full screen never draws the key colour
        // (the back buffer starts black); window drawing copies it like any
        // other colour, and the cursor and the tools are framed with it.
        EXPECT_EQ(HasPixel(frame, platform::KeyColour(frame.Format())), mode.windowDrawing)
            << scene.name;
    }
    session->Unload();
    EXPECT_TRUE(session->Ended());
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenScreenshotTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<DrawingMode>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pimbley
