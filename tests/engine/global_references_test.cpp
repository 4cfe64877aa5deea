// The global reference files: every list loaded into its registry, the
// records that content borrows from them, and faulty or missing files and
// references.
#include "engine/global_references.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core_object.h"
#include "engine/forwarding_object.h"
#include "engine/global_objects.h"
#include "engine/object_factory.h"
#include "engine/pictures.h"
#include "engine/registries.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"
#include "script/script_state.h"
#include "sound/sound_state.h"
#include "support/bmp_fixture_support.h"
#include "support/core_object_peer.h"
#include "support/message_box_support.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

// Receives and drops every message; loaded objects are given it as their parent, which the first
// test checks through Parent().
class NullLayer : public MessageReceiver {
  public:
    void HandleMessage(const std::string&, GameObject*, bool, bool) override {}
};

// An object file whose data file names these four files (or "nothing").
void WriteObject(pimbley::testing::TempFolder& tree, const std::string& folder,
                 const std::string& kind, const std::string& name, const std::string& states,
                 const std::string& animation, const std::string& sounds,
                 const std::string& scripts) {
    // The object file gives kind and name, then four numeric lines and the data file;
    // <CurrentDirectory> resolves to the object's own folder, where the data file is written
    // beside it.
    tree.Write(folder + "/" + name + ".txt",
               kind + "\r\n" + name +
                   "\r\n0\r\n0\r\n0\r\n0\r\n<CurrentDirectory>\\data.txt\r\nnothing\r\n\r\n");
    // The data file lists the states, animation, sounds and scripts files in that order, each a
    // path or "nothing".
    tree.Write(folder + "/data.txt",
               states + "\r\n" + animation + "\r\n" + sounds + "\r\n" + scripts + "\r\nunused\r\n");
}

class GlobalReferencesTest : public ::testing::Test {
  protected:
    // Every \Info path in the content is resolved against AppPath, so pointing it at the temporary
    // tree before any load keeps all reads inside that folder.
    GlobalReferencesTest() { program->settings.AppPath = tree.str(); }

    ScopedProgramState program;
    pimbley::testing::TempFolder tree;
    NullLayer layer;
};

