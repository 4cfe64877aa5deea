/*
 * Tests for loading object pictures with LoadObjectPicture and named global pictures with
 * LoadGlobalPicture and FindGlobalPicture. They check which core field receives the surface in
 * each drawing mode, which pixel format is chosen, and how loaded surfaces are shared within one
 * program state and reloaded when the file layer reports a change. They also check the message
 * boxes and content errors produced by missing or malformed files. The fixture writes a 2 x 1
 * bitmap and a text file with a .bmp name into a temporary folder and points AppPath there, so
 * tests load by backslashed relative paths. StampedFiles replaces the file layer so one test can
 * set file stamps directly.
 */
#include "engine/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core_object.h"
#include "engine/registries.h"
#include "platform/files/file_system.h"
#include "platform/system/services.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"
#include "support/bmp_fixture_support.h"
#include "support/core_object_peer.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

// A program folder with a 2 x 1 picture (red, key colour) and a file that is
// not a picture.
class PicturesTest : public ::testing::Test {
  protected:
    // The second pixel is the one the tests later expect to come out as the format's key colour.
    void SetUp() override {
        folder.Write("pics/a.bmp",
                     testing::Bmp24Bytes(testing::BmpPixels{2, 1, {0xFF0000, 0xC8C8C8}}));
        // The .bmp name with text content lets a test reach the malformed-content error rather
        // than the file-not-found message.
        folder.Write("pics/text.bmp", "just words\r\n");
        program->settings.AppPath = folder.str();
    }
    // Casting the reference throws std::bad_cast if the state's message box service is not the
    // recording one.
    const std::vector<platform::RecordedMessageBox>& Shown() {
        return dynamic_cast<platform::RecordingMessageBoxService&>(*program->services.messageBoxes)
            .Shown();
    }

    // Members are destroyed in reverse order, so the program state goes before the folder it reads
    // from is removed.
    testing::TempFolder folder;
    ScopedProgramState program;
    CoreGameObject object;
};

// The cases cover both drawing modes at both depths: without DirectX the surface is expected in
// PictureHandle and PictureBitmap; with DirectX it is expected only in DisplayPicture. A depth of
// 32 gives XRGB8888 and 16 gives RGB565.
TEST_F(PicturesTest, EachDrawingModeKeepsThePictureInItsOwnFieldAndFormat) {
    struct Case {
        bool useDirectX;
        std::int16_t colorDepth;
        platform::PixelFormat format;
    } cases[] = {{false, 32, platform::PixelFormat::XRGB8888},
                 {false, 16, platform::PixelFormat::RGB565},
                 {true, 32, platform::PixelFormat::XRGB8888},
                 {true, 16, platform::PixelFormat::RGB565}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.useDirectX) + " " + std::to_string(c.colorDepth));
        program->settings.UseDirectX = c.useDirectX;
        program->settings.ColorDepth = c.colorDepth;
        // A fresh object per case keeps a picture from an earlier case from being compared.
        CoreGameObject o;
        // The path differs in case from the file written in SetUp and still loads, and the name is
        // kept exactly as given.
        EXPECT_TRUE(LoadObjectPicture(o, "\\Pics\\A.bmp", "anim.txt"));
        EXPECT_EQ(o.PictureName(), "\\Pics\\A.bmp");
        EXPECT_FALSE(CoreObjectPeer(o).NoPicture());
        const SurfaceRef& picture =
            c.useDirectX ? CoreObjectPeer(o).DisplayPicture() : o.PictureHandle();
        ASSERT_NE(picture, nullptr);
        // The field belonging to the other mode must stay empty.
        EXPECT_EQ(c.useDirectX ? o.PictureHandle() : CoreObjectPeer(o).DisplayPicture(), nullptr);
        EXPECT_EQ(CoreObjectPeer(o).PictureBitmap(), c.useDirectX ? nullptr : picture);
        EXPECT_EQ(picture->Format(), c.format);
        EXPECT_EQ(picture->GetPixel(0, 0), platform::MapRGB(c.format, 255, 0, 0));
        // Pixel (0,0) must be red mapped into the case's format, while pixel (1,0) must become
        // that format's key colour.
        EXPECT_EQ(picture->GetPixel(1, 0), platform::KeyColour(c.format));
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PicturesTest, AnObjectsPictureFollowsTheFormatOfItsDrawingSurface) {
    // The display may settle on 16 bits while the configured depth stays 32.
    program->settings.ColorDepth = 32;
    // The surface's RGB565 format wins over the configured depth of 32.
    object.SetDrawingSurface(
        std::make_shared<platform::Surface>(8, 6, platform::PixelFormat::RGB565));
    ASSERT_TRUE(LoadObjectPicture(object, "\\pics\\a.bmp", "anim.txt"));
    ASSERT_NE(object.PictureHandle(), nullptr);
    EXPECT_EQ(object.PictureHandle()->Format(), platform::PixelFormat::RGB565);
    EXPECT_EQ(object.PictureHandle()->GetPixel(1, 0), 52825u);
}

