#include "app/windowed_game.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>
#include <utility>

#include "app/game_session.h"
#include "app/runtime.h"
#include "content/program_state.h"
#include "platform/audio_decoder.h"
#include "platform/display_device.h"
#include "platform/executable_folder.h"
#include "platform/native_file_system.h"
#include "platform/real_timer_service.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_display.h"
#include "platform/sdl_events.h"
#include "platform/sdl_message_box.h"
#include "platform/services.h"
#include "platform/termination_signals.h"
#include "shell/settings_files.h"

namespace pimbley {

namespace {

namespace fs = std::filesystem;

constexpr int kEscapeKey = 27;
// The longest the loop sleeps without a timer due: how late it may notice a
// termination signal.
constexpr int kLongestWaitMs = 100;
constexpr const char* kScreenshotFolder = "screenshots";

// SDL is ended as the run's very last step, after every part of the game
// that uses it is gone.
struct SdlAtExit {
    SdlAtExit() = default;
    SdlAtExit(const SdlAtExit&) = delete;
    SdlAtExit& operator=(const SdlAtExit&) = delete;
    ~SdlAtExit() { platform::QuitSdl(); }
};

std::string ScreenshotName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "screenshot-%04d.png", number);
    return name;
}

}  // namespace

GameWindowEvents::GameWindowEvents(GameSession& session, std::string programFolder,
                                   std::function<void()> renderReset)
    : session_(session),
      programFolder_(std::move(programFolder)),
      renderReset_(std::move(renderReset)) {}

void GameWindowEvents::Dispatch(const platform::WindowEvent& event) {
    using Kind = platform::WindowEvent::Kind;
    if (session_.Ended()) return;
    switch (event.kind) {
        case Kind::kMouseDown:
            session_.MouseDown(event.x, event.y);
            break;
        case Kind::kMouseMove:
            session_.MouseMove(event.x, event.y);
            break;
        case Kind::kEscape:
            session_.KeyPress(kEscapeKey);
            break;
        case Kind::kToggleFullScreen:
            if (platform::DisplayDevice* device = session_.Display().Device()) {
                device->ToggleFullScreen();
                // Shown at its new size at once, even while no frames are drawn.
                session_.Display().PresentFrame();
            }
            break;
        case Kind::kScreenshot: {
            const std::string path = SaveScreenshot();
            if (report != nullptr) {
                if (path.empty()) {
                    *report << "pimbley: the screenshot could not be written\n";
                } else {
                    *report << "pimbley: screenshot " << path << "\n";
                }
            }
            break;
        }
        case Kind::kActivated:
            // The application's activation changes state; focus events that
            // repeat the state change nothing (the music would start over).
            if (!Program().settings.AppActive) session_.Activate();
            break;
        case Kind::kDeactivated:
            if (Program().settings.AppActive) session_.Deactivate();
            break;
        case Kind::kClose:
            session_.Unload();
            break;
        case Kind::kRenderReset:
            if (renderReset_) renderReset_();
            // The texture is rebuilt now and this frame dropped; the next tick
            // draws a whole new one.
            session_.Display().PresentFrame();
            break;
        case Kind::kExposed:
            // The last frame again: while the game is inactive no tick would.
            session_.Display().PresentFrame();
            break;
    }
}

std::string GameWindowEvents::SaveScreenshot() {
    const fs::path folder = fs::path(programFolder_) / kScreenshotFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return {};
    fs::path file;
    do {
        file = folder / ScreenshotName(nextScreenshot_++);
    } while (fs::exists(file, ec));
    if (!session_.Screenshot(file.string())) return {};
    return file.string();
}

int RunWindowed(const WindowedOptions& options, std::ostream& err) {
    std::error_code ec;
    if (options.programFolder.empty() || !fs::is_directory(options.programFolder, ec)) {
        err << "pimbley: program folder '" << options.programFolder << "' not found\n";
        return kWindowedExitUsage;
    }

    // Before SDL starts, so that the signals stay the game's.
    platform::TerminationSignals signals;
    const SdlAtExit sdlAtExit;

    platform::SdlEventPump pump;
    std::string problem;
    if (!pump.Open(problem)) {
        err << "pimbley: cannot show the game window: " << problem << ".\n"
            << "To run the game without a window: pimbley --headless --program-folder DIR "
               "--input FILE (see 'pimbley --help').\n";
        return kWindowedExitUsage;
    }

    RuntimeParts parts;
    parts.video =
        options.software ? RuntimeParts::Video::kSoftware : RuntimeParts::Video::kAccelerated;
    parts.audio = RuntimeParts::Audio::kSdl;
    parts.clock = RuntimeParts::Clock::kReal;
    parts.windowed = options.windowed;
    Runtime runtime(std::move(parts),
                    platform::ProgramFolderText(fs::path(options.programFolder).string()));
    ProgramState& p = runtime.State();
    platform::SdlMessageBoxService* boxes = runtime.SdlMessageBoxes();
    auto& timers = static_cast<platform::RealTimerService&>(*p.services.timers);
    platform::AcceleratedDisplay* accelerated = runtime.Accelerated();

    // The launcher's reading and its hand-over to the game; the launcher's
    // windows are not part of this run.
    LoadSettingsFiles();
    ProcessGameState();

    GameSession session(p.settings.AppPath, runtime.TakeFullScreenDevice(),
                        runtime.TakeWindowDevice());
    GameWindowEvents events(session, p.settings.AppPath, [&session, accelerated] {
        if (accelerated != nullptr && session.Display().Device() == accelerated) {
            accelerated->ReportRenderReset();
        }
    });
    events.report = &err;

    session.StartGame();
    // Message boxes belong to the game window from now on, so that they show
    // above it even in full screen.
    platform::DisplayDevice* device = session.Display().Device();
    SDL_Window* gameWindow = device != nullptr ? device->NativeWindow() : nullptr;
    boxes->SetParent(gameWindow);
    p.settings.GameWindowHandle = reinterpret_cast<std::intptr_t>(gameWindow);

    while (!session.Ended()) {
        if (signals.Requested()) {
            err << "pimbley: signal " << signals.Signal() << " received; ending the game\n";
            session.Unload();
            break;
        }
        const int wait = WaitBudgetMs(timers, kLongestWaitMs);
        for (const platform::WindowEvent& event : pump.Wait(wait, session.Display().Device())) {
            events.Dispatch(event);
            if (session.Ended()) break;
        }
        if (!session.Ended()) session.RunEvent([&timers] { timers.FireDue(); });
    }
    // The window is gone with the display.
    boxes->SetParent(nullptr);
    p.settings.GameWindowHandle = 0;

    if (session.Display().Result() == DisplaySetupResult::kNoDisplay)
        return kWindowedExitNoGraphics;
    return kWindowedExitClean;
}

}  // namespace pimbley
