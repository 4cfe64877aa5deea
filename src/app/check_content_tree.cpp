#include "app/check_content_tree.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_session.h"
#include "app/runtime.h"
#include "engine/object_factory.h"
#include "platform/files/file_system.h"
#include "platform/system/services.h"
#include "platform/ui/message_box_service.h"
#include "platform/video/display_device.h"
#include "platform/video/memory_display.h"
#include "platform/video/surface.h"
#include "program/program_state.h"
#include "screens/game_logic_layer.h"
#include "screens/screen_keeper.h"
#include "shell/settings_files.h"

namespace pimbley {
namespace {

// Runs the game on the scratch program folder and collects what it complained of.
void RunGame(const std::string& appPath, const KindFileChecks& kindChecks,
             CheckFindings& findings) {
    ProblemList& problems = findings.problems;
    RuntimeParts parts;
    // Recorded quietly: the checker prints the list itself.
    parts.printMessageBoxes = false;
    Runtime runtime(std::move(parts), appPath);
    ProgramState& p = runtime.State();
    platform::RecordingMessageBoxService& recorded = *runtime.RecordedMessageBoxes();
    platform::FileSystem& files = *p.services.files;

    LoadSettingsFiles();
    ProcessGameState();
    GameSession::Options options;
    options.copyFramesToDisplay = false;
    GameSession session(p.settings.AppPath, runtime.TakeFullScreenDevice(),
                        runtime.TakeWindowDevice(), options);
    session.StartGame();
    for (const std::string& problem : session.StartUpProblems()) problems.Add(problem);

    GameLogicLayer* layer = session.Layer();
    if (session.phase() != GameSession::Phase::kPlaying || layer == nullptr) {
        problems.Add("The game did not start");
    } else {
        // Every screen of the list, asked of the screen keeper as a screen
        // change would; the ones the layer does not hold are let go so the
        // cache evicts them as in play. The keeper read the list at start-up
        // and reported the screen files it could not read.
        ScreenKeeper& keeper = *layer->Keeper;
        std::vector<std::shared_ptr<ScreenInfoEntry>> listed;
        for (const auto& entry : keeper.ScreenList()) listed.push_back(entry.value);
        for (const std::shared_ptr<ScreenInfoEntry>& info : listed) {
            if (session.Ended()) break;
            const std::string& screenFile = info->m_strScreenFilePath;
            const std::string& name = info->m_strScreenName;
            const std::size_t before = p.diagnostics.contentErrors.size() + recorded.Shown().size();
            GameObjectRef screen = keeper.GetScreen(name);
            if (screen == nullptr) {
                // Whatever stopped it was reported already, unless nothing was.
                if (p.diagnostics.contentErrors.size() + recorded.Shown().size() == before)
                    problems.Add(screenFile + ": the screen '" + name + "' could not be built");
                continue;
            }
            if (session.Ended()) break;
            if (screen != layer->CurrentScreen && screen != layer->ToolBar &&
                screen != layer->CursorLayer) {
                keeper.FreeToReleaseScreen(screen.get());
            }
        }
    }

    // The figure beside the launcher, when the tree has one.
    const std::string figurePath = p.settings.AppPath + "\\Info\\rolemodel\\patientobj.txt";
    if (!session.Ended() && files.Exists(figurePath)) {
        const auto surface = std::make_shared<platform::Surface>(
            platform::kPictureWidth, platform::kPictureHeight, platform::PixelFormat::XRGB8888);
        GameObjectRef figure = CreateGameObject(figurePath, surface, nullptr);
        if (figure != nullptr) figure->Release(false);
    }

    session.ShutDownGame();

    CheckLoadedTree(p.settings.AppPath, recorded, kindChecks, findings);
}

}  // namespace

int CheckContentTree(const std::string& programFolder, std::ostream& out,
                     const CheckOptions& options) {
    return CheckContentTree(programFolder, out, options, &RunGame);
}

}  // namespace pimbley