TEST_F(PicturesTest, ObjectsShowingOneFileShareOnePictureUntilTheFileChanges) {
    CoreGameObject other;
    ASSERT_TRUE(LoadObjectPicture(object, "\\pics\\a.bmp", "anim.txt"));
    // Paths differing only in letter case are expected to yield the very same surface.
    ASSERT_TRUE(LoadObjectPicture(other, "\\Pics\\A.BMP", "anim.txt"));
    ASSERT_NE(object.PictureHandle(), nullptr);
    EXPECT_EQ(other.PictureHandle(), object.PictureHandle()) << "held once";

    // Another drawing format is another picture.
    CoreGameObject deep;
    deep.SetDrawingSurface(
        std::make_shared<platform::Surface>(8, 6, platform::PixelFormat::RGB565));
    // The same file drawn for an RGB565 surface must be a separate cached picture.
    ASSERT_TRUE(LoadObjectPicture(deep, "\\pics\\a.bmp", "anim.txt"));
    EXPECT_NE(deep.PictureHandle(), object.PictureHandle());

    // A file changed on disk is loaded afresh.
    folder.Write("pics/a.bmp", testing::Bmp24Bytes(testing::BmpPixels{3, 1, {0xFF0000, 0, 0}}));
    CoreGameObject later;
    ASSERT_TRUE(LoadObjectPicture(later, "\\pics\\a.bmp", "anim.txt"));
    ASSERT_NE(later.PictureHandle(), nullptr);
    EXPECT_EQ(later.PictureHandle()->Width(), 3);
    // Objects loaded earlier keep the surface they already hold.
    EXPECT_EQ(object.PictureHandle()->Width(), 2) << "the first objects keep theirs";
}

// Pictures held in memory under stamps the test sets, so that only the file
// layer can tell the cache whether a picture changed.
class StampedFiles : public platform::FileSystem {
  public:
    struct File {
        std::string bytes;
        std::optional<platform::FileStamp> stamp;
    };
    std::map<std::string, File> files;

    // Paths pass through unchanged, so keys in files must be the full paths the loader builds,
    // here "C:\\game" plus "\\pics\\a.bmp".
    std::filesystem::path Resolve(std::string_view path) override { return std::string(path); }
    bool Exists(std::string_view path) override { return files.count(std::string(path)) != 0; }
    bool ReadAll(std::string_view path, std::string& bytes) override {
        const auto it = files.find(std::string(path));
        if (it == files.end()) return false;
        bytes = it->second.bytes;
        return true;
    }
    // Only reads are expected, so writing and appending report failure.
    bool WriteAtomically(std::string_view, std::string_view) override { return false; }
    bool Append(std::string_view, std::string_view) override { return false; }
    void Delete(std::string_view path) override { files.erase(std::string(path)); }
    void InvalidateCache() override {}
    // Both an absent file and a file whose stamp is unset give std::nullopt.
    std::optional<platform::FileStamp> Stamp(std::string_view path) override {
        const auto it = files.find(std::string(path));
        return it == files.end() ? std::nullopt : it->second.stamp;
    }
};

TEST(PictureCacheTest, TheFileLayerSaysWhetherAPictureChanged) {
    auto owned = std::make_unique<StampedFiles>();
    // The reference stays usable after ownership moves into the services, so the test can change
    // files and stamps between loads.
    StampedFiles& files = *owned;
    ScopedProgramState program(platform::Services::Headless(std::move(owned)));
    program->settings.AppPath = "C:\\game";
    const std::string path = "C:\\game\\pics\\a.bmp";
    const auto load = [](CoreGameObject& object) {
        EXPECT_TRUE(LoadObjectPicture(object, "\\pics\\a.bmp", "anim.txt"));
        return object.PictureHandle();
    };
    // With stamp 10, both loads are expected to return the same surface.
    files.files[path] = {testing::Bmp24Bytes(testing::BmpPixels{2, 1, {0xFF0000, 0xC8C8C8}}),
                         platform::FileStamp{10, {}}};
    CoreGameObject first, second;
    const SurfaceRef shared = load(first);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(load(second), shared) << "one stamp, one picture";

    // Stamp 11 with a 3-pixel-wide bitmap must give a new surface of width 3.
    files.files[path] = {testing::Bmp24Bytes(testing::BmpPixels{3, 1, {0xFF0000, 0, 0}}),
                         platform::FileStamp{11, {}}};
    CoreGameObject changed;
    ASSERT_NE(load(changed), nullptr);
    EXPECT_EQ(changed.PictureHandle()->Width(), 3) << "a new stamp is a new file";

    // Without a stamp nothing says the file is unchanged: each load reads it.
    files.files[path].stamp = std::nullopt;
    CoreGameObject unstamped, again;
    ASSERT_NE(load(unstamped), nullptr);
    // With no stamp, two successive loads are expected to give distinct surfaces.
    EXPECT_NE(load(again), unstamped.PictureHandle());
}

