#include "app/content_check.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "app/game_session.h"
#include "app/runtime.h"
#include "content/program_state.h"
#include "content/text_file.h"
#include "engine/object_factory.h"
#include "platform/display_device.h"
#include "platform/executable_folder.h"
#include "platform/file_system.h"
#include "platform/memory_display.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/surface.h"
#include "screens/game_logic_layer.h"
#include "screens/screen_keeper.h"
#include "shell/settings_files.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its
// contents when the check ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device random;
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        for (int attempt = 0; !ec && attempt < 100; ++attempt) {
            fs::path candidate = base / ("pimbley_check_" + std::to_string(random()));
            if (fs::create_directory(candidate, ec)) {
                path_ = std::move(candidate);
                return;
            }
        }
    }
    ~ScratchFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The problems met, each once, in the order met. The same fault usually
// arrives by several ways (a content error is also a message box and an
// event-log line).
class ProblemList {
  public:
    void Add(const std::string& problem) {
        if (problem.empty()) return;
        if (std::find(problems_.begin(), problems_.end(), problem) != problems_.end()) return;
        problems_.push_back(problem);
    }
    const std::vector<std::string>& All() const { return problems_; }

  private:
    std::vector<std::string> problems_;
};

// Shows the author's folder wherever the scratch copy's folder appears.
std::string InAuthorsTree(std::string text, const std::string& scratch, const std::string& author) {
    if (scratch.empty()) return text;
    for (std::size_t at = text.find(scratch); at != std::string::npos;
         at = text.find(scratch, at + author.size())) {
        text.replace(at, scratch.size(), author);
    }
    return text;
}

// Runs the game on the scratch program folder and collects what it complained of.
void RunGame(const std::string& appPath, ProblemList& problems) {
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

    for (const std::string& error : p.diagnostics.contentErrors) problems.Add(error);
    for (const platform::RecordedMessageBox& box : recorded.Shown()) problems.Add(box.text);
    const std::string logPath = p.settings.AppPath + "\\general.txt";
    if (FileExists(logPath)) {
        if (std::unique_ptr<TextStream> log = OpenTextFile(logPath, TextStream::kRead, false)) {
            while (!log->AtEndOfStream()) problems.Add(log->ReadLine());
        }
    }
}

}  // namespace

int CheckContentTree(const std::string& programFolder, std::ostream& out) {
    std::error_code ec;
    const fs::path info = fs::path(programFolder) / "Info";
    if (programFolder.empty() || !fs::is_regular_file(info / "screens.txt", ec)) {
        out << "No content tree: " << (info / "screens.txt").string() << " not found\n";
        return kCheckNoContent;
    }
    ScratchFolder scratch;
    if (!scratch.ok()) {
        out << "Cannot make a temporary folder to check in\n";
        return kCheckNoContent;
    }
    fs::copy(info, scratch.path() / "Info", fs::copy_options::recursive, ec);
    if (ec) {
        out << "Cannot copy " << info.string() << ": " << ec.message() << "\n";
        return kCheckNoContent;
    }

    const std::string scratchPath = platform::ProgramFolderText(scratch.path().string());
    const std::string authorPath = platform::ProgramFolderText(programFolder);
    ProblemList problems;
    RunGame(scratchPath, problems);

    for (const std::string& problem : problems.All())
        out << InAuthorsTree(problem, scratchPath, authorPath) << "\n";
    const std::size_t count = problems.All().size();
    if (count == 0) {
        out << "no problems found\n";
        return kCheckClean;
    }
    out << count << (count == 1 ? " problem found\n" : " problems found\n");
    return kCheckProblems;
}

}  // namespace pimbley
