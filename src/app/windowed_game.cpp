#include "app/windowed_game.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <system_error>
#include <utility>

#include "app/game_session.h"
#include "app/input_recorder.h"
#include "app/launcher_windows.h"
#include "app/runtime.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/beep_tone.h"
#include "platform/audio/sdl_audio.h"
#include "platform/files/executable_folder.h"
#include "platform/files/native_file_system.h"
#include "platform/system/instance_lock.h"
#include "platform/system/open_url.h"
#include "platform/system/paced_timer_service.h"
#include "platform/system/services.h"
#include "platform/system/termination_signals.h"
#include "platform/system/timer_service.h"
#include "platform/ui/sdl_tool_windows.h"
#include "platform/ui/text_renderer.h"
#include "platform/video/display_device.h"
#include "platform/video/sdl_display.h"
#include "platform/video/sdl_events.h"
#include "program/maker_info.h"
#include "program/message_box.h"
#include "program/program_state.h"
#include "render/object_overlay.h"
#include "screens/game_logic_layer.h"
#include "shell/launcher.h"
#include "shell/progress_window.h"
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

// The figure and the launcher until Play hands over (none returned) or the
// launcher ends the process (its exit status returned).
std::optional<int> RunLauncher(LauncherWindowHost& host, ModalMessageBoxService& boxes,
                               platform::PacedTimerService& timers,
                               platform::TerminationSignals& signals, bool anotherCopy,
                               std::ostream& err) {
    platform::DesktopUrlOpener opener;
    Launcher* current = nullptr;
    LauncherHooks hooks;
    hooks.anotherCopyRunning = [anotherCopy] { return anotherCopy; };
    hooks.openAddress = [&opener, &err](const std::string& address) {
        if (!opener.Open(address)) err << "pimbley: cannot open " << address << "\n";
    };
    hooks.windowChanged = [&host, &current](ShellWindow& form) {
        host.Sync(form, current != nullptr && form.name == kRoleModel ? current->FigurePicture()
                                                                      : nullptr);
    };
    Launcher launcher(MakerInfo{}, hooks);
    current = &launcher;
    // A message box stands over the launcher's window in front.
    boxes.ownerFrame = [&launcher]() -> std::optional<platform::Rect> {
        const ShellWindow* front = launcher.Front();
        if (front == nullptr) return std::nullopt;
        return platform::Rect{front->left, front->top, front->width, front->height};
    };
    launcher.Start();
    while (!launcher.Ended() && !launcher.HandedOver()) {
        if (signals.Requested()) {
            err << "pimbley: signal " << signals.Signal() << " received; ending\n";
            return kWindowedExitClean;
        }
        for (const platform::ToolWindowEvent& event :
             host.Windows().Wait(timers.WaitBudgetMs(kLongestWaitMs))) {
            using Kind = platform::ToolWindowEvent::Kind;
            if (event.kind == Kind::kQuit) {
                if (ShellWindow* front = launcher.Front()) launcher.CloseWindow(*front);
                continue;
            }
            ShellWindow* form = host.FormOf(event.window);
            // Keys are for the window in front, wherever the window system
            // put the focus (without a window manager, the figure may hold it).
            if (event.kind == Kind::kKeyDown) form = launcher.Front();
            if (form == nullptr) continue;
            switch (event.kind) {
                case Kind::kMouseDown:
                    launcher.MouseDown(*form, event.x, event.y);
                    break;
                case Kind::kMouseMove:
                    launcher.MouseMove(*form, event.x, event.y);
                    break;
                case Kind::kClose:
                    launcher.CloseWindow(*form);
                    break;
                case Kind::kKeyDown:
                    if (const std::optional<DialogKey> key = DialogKeyOf(event))
                        launcher.KeyDown(*form, *key);
                    break;
                case Kind::kExposed:
                    host.Sync(*form, form->name == kRoleModel ? launcher.FigurePicture() : nullptr);
                    break;
                case Kind::kQuit:
                    break;
            }
            if (launcher.Ended() || launcher.HandedOver()) break;
        }
        if (!launcher.Ended() && !launcher.HandedOver()) timers.Advance(timers.StepMs());
    }
    current = nullptr;
    boxes.ownerFrame = nullptr;
    if (launcher.Ended()) return launcher.ExitStatus();
    return std::nullopt;
}

}  // namespace