// The pictures in use belong to the program state: another one (another
// test, another game in the same process) loads its own.
TEST_F(PicturesTest, AnotherProgramStateLoadsItsOwnPictures) {
    ASSERT_TRUE(LoadObjectPicture(object, "\\pics\\a.bmp", "anim.txt"));
    // While other exists it holds its own picture cache, so second gets a new surface even though
    // the path and file are the same.
    ScopedProgramState other;
    other->settings.AppPath = folder.str();
    CoreGameObject second;
    ASSERT_TRUE(LoadObjectPicture(second, "\\pics\\a.bmp", "anim.txt"));
    ASSERT_NE(second.PictureHandle(), nullptr);
    EXPECT_NE(second.PictureHandle(), object.PictureHandle());
}

TEST_F(PicturesTest, NothingMeansNoPictureAndEndsTheReading) {
    // The literal "NOTHING" makes the load return false, marks the object as having no picture,
    // keeps the name and shows no message.
    EXPECT_FALSE(LoadObjectPicture(object, "NOTHING", "anim.txt"));
    EXPECT_TRUE(CoreObjectPeer(object).NoPicture());
    EXPECT_EQ(object.PictureName(), "NOTHING");
    EXPECT_EQ(object.PictureHandle(), nullptr);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PicturesTest, AMissingFileHasItsOwnMessageAndABadOneIsAContentError) {
    // A missing file still returns true and leaves the handle null. The box text joins AppPath
    // with the relative path, for example "File <AppPath>\\pics\\none.bmp not found".
    EXPECT_TRUE(LoadObjectPicture(object, "\\pics\\none.bmp", "anim.txt"));
    EXPECT_EQ(object.PictureHandle(), nullptr);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "File " + folder.str() + "\\pics\\none.bmp not found");
    EXPECT_EQ(Shown()[0].title, "Pimbley");

    // The list file name and line number 1 appear in the error; rfind with position 0 checks that
    // the message starts with that text.
    EXPECT_TRUE(LoadObjectPicture(object, "\\pics\\text.bmp", "\\objs\\door\\anim.txt", 1));
    EXPECT_EQ(object.PictureHandle(), nullptr);
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 1u);
    EXPECT_EQ(program->diagnostics.contentErrors[0].rfind(
                  "\\objs\\door\\anim.txt, line 1: expected a bitmap", 0),
              0u)
        << program->diagnostics.contentErrors[0];
}

TEST_F(PicturesTest, ObjectsShareAGlobalPictureInBothModes) {
    // The name is matched without regard to case, as the "SHARED" lookup shows, and an unknown
    // name gives null.
    const auto shared = LoadGlobalPicture("Shared", "\\pics\\a.bmp", "globalpictures.txt", 1);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(shared->m_ptrPictureDD, nullptr);
    EXPECT_EQ(FindGlobalPicture("SHARED"), shared);
    EXPECT_EQ(FindGlobalPicture("other"), nullptr);
    for (const bool useDirectX : {true, false}) {
        program->settings.UseDirectX = useDirectX;
        CoreGameObject o;
        // The "GlobalPicture_" prefix refers to the registered picture. The object takes the
        // global's file path as its picture name and receives the same surface in either mode.
        EXPECT_TRUE(LoadObjectPicture(o, "GlobalPicture_shared", "anim.txt"));
        EXPECT_EQ(o.PictureName(), "\\pics\\a.bmp");
        EXPECT_EQ(useDirectX ? CoreObjectPeer(o).DisplayPicture() : o.PictureHandle(),
                  shared->m_ptrPictureDD);
    }
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

TEST_F(PicturesTest, GlobalPictureErrors) {
    ASSERT_NE(LoadGlobalPicture("shared", "\\pics\\a.bmp", "g.txt", 1), nullptr);
    EXPECT_EQ(LoadGlobalPicture("SHARED", "\\pics\\a.bmp", "g.txt", 4), nullptr);
    EXPECT_EQ(program->registries().globalPictures.Size(), 1u);

    // A record whose file is missing stays listed, without a surface.
    const auto broken = LoadGlobalPicture("broken", "\\pics\\none.bmp", "g.txt", 7);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->m_ptrPictureDD, nullptr);
    ASSERT_EQ(Shown().size(), 2u);  // the duplicate's report, then the missing file
    EXPECT_EQ(Shown()[1].text, "File " + folder.str() + "\\pics\\none.bmp not found");

    program->settings.UseDirectX = true;
    // An unknown global picture name still returns true, leaves the display picture null and adds
    // a content error naming it.
    EXPECT_TRUE(LoadObjectPicture(object, "globalpicture_nosuch", "anim.txt"));
    EXPECT_EQ(CoreObjectPeer(object).DisplayPicture(), nullptr);
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 2u);
    EXPECT_NE(program->diagnostics.contentErrors[0].find("g.txt, line 4"), std::string::npos);
    EXPECT_NE(program->diagnostics.contentErrors[1].find("nosuch"), std::string::npos);
}

}  // namespace
}  // namespace pimbley