TEST_F(GlobalReferencesTest, LoadsEveryListAndContentBorrowsFromThem) {
    tree.Write("Info/globalsoundstates.txt",
               "slam\r\n<GlobalDirectory>\\sounds\\slam.wav\r\nloop\r\n-\r\n"
               "chime\r\n\\Info\\GlobalReferences\\sounds\\chime.wma\r\nnonloop\r\n-\r\n"
               "SLAM\r\n\\Info\\other.wma\r\nloop\r\n-\r\n"
               "cut\r\n\\Info\\cut.wma\r\n");
    // The list names slam.wav but only slam.wma exists; the loaded state points at the .wma file
    // and reports it available.
    tree.Write("Info/GlobalReferences/sounds/slam.wma", "not decoded here");
    tree.Write("Info/GlobalReferences/sounds/chime.wma", "not decoded here");
    // Script records end with "--" rather than "-"; the named file holds the begin/end body.
    tree.Write("Info/globalscriptstates.txt", "hello\r\n<GlobalDirectory>\\hello.txt\r\n--\r\n");
    tree.Write("Info/GlobalReferences/hello.txt", "begin\r\nmtp hello\r\nend\r\n");
    tree.Write("Info/globalpictures.txt", "sky\r\n<GlobalDirectory>\\pics\\sky.bmp\r\n-\r\n");
    // A 4 x 4 solid bitmap, so the picture decodes and gets a display surface.
    tree.Write("Info/GlobalReferences/pics/sky.bmp",
               pimbley::testing::Bmp24Bytes(pimbley::testing::SolidPixels(4, 4, 0x102030)));
    tree.Write(
        "Info/globalgameobjects.txt",
        "\\Info\\Objects\\doctor\\doctor.txt\r\n\r\n\\Info\\Objects\\doctor\\doctor.txt\r\n");
    tree.Write("Info/globalHotspotobjects.txt", "\\Info\\Objects\\exit\\exit.txt\r\n");
    WriteObject(tree, "Info/Objects/doctor", "doctor", "doctor", "<CurrentDirectory>\\states.txt",
                "<CurrentDirectory>\\animation.txt", "<CurrentDirectory>\\sounds.txt",
                "<CurrentDirectory>\\scripts.txt");
    tree.Write("Info/Objects/doctor/states.txt",
               "default\r\nnothing\r\nnothing\r\nhello\r\n-\r\n-\r\n");
    // The prefixes globalpicture_, globalsound_ and globalscript_ make these entries borrow the
    // global records named after them instead of loading files of their own.
    tree.Write("Info/Objects/doctor/animation.txt", "globalpicture_sky\r\nnothing\r\n");
    tree.Write("Info/Objects/doctor/sounds.txt", "bang\r\nglobalsound_slam\r\nloop\r\n-\r\n");
    tree.Write("Info/Objects/doctor/scripts.txt", "globalscript_hello\r\n-\r\n--\r\n");
    WriteObject(tree, "Info/Objects/exit", "button", "exit", "nothing", "nothing", "nothing",
                "nothing");

    int soundTicks = 0;
    int objectTicks = 0;
    // The sound, script and picture lists load before the objects, so the doctor's borrowed
    // references already have records to find.
    LoadGlobalSoundStates([&] { ++soundTicks; });
    LoadGlobalScripts();
    LoadGlobalPictures();
    LoadGlobalObjects(nullptr, &layer, [&] { ++objectTicks; });

    // Sounds: the ".wav" rule applied, the loop setting kept; the record that
    // reuses a name and the record cut short are reported and skipped.
    ASSERT_EQ(program->registries().globalSoundStates.Size(), 2u);
    // Lookups ignore letter case.
    std::shared_ptr<SoundState> slam = FindGlobalSoundState("Slam");
    ASSERT_NE(slam, nullptr);
    // <GlobalDirectory> became \Info\GlobalReferences under AppPath, and .wav became .wma.
    EXPECT_EQ(slam->Sound(),
              program->settings.AppPath + "\\Info\\GlobalReferences\\sounds\\slam.wma");
    EXPECT_TRUE(slam->DoWeLoop());
    EXPECT_TRUE(slam->Available());
    EXPECT_FALSE(FindGlobalSoundState("chime")->DoWeLoop());
    EXPECT_EQ(FindGlobalSoundState("cut"), nullptr);
    EXPECT_EQ(soundTicks, 3);

    ASSERT_NE(FindGlobalScript("HELLO"), nullptr);
    EXPECT_EQ(FindGlobalScript("nosuch"), nullptr);
    std::shared_ptr<GlobalPicture> sky = FindGlobalPicture("sky");
    ASSERT_NE(sky, nullptr);
    // The picture keeps its path relative to AppPath.
    EXPECT_EQ(sky->m_strObjectPicture, "\\Info\\GlobalReferences\\pics\\sky.bmp");
    EXPECT_NE(sky->m_ptrPictureDD, nullptr);

    // Objects: both lists, loaded but not switched on, under the layer; the
    // doctor listed twice is reported once and kept once.
    ASSERT_EQ(program->registries().globalObjects.Size(), 2u);
    EXPECT_EQ(objectTicks, 3);
    GameObjectRef doctor = FindGlobalObject("Doctor");
    ASSERT_NE(doctor, nullptr);
    EXPECT_TRUE(IsGlobalObject("DOCTOR"));
    EXPECT_TRUE(IsGlobalObject("exit"));
    // Loaded objects are not switched on and hang under the layer passed to LoadGlobalObjects.
    EXPECT_FALSE(doctor->ObjectOn());
    EXPECT_EQ(doctor->Parent(), &layer);

    // What the doctor borrowed is the global record itself.
    auto& core = dynamic_cast<ForwardingGameObject&>(*doctor).core();
    ASSERT_NE(CoreObjectPeer(core).SoundStates().Find("bang"), nullptr);
    // Pointer equality: the object holds the very shared record under its local name "bang", not a
    // copy.
    EXPECT_EQ(*CoreObjectPeer(core).SoundStates().Find("bang"), slam);
    ASSERT_EQ(core.ScriptStates().size(), 1u);
    EXPECT_EQ(core.ScriptStates()[0], FindGlobalScript("hello"));

    const std::string sounds = program->settings.AppPath + "\\Info\\globalsoundstates.txt";
    const std::string objects = program->settings.AppPath + "\\Info\\globalgameobjects.txt";
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 3u);
    EXPECT_EQ(program->diagnostics.contentErrors[0].rfind(sounds + ", line 9:", 0), 0u)
        << program->diagnostics.contentErrors[0];
    EXPECT_EQ(program->diagnostics.contentErrors[1].rfind(sounds + ", line 15:", 0), 0u)
        << program->diagnostics.contentErrors[1];
    EXPECT_EQ(program->diagnostics.contentErrors[2].rfind(objects + ", line 3:", 0), 0u)
        << program->diagnostics.contentErrors[2];
}