GameWindowEvents::GameWindowEvents(GameSession& session, std::string programFolder,
                                   std::function<void()> renderReset)
    : session_(session),
      programFolder_(std::move(programFolder)),
      renderReset_(std::move(renderReset)) {}

void GameWindowEvents::Record(const std::string& command) {
    if (recorder != nullptr) recorder->Input(command, Program().services.timers->NowMs());
}

void GameWindowEvents::Dispatch(const platform::WindowEvent& event) {
    using Kind = platform::WindowEvent::Kind;
    if (session_.Ended()) return;
    const std::string at = std::to_string(event.x) + " " + std::to_string(event.y);
    switch (event.kind) {
        case Kind::kMouseDown:
            Record("click " + at);
            session_.MouseDown(event.x, event.y);
            break;
        case Kind::kMouseMove:
            Record("move " + at);
            session_.MouseMove(event.x, event.y);
            break;
        case Kind::kEscape:
            Record("key escape");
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
        case Kind::kToggleOverlay: {
            // Drawn over each presented frame from now on, not into it.
            GameDisplay& display = session_.Display();
            if (display.OverlayShown()) {
                display.SetOverlaySource({});
            } else {
                display.SetOverlaySource([this] {
                    GameLogicLayer* layer = session_.Layer();
                    return layer != nullptr ? BuildObjectOverlay(*layer) : platform::Overlay{};
                });
            }
            display.PresentFrame();
            break;
        }
        case Kind::kActivated:
            // The application's activation changes state; focus events that
            // repeat the state change nothing (the music would start over).
            if (!Program().settings.AppActive) {
                Record("activate");
                session_.Activate();
            }
            break;
        case Kind::kDeactivated:
            if (Program().settings.AppActive) {
                Record("deactivate");
                session_.Deactivate();
            }
            break;
        case Kind::kClose:
            Record("close");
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

    platform::SdlToolWindows toolWindows;
    toolWindows.Open();
    auto text = platform::CreateTextRenderer();
    ShellPainter painter(*text);

    RuntimeParts parts;
    parts.video =
        options.software ? RuntimeParts::Video::kSoftware : RuntimeParts::Video::kAccelerated;
    parts.audio = RuntimeParts::Audio::kSdl;
    parts.clock = RuntimeParts::Clock::kPaced;
    parts.windowed = options.windowed;
    parts.integerScale = options.integerScale;
    // Message boxes are the game's own modal dialogs: timers go on behind them.
    auto modal = std::make_unique<ModalMessageBoxService>(toolWindows, painter);
    ModalMessageBoxService* boxes = modal.get();
    parts.messageBoxes = std::move(modal);
    Runtime runtime(std::move(parts),
                    platform::ProgramFolderText(fs::path(options.programFolder).string()));
    ProgramState& p = runtime.State();
    auto& timers = static_cast<platform::PacedTimerService&>(*p.services.timers);
    platform::AcceleratedDisplay* accelerated = runtime.Accelerated();
    // A recorded session names its seed, so one is chosen here when none is given.
    std::optional<std::uint32_t> seed = options.seed;
    if (!seed && options.record) seed = static_cast<std::uint32_t>(std::random_device{}());
    if (seed) p.random.Reseed(*seed);
    InputRecorder recorder;
    if (options.record) {
        std::string problem;
        if (!recorder.Open(*options.record, *seed, problem)) {
            err << "pimbley: " << problem << "\n";
            return kWindowedExitUsage;
        }
    }
    std::ofstream traceFile;
    if (options.trace) {
        std::ostream* trace = &std::cout;
        if (*options.trace != "-") {
            traceFile.open(*options.trace, std::ios::binary | std::ios::trunc);
            if (!traceFile) {
                err << "pimbley: cannot write the trace file '" << *options.trace << "'\n";
                return kWindowedExitUsage;
            }
            trace = &traceFile;
        }
        p.diagnostics.trace = [trace, &p](const std::string& kind, const std::string& text) {
            *trace << p.services.timers->NowMs() << ' ' << kind;
            if (!text.empty()) *trace << ' ' << text;
            *trace << '\n';
        };
    }
    // The trace stops before its file closes, after everything the game ends with.
    struct TraceOff {
        ProgramState& program;
        ~TraceOff() { program.diagnostics.trace = nullptr; }
    } traceOff{p};
    boxes->runTimers = [&timers] { timers.Advance(timers.StepMs()); };
    platform::BeepTone tone;
    boxes->beep = [&tone] { tone.Play(); };
    boxes->waitBudgetMs = [&timers] { return timers.WaitBudgetMs(kLongestWaitMs); };
    boxes->stopRequested = [&signals] { return signals.Requested(); };
    painter.LoadFaces(p.settings.AppPath);

    // One copy per program folder; the lock goes with the process.
    platform::InstanceLock lock;
    const bool anotherCopy = lock.Acquire(fs::path(options.programFolder).string()) ==
                             platform::InstanceLock::Result::kHeldElsewhere;

    LauncherWindowHost host(toolWindows, painter);
    ShellWindow progress = MakeProgressWindow(MakerInfo{});
    GameSession::Options sessionOptions;
    if (options.skipLauncher) {
        if (anotherCopy) {
            ShowMessageBox("Another version of Pimbley is already running");
            return kWindowedExitAnotherCopy;
        }
        // The launcher's reading and its hand-over to the game, without its windows.
        LoadSettingsFiles();
        ProcessGameState();
    } else {
        std::optional<int> ended = RunLauncher(host, *boxes, timers, signals, anotherCopy, err);
        if (ended) return *ended;
        progress.left = 120;
        progress.top = 120;
        sessionOptions.progressChanged = [&progress, &host](const ProgressWindow& model) {
            progress.visible = model.Visible();
            progress.bar->rect.w = model.BarWidth();
            progress.FindLabel("lblPercentLoaded")->text = model.Label();
            host.Sync(progress);
            // In front of the game window until loading ends: the display's
            // set-up shows and raises the game window after this one.
            if (progress.visible) host.Windows().Raise(host.WindowOf(kProgressWindow));
            // Drawn now: the start-up runs without giving the loop a turn.
            // The queue is left alone; its events are the game window's.
            host.Windows().Pump();
        };
    }

    GameSession session(p.settings.AppPath, runtime.TakeFullScreenDevice(),
                        runtime.TakeWindowDevice(), sessionOptions);
    GameWindowEvents events(session, p.settings.AppPath, [&session, accelerated] {
        if (accelerated != nullptr && session.Display().Device() == accelerated) {
            accelerated->ReportRenderReset();
        }
    });
    events.report = &err;
    if (recorder.IsOpen()) events.recorder = &recorder;

    session.StartGame();
    // Presses, moves and keys made while the game loaded do nothing.
    pump.DropInput();
    platform::DisplayDevice* device = session.Display().Device();
    SDL_Window* gameWindow = device != nullptr ? device->NativeWindow() : nullptr;
    p.settings.GameWindowHandle = reinterpret_cast<std::intptr_t>(gameWindow);
    // The loading window (and any message box) stood in front until now;
    // the game window comes forward and takes the player's input.
    platform::SdlToolWindows::FocusNative(gameWindow);
    boxes->closed = [gameWindow] { platform::SdlToolWindows::FocusNative(gameWindow); };
    boxes->ownerFrame = [gameWindow] {
        return platform::SdlToolWindows::FrameOfNative(gameWindow);
    };
    // The game clock moves one step; the step goes into the record.
    const auto step = [&session, &timers, &recorder] {
        const std::int64_t ms = timers.StepMs();
        if (ms <= 0) return;
        recorder.Waited(ms);
        session.AdvanceClock(ms);
    };
    // Behind a message box the game's timers go on, as events of the game.
    boxes->runTimers = step;

    while (!session.Ended()) {
        if (signals.Requested()) {
            err << "pimbley: signal " << signals.Signal() << " received; ending the game\n";
            recorder.Input("close", timers.NowMs());
            session.Unload();
            break;
        }
        const int wait = timers.WaitBudgetMs(kLongestWaitMs);
        for (const platform::WindowEvent& event : pump.Wait(wait, session.Display().Device())) {
            events.Dispatch(event);
            if (session.Ended()) break;
        }
        if (!session.Ended()) step();
    }
    // The window is gone with the display.
    boxes->runTimers = nullptr;
    boxes->ownerFrame = nullptr;
    boxes->closed = nullptr;
    p.settings.GameWindowHandle = 0;

    if (session.Display().Result() == DisplaySetupResult::kNoDisplay)
        return kWindowedExitNoGraphics;
    if (session.EndedFatally()) return kWindowedExitFatal;
    return kWindowedExitClean;
}

}  // namespace pimbley
