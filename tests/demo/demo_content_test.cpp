// The whole demo loads through the game's own start-up with nothing wrong in
// it: every global list, every screen of the screen list, every illness
// script in both difficulty variants and the launcher's figure, with no
// content error, no message box and nothing in the event log.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "base/text_compare.h"
#include "content/path_macros.h"
#include "demo/demo_support.h"
#include "engine/object_factory.h"
#include "engine/registries.h"
#include "platform/files/file_system.h"
#include "platform/ui/message_box_service.h"
#include "platform/video/display_device.h"
#include "platform/video/memory_display.h"
#include "platform/video/surface.h"
#include "program/program_state.h"
#include "screens/game_logic_layer.h"
#include "screens/screen_keeper.h"
#include "script/script_loading.h"
#include "script/script_state.h"
#include "shell/script_variants.h"
#include "shell/settings_files.h"

namespace pimbley {
namespace {

using testing::DemoFolder;

// The lines of a content file read through the game's file layer, without
// their line ends.
std::vector<std::string> ContentLines(const std::string& contentPath) {
    std::string bytes;
    EXPECT_TRUE(Program().services.files->ReadAll(Program().settings.AppPath + contentPath, bytes))
        << contentPath;
    return testing::Lines(bytes);
}

// Everything that would have told an author about a problem so far.
std::string Complaints(const std::vector<std::string>& messageBoxes) {
    std::string text;
    for (const std::string& error : Program().diagnostics.contentErrors)
        text += "\n  content error: " + error;
    for (const std::string& box : messageBoxes) text += "\n  message box: " + box;
    return text;
}

class DemoContent : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoContent, LoadsWholeWithoutAnyComplaint) {
    DemoFolder folder;
    folder.Write("DifficultyLevel.txt", std::string(GetParam()) + "\r\n");

    // Declared before the program state, whose trace writes into them.
    std::vector<std::string> messageBoxes;
    std::vector<std::string> progress;
    ScopedProgramState program;
    ProgramState& p = program.state();
    p.settings.AppPath = folder.str();
    p.diagnostics.trace = [&](const std::string& kind, const std::string& text) {
        if (kind == "messagebox") messageBoxes.push_back(text);
        if (kind == "progress") progress.push_back(text);
    };
    auto* recorded =
        dynamic_cast<platform::RecordingMessageBoxService*>(p.services.messageBoxes.get());
    ASSERT_NE(recorded, nullptr);

    // The launcher's reading and hand-over, then the game window's start-up.
    LoadSettingsFiles();
    ProcessGameState();
    GameSession::Options options;
    options.copyFramesToDisplay = false;
    GameSession session(p.settings.AppPath, std::make_unique<platform::MemoryDisplay>(),
                        std::make_unique<platform::MemoryDisplay>(), options);
    session.StartGame();
    ASSERT_EQ(session.phase(), GameSession::Phase::kPlaying) << Complaints(messageBoxes);
    EXPECT_EQ(p.settings.DifficultyLevel == "Easy", !p.settings.NotEasy);
    for (const std::string& problem : session.StartUpProblems()) ADD_FAILURE() << problem;
    // The full-screen path (not the window-drawing fall-back) was set up.
    EXPECT_TRUE(p.settings.UseDirectX);

