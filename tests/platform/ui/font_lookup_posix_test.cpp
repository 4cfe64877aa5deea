// Which font the dialogs find, on font sets made for the test: fontconfig
// reads the configuration named by FONTCONFIG_FILE, here a folder of chosen
// font files and nothing else. The text renderer then draws with the face
// found, or with its built-in letters when there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/font_lookup.h"
#include "platform/ui/text_renderer.h"
#include "support/temp_folder_support.h"

namespace pimbley::platform {
namespace {

namespace fs = std::filesystem;

// The tests copy these two system font files into each test configuration, and they skip when
// either file is absent.
const fs::path kLiberation = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A fontconfig configuration whose only fonts are `fonts`, in force for the
// object's life.
class FontSet {
  public:
    // Copies each listed font into a private fonts folder and writes a configuration naming only
    // that folder and a cache folder in the temporary folder. It then points FONTCONFIG_FILE at
    // that configuration.
    explicit FontSet(const std::vector<fs::path>& fonts) {
        const fs::path dir = folder_.path() / "fonts";
        fs::create_directories(dir);
        for (const fs::path& font : fonts) fs::copy_file(font, dir / font.filename());
        const fs::path conf = folder_.path() / "fonts.conf";
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before setenv names it.
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                               "\"fonts.dtd\">\n<fontconfig>\n  <dir>"
                            << dir.string() << "</dir>\n  <cachedir>"
                            << (folder_.path() / "cache").string()
                            << "</cachedir>\n</fontconfig>\n";
        const char* old = std::getenv("FONTCONFIG_FILE");
        // The pointer from getenv may not outlive the setenv below, so the old value is copied
        // into saved_ first.
        if (old != nullptr) saved_ = old;
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
    // Puts FONTCONFIG_FILE back as it was: the saved value, or unset when there was none.
    ~FontSet() {
        if (saved_) {
            ::setenv("FONTCONFIG_FILE", saved_->c_str(), 1);
        } else {
            ::unsetenv("FONTCONFIG_FILE");
        }
    }
    // A copy would restore the variable a second time when it is destroyed.
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

  private:
    testing::TempFolder folder_;
    std::optional<std::string> saved_;
};

bool FontsInstalled() {
    return fs::exists(kLiberation) && fs::exists(kDejaVu);
}

// Pixels of the surface that are not its white background.
int Inked(const Surface& surface) {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            // White is mapped in the surface's own format, so the comparison holds for any pixel
            // format.
            if (surface.GetPixel(x, y) != surface.MapRGB(255, 255, 255)) ++count;
        }
    }
    return count;
}

TEST(FontLookup, PrefersLiberationSansThenAnySansSerifThenNone) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-liberation and fonts-dejavu-core are needed";
    struct Case {
        std::vector<fs::path> fonts;
        std::string expected;  // the file name found; empty: none
    };
    // With both fonts Liberation Sans is chosen, with DejaVu alone that font is found, and with no
    // fonts the result is empty.
    for (const Case& c : {Case{{kDejaVu, kLiberation}, "LiberationSans-Regular.ttf"},
                          Case{{kDejaVu}, "DejaVuSans.ttf"}, Case{{}, ""}}) {
        // Each FontSet lives for one case only, so the variable is restored before the next case
        // installs its own set.
        FontSet set(c.fonts);
        const std::string found = FindDialogFontFile();
        EXPECT_EQ(fs::path(found).filename().string(), c.expected) << found;
        if (!found.empty()) {
            EXPECT_TRUE(fs::exists(found));
        }
    }
}

TEST(FontLookup, TextIsDrawnWithAnotherFaceOrTheBuiltInLettersButNeverLost) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-liberation and fonts-dejavu-core are needed";
    for (const bool anyFont : {true, false}) {
        SCOPED_TRACE(anyFont ? "DejaVu Sans only" : "no font at all");
        FontSet set(anyFont ? std::vector<fs::path>{kDejaVu} : std::vector<fs::path>{});
        // The renderer is created while the FontSet is in force, so it looks fonts up in the test
        // configuration. HasFont is true only when DejaVu is present.
        const std::unique_ptr<TextRenderer> text = CreateTextRenderer();
        EXPECT_EQ(text->HasFont(), anyFont);
        for (const FontSpec& font :
             {FontSpec{9.75, false, false, false}, FontSpec{20.25, true, false, false},
              FontSpec{9.0, true, true, true}}) {
            const TextSize small = text->Measure("OK", font);
            const TextSize large = text->Measure("File C:\\pictures\\door.bmp not found", font);
            EXPECT_GT(small.w, 0);
            // The height must reach three quarters of the font's pixel size, whether a face or the
            // built-in letters draw the text.
            EXPECT_GE(small.h, FontPixels(font.points) * 3 / 4);
            // The long string has many more letters than "OK", so its width must exceed five times
            // the short one.
            EXPECT_GT(large.w, small.w * 5);
            // The 8 px added to each side of the measured size leaves a 4 px margin around text
            // drawn at (4, 4).
            Surface surface(large.w + 8, large.h + 8, PixelFormat::XRGB8888);
            surface.Fill(surface.MapRGB(255, 255, 255));
            text->Draw(surface, 4, 4, "File C:\\pictures\\door.bmp not found", font, 0, 0, 128);
            const int inked = Inked(surface);
            // More inked pixels than the text's width, yet fewer than half the surface, shows that
            // letters were drawn without flooding the background.
            EXPECT_GT(inked, large.w) << "the text is drawn";
            EXPECT_LT(inked, surface.Width() * surface.Height() / 2);
        }
    }
}

}  // namespace
}  // namespace pimbley::platform