// Content that names a global sound, picture or script that does not exist:
// each reference is reported once, however often it is read, and skipped.
TEST_F(GlobalReferencesTest, MissingGlobalReferencesAreReportedOnceAndSkipped) {
    // The ghost has no states file; its animation, sounds and scripts each name a global that was
    // never loaded.
    WriteObject(tree, "Info/Objects/ghost", "button", "ghost", "nothing",
                "<CurrentDirectory>\\animation.txt", "<CurrentDirectory>\\sounds.txt",
                "<CurrentDirectory>\\scripts.txt");
    tree.Write("Info/Objects/ghost/animation.txt", "globalpicture_nosuch\r\nnothing\r\n");
    tree.Write("Info/Objects/ghost/sounds.txt", "boo\r\nglobalsound_nosuch\r\nloop\r\n-\r\n");
    tree.Write("Info/Objects/ghost/scripts.txt", "globalscript_nosuch\r\n-\r\n--\r\n");

    const std::string path = program->settings.AppPath + "\\Info\\Objects\\ghost\\ghost.txt";
    // The same file is loaded twice; the second load meets the same missing names but adds no new
    // report.
    GameObjectRef first = CreateGameObject(path, nullptr, &layer);
    GameObjectRef second = CreateGameObject(path, nullptr, &layer);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    ASSERT_EQ(program->diagnostics.contentErrors.size(), 3u);
    for (const char* file : {"animation.txt", "sounds.txt", "scripts.txt"}) {
        EXPECT_EQ(
            std::count_if(program->diagnostics.contentErrors.begin(),
                          program->diagnostics.contentErrors.end(),
                          [&](const std::string& e) { return e.find(file) != std::string::npos; }),
            1)
            << file;
    }
    // Each of the three reports is also shown once in a message box.
    EXPECT_EQ(pimbley::testing::ShownBoxTexts().size(), 3u);
    auto& core = dynamic_cast<ForwardingGameObject&>(*second).core();
    // A skipped reference leaves nothing behind in the object's sound or script lists.
    EXPECT_TRUE(CoreObjectPeer(core).SoundStates().Empty());
    EXPECT_TRUE(core.ScriptStates().empty());
    first->Release(false);
    second->Release(false);
}

TEST_F(GlobalReferencesTest, MissingReferenceFilesShowTheirMessage) {
    // Each case pairs a reference file name with the call that loads it; none of these files has
    // been written.
    struct Case {
        const char* file;
        std::function<void()> load;
    } cases[] = {
        {"globalsoundstates.txt", [] { LoadGlobalSoundStates(); }},
        {"globalscriptstates.txt", [] { LoadGlobalScripts(); }},
        {"globalpictures.txt", [] { LoadGlobalPictures(); }},
        {"globalgameobjects.txt",
         [this] { LoadGlobalObjectFile(kGlobalGameObjectsFile, nullptr, &layer); }},
        {"globalHotspotobjects.txt",
         [this] { LoadGlobalObjectFile(kGlobalHotspotObjectsFile, nullptr, &layer); }},
    };
    for (const Case& c : cases) {
        // Clearing the recorded boxes before each load makes the check below see only this file's
        // message.
        dynamic_cast<platform::RecordingMessageBoxService&>(*program->services.messageBoxes)
            .Clear();
        c.load();
        EXPECT_EQ(pimbley::testing::ShownBoxTexts(),
                  std::vector<std::string>{"File " + program->settings.AppPath + "\\Info\\" +
                                           c.file + " not found"});
    }
    // A missing file only shows its box: no content error is logged and every registry stays
    // empty.
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
    EXPECT_TRUE(program->registries().globalObjects.Empty() &&
                program->registries().globalScripts.Empty() &&
                program->registries().globalPictures.Empty() &&
                program->registries().globalSoundStates.Empty());
}

}  // namespace
}  // namespace pimbley