    // Each tick of the start-up found its own loading percentage, up to 100.
    std::vector<std::string> percentages;
    for (const std::string& line : ContentLines("\\Info\\TimeToLoad.txt"))
        percentages.push_back(line);
    EXPECT_EQ(progress, percentages);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), "100");

    // Every record of the global lists became an entry.
    const auto records = [](const char* file, std::size_t lines) {
        return ContentLines(std::string("\\Info\\") + file).size() / lines;
    };
    EXPECT_EQ(p.registries().globalSoundStates.Size(), records("globalsoundstates.txt", 4));
    EXPECT_EQ(p.registries().globalScripts.Size(), records("globalscriptstates.txt", 3));
    EXPECT_EQ(p.registries().globalPictures.Size(), records("globalpictures.txt", 3));
    EXPECT_EQ(p.registries().globalObjects.Size(),
              records("globalgameobjects.txt", 1) + records("globalHotspotobjects.txt", 1));
    EXPECT_GT(p.registries().globalObjects.Size(), 1u);

    // Every screen of the screen list, asked of the screen keeper as a
    // screen change would. Screens the layer does not hold are let go so
    // the cache evicts them as it does in play.
    GameLogicLayer* layer = session.Layer();
    ASSERT_NE(layer, nullptr);
    ScreenKeeper& keeper = *layer->Keeper;
    const std::vector<std::string> screenFiles = ContentLines("\\Info\\screens.txt");
    ASSERT_GT(screenFiles.size(), 2u);
    EXPECT_EQ(keeper.ScreenList().Size(), screenFiles.size());
    for (const std::string& screenFile : screenFiles) {
        const std::vector<std::string> objectFile = ContentLines(screenFile);
        ASSERT_GE(objectFile.size(), 2u) << screenFile;
        const std::string& name = objectFile[1];
        GameObjectRef screen = keeper.GetScreen(name);
        ASSERT_NE(screen, nullptr) << name << Complaints(messageBoxes);
        EXPECT_TRUE(EqualsIgnoreCase(screen->ObjectName(), name)) << screen->ObjectName();
        EXPECT_GT(screen->Children().Size(), 0u) << name;
        if (screen != layer->CurrentScreen && screen != layer->ToolBar &&
            screen != layer->CursorLayer) {
            keeper.FreeToReleaseScreen(screen.get());
        }
    }
    // The intro screen plays on for a while: frames, animations and sounds.
    session.AdvanceClock(3000);
    EXPECT_GT(layer->FramesDrawn, 0);

    // Every illness script, in the variant the difficulty chose.
    const std::string scripts = "\\Info\\GlobalReferences\\scripts\\";
    for (std::string_view base : kIllnessScriptBaseNames) {
        const ScriptPathExpander expand = [&](const std::string& written) {
            return TryExpandDirectoryMacros(scripts, written);
        };
        const std::string name(base);
        const std::shared_ptr<ScriptState> script =
            LoadScriptState(name, p.settings.AppPath + scripts + name + ".txt", expand);
        ASSERT_NE(script, nullptr) << name;
        EXPECT_NE(script->RootCommand(), nullptr) << name;
    }

    // The figure beside the launcher.
    const auto surface = std::make_shared<platform::Surface>(
        platform::kPictureWidth, platform::kPictureHeight, platform::PixelFormat::XRGB8888);
    GameObjectRef figure = CreateGameObject(
        p.settings.AppPath + "\\Info\\rolemodel\\patientobj.txt", surface, nullptr);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(EqualsIgnoreCase(figure->ObjectName(), "rolemodel"));
    figure->Release(false);

    session.ShutDownGame();
    p.diagnostics.trace = nullptr;

    EXPECT_TRUE(p.diagnostics.contentErrors.empty()) << Complaints(messageBoxes);
    EXPECT_TRUE(messageBoxes.empty()) << Complaints(messageBoxes);
    EXPECT_TRUE(recorded->Shown().empty()) << recorded->Shown().front().text;
    // A missing sound is no message box; it goes to the event log.
    EXPECT_EQ(folder.Read("general.txt"), "");
    EXPECT_EQ(folder.Read("GameRunning.txt").substr(0, 3), "Off");
}

INSTANTIATE_TEST_SUITE_P(Difficulty, DemoContent, ::testing::Values("Normal", "Easy"));

// The demo's README gives its size as "About N MB": the bytes of every folder
// of the demo (what a player installs), to the nearest megabyte.
TEST(DemoReadme, GivesTheSizeOfTheDemosFolders) {
    namespace fs = std::filesystem;
    const fs::path demo(PIMBLEY_DEMO);
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(demo)) {
        if (!folder.is_directory()) continue;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder.path())) {
            if (file.is_regular_file()) bytes += file.file_size();
        }
    }
    ASSERT_GT(bytes, 0u);
    const std::string readme = testing::ReadBytes(demo / "README.md").value_or("");
    const std::size_t about = readme.find("About ");
    ASSERT_NE(about, std::string::npos);
    const std::size_t digits = about + 6;
    const std::size_t end = readme.find_first_not_of("0123456789", digits);
    ASSERT_TRUE(end != std::string::npos && end > digits && readme.compare(end, 3, " MB") == 0)
        << readme.substr(about, 20);
    EXPECT_EQ(std::stoull(readme.substr(digits, end - digits)), (bytes + 500000) / 1000000)
        << bytes << " bytes";
}

}  // namespace
}  // namespace pimbley
