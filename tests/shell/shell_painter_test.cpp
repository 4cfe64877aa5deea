// Every launcher window as the painter draws it, with the demo's button
// faces, compared pixel for pixel with tests/fixtures/launcher_golden/ (see
// the README there to rewrite them), and the bevel colours and text places
// read back from the pixels.
#include "shell/shell_painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"
#include "platform/ui/text_renderer.h"
#include "platform/video/png_writer.h"
#include "program/program_state.h"
#include "shell/launcher.h"
#include "shell/shell_fixture_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using platform::Surface;

// Golden pictures are rewritten instead of compared when PIMBLEY_UPDATE_GOLDEN is set to anything
// other than empty or "0".
bool UpdateRequested() {
    const char* value = std::getenv("PIMBLEY_UPDATE_GOLDEN");
    return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

// Splits a pixel into red, green and blue through the surface's own format, so comparisons do not
// depend on pixel layout.
Rgb At(const Surface& surface, int x, int y) {
    Rgb c;
    surface.GetRGB(surface.GetPixel(x, y), c.r, c.g, c.b);
    return c;
}

// Dark-blue text pixels inside the rectangle.
int TextPixels(const Surface& surface, platform::Rect r) {
    // A pixel counts as text when blue is above 100 and red and green are below 60. For example,
    // (0, 0, 128) counts, while white and the bevel greys do not.
    int count = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Rgb c = At(surface, x, y);
            if (c.b > 100 && c.r < 60 && c.g < 60) ++count;
        }
    }
    return count;
}

class ShellPainterTest : public ::testing::Test {
  protected:
    // The faces are copied into the temporary folder and loaded from AppPath, which the folder's
    // constructor set to that folder.
    ShellPainterTest() {
        fs::create_directories(folder.path() / "Info");
        fs::copy(fs::path(PIMBLEY_DEMO) / "Info" / "launcher", folder.path() / "Info" / "launcher");
        painter.LoadFaces(program->settings.AppPath);
    }

    // Compares with the golden picture `name`, or rewrites it.
    void Golden(const std::string& name, const Surface& picture) {
        // Goldens live in the fixtures tree, not the temporary folder, so an update run writes
        // there.
        const fs::path golden = fs::path(PIMBLEY_FIXTURES) / "launcher_golden" / name;
        if (UpdateRequested()) {
            fs::create_directories(golden.parent_path());
            ASSERT_TRUE(platform::WritePng(*program->services.files, picture, golden.string()));
            return;
        }
        std::ifstream in(golden, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::unique_ptr<Surface> expected =
            platform::DecodePng(bytes.str(), platform::PixelFormat::XRGB8888);
        // A missing golden reads as no bytes and decodes to no picture, which stops the comparison
        // here.
        ASSERT_NE(expected, nullptr) << "no golden picture " << golden;
        ASSERT_EQ(expected->Width(), picture.Width()) << name;
        ASSERT_EQ(expected->Height(), picture.Height()) << name;
        // Counts every pixel whose colour differs, with no tolerance. The size checks above run
        // first so that both pictures can be read at the same coordinates.
        int differing = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                if (!(At(*expected, x, y) == At(picture, x, y))) ++differing;
            }
        }
        // A mismatch saves this run's picture under the working directory, ready to be compared by
        // eye or copied over the golden.
        if (differing != 0) {
            const fs::path kept = fs::current_path() / "launcher_golden_actual" / name;
            fs::create_directories(kept.parent_path());
            platform::WritePng(*program->services.files, picture, kept.string());
            ADD_FAILURE() << name << ": " << differing << " pixels differ; this run's picture is "
                          << kept;
        }
    }

    ScopedProgramState program;
    testing::TempProgramFolder folder;
    std::unique_ptr<platform::TextRenderer> text = platform::CreateTextRenderer();
    ShellPainter painter{*text};
    MakerInfo maker;
};

TEST_F(ShellPainterTest, EveryWindowMatchesItsGoldenPicture) {
    // Text is drawn with an installed font, and without it no golden can match.
    ASSERT_TRUE(text->HasFont()) << "Liberation Sans is needed (fonts-liberation)";
    ShellWindow launcher = MakeLauncherWindow(maker);
    Golden("PimbleyPrompt.png", *painter.Paint(launcher));
    // The hover golden has picture 1 showing its hover face and Label2 hot.
    ShowHover(launcher, 1);
    launcher.FindLabel("Label2")->hot = true;
    Golden("PimbleyPrompt_hover.png", *painter.Paint(launcher));
    Golden("frmSafeMode.png", *painter.Paint(MakeSafeModeWindow()));
    ShellWindow age = MakeDifficultyWindow();
    age.Select("optMedium");
    Golden("frmDifficultyMenu.png", *painter.Paint(age));
    Golden("frmOptionsMenu.png", *painter.Paint(MakeOptionsWindow(maker)));
    ShellWindow progress = MakeProgressWindow(maker);
    // A width of 250 and the 50% label are what a tick at 50 gives on the 500-pixel bar.
    progress.bar->rect.w = 250;
    progress.FindLabel("lblPercentLoaded")->text = "50% loaded";
    Golden("frmProgressBar.png", *painter.Paint(progress));
    // The figure as an unshaped window shows it: on the launcher's colour.
    const fs::path info = folder.path() / "Info";
    fs::create_directories(info / "Objects" / "doctor");
    fs::copy(fs::path(PIMBLEY_DEMO) / "Info" / "rolemodel", info / "rolemodel");
    fs::copy(fs::path(PIMBLEY_DEMO) / "Info" / "Objects" / "doctor" / "doctor.bmp",
             info / "Objects" / "doctor" / "doctor.bmp");
    // A real launcher run on copied figure files supplies the figure window and its picture. The
    // copy's back is then set to light green before painting.
    Launcher flow(maker, LauncherHooks{});
    flow.Start();
    ShellWindow figure = *flow.Find(kRoleModel);
    figure.back = kLightGreen;
    Golden("RoleModel.png", *painter.Paint(figure, flow.FigurePicture()));
    Golden("MessageBox.png", *painter.Paint(MakeMessageWindow(
                                 "File C:\\Pimbley\\Info\\missing.txt not found", *text)));
}

TEST_F(ShellPainterTest, BevelColoursAndTextPlacesAreInThePixels) {
    // Each window's bevel is checked at the middle of every edge. The outer top and left pixel is
    // C0 and three pixels in is E0, while the bottom and right edges are 40 at the edge and 80
    // four pixels in.
    for (const ShellWindow& form :
         {MakeLauncherWindow(maker), MakeSafeModeWindow(), MakeDifficultyWindow(),
          MakeOptionsWindow(maker), MakeProgressWindow(maker)}) {
        SCOPED_TRACE(form.name);
        const std::unique_ptr<Surface> shot = painter.Paint(form);
        const int w = form.width;
        const int h = form.height;
        EXPECT_EQ(At(*shot, w / 2, 0), (Rgb{0xC0, 0xC0, 0xC0}));
        EXPECT_EQ(At(*shot, w / 2, 3), (Rgb{0xE0, 0xE0, 0xE0}));
        EXPECT_EQ(At(*shot, 0, h / 2), (Rgb{0xC0, 0xC0, 0xC0}));
        EXPECT_EQ(At(*shot, 3, h / 2), (Rgb{0xE0, 0xE0, 0xE0}));
        EXPECT_EQ(At(*shot, w / 2, h - 1), (Rgb{0x40, 0x40, 0x40}));
        EXPECT_EQ(At(*shot, w / 2, h - 4), (Rgb{0x80, 0x80, 0x80}));
        EXPECT_EQ(At(*shot, w - 1, h / 2), (Rgb{0x40, 0x40, 0x40}));
        EXPECT_EQ(At(*shot, w - 4, h / 2), (Rgb{0x80, 0x80, 0x80}));
        // Five pixels from the left, just past the bevel, must show the window's own back colour.
        EXPECT_EQ(At(*shot, 5, h / 2 + 1), form.back) << "inside the bevel";
        // Each label's text lies in its own rectangle.
        for (const Label& label : form.labels) {
            // Each label's rectangle must hold more than 20 dark-blue pixels.
            EXPECT_GT(TextPixels(*shot, label.rect), 20) << label.name;
        }
        // Nothing is written between the bevel and the first label.
        EXPECT_EQ(TextPixels(*shot, platform::Rect{4, 4, w / 2, 4}), 0);
    }
}

// The bar starts at 24, 72 and is 250 wide. Its inside is pure blue, its top row, row 40 and last
// column are navy, and column 250 is back colour. The corner pixel is back colour because the
// corner is curved.
TEST_F(ShellPainterTest, ProgressBarIsBlueWithADarkBorderToItsWidth) {
    ShellWindow progress = MakeProgressWindow(maker);
    progress.bar->rect.w = 250;
    const std::unique_ptr<Surface> shot = painter.Paint(progress);
    EXPECT_EQ(At(*shot, 24 + 100, 72 + 20), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(*shot, 24 + 100, 72), (Rgb{0, 0, 128}));
    EXPECT_EQ(At(*shot, 24 + 100, 72 + 40), (Rgb{0, 0, 128}));
    EXPECT_EQ(At(*shot, 24 + 249, 72 + 20), (Rgb{0, 0, 128}));
    EXPECT_EQ(At(*shot, 24 + 250, 72 + 20), progress.back);
    EXPECT_EQ(At(*shot, 24, 72), progress.back) << "a curved corner";
}

TEST_F(ShellPainterTest, RoundButtonsGrowWithTheirCaptions) {
    // The white well of each round button, across its middle row, against
    // the height of its caption's letters.
    for (const ShellWindow& form : {MakeDifficultyWindow(), MakeOptionsWindow(maker)}) {
        SCOPED_TRACE(form.name);
        const std::unique_ptr<Surface> shot = painter.Paint(form);
        for (const OptionButton& option : form.options) {
            // For each option, counts white pixels in the first 40 columns of its middle row. That
            // width must be between a third of the caption's letter height and the full height.
            const int row = option.rect.y + option.rect.h / 2;
            int well = 0;
            for (int x = option.rect.x; x < option.rect.x + 40; ++x) {
                if (At(*shot, x, row) == (Rgb{255, 255, 255})) ++well;
            }
            const int letters = text->Measure(option.caption, option.font).h;
            EXPECT_GE(well * 3, letters) << option.name;
            EXPECT_LE(well, letters) << option.name;
        }
    }
}

}  // namespace
}  // namespace pimbley
