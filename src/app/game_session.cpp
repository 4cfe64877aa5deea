#include "app/game_session.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "base/text_compare.h"
#include "diagnostics/event_log.h"
#include "engine/global_references.h"
#include "engine/registries.h"
#include "platform/files/file_system.h"
#include "platform/system/timer_service.h"
#include "platform/video/display_device.h"
#include "platform/video/overlay.h"
#include "platform/video/png_writer.h"
#include "platform/video/surface.h"
#include "program/program_state.h"
#include "render/object_overlay.h"
#include "screens/game_logic_layer.h"
#include "shell/script_variants.h"
#include "shell/settings_files.h"

namespace pimbley {

namespace {

constexpr int kEscapeKey = 27;
constexpr std::int16_t kEventLogThreshold = 10;
constexpr const char* kEventLogId = "general";
constexpr const char* kEventLogFile = "general.txt";

// Window coordinates are whole pixels; the layer takes 16-bit ones.
std::int16_t Pixel(int value) {
    return static_cast<std::int16_t>(
        std::clamp(value, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                   static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

template <typename T>
void MoveInto(NamedCollection<T>& registry, std::vector<std::shared_ptr<void>>& into) {
    for (auto& entry : registry) {
        if (entry.value) into.push_back(std::move(entry.value));
    }
    registry.Clear();
}

}  // namespace

GameSession::Entry::Entry(GameSession& session) : session_(session) {
    ++session_.depth_;
}

GameSession::Entry::~Entry() {
    if (--session_.depth_ > 0) return;
    // Nothing of the game is on the stack any more.
    if (session_.releasePending_) session_.ReleaseGame();
    session_.retired_.layers.clear();
    session_.retired_.objects.clear();
}

GameSession::GameSession(std::string programFolder,
                         std::unique_ptr<platform::DisplayDevice> fullScreen,
                         std::unique_ptr<platform::DisplayDevice> window, Options options)
    : program_(Program()),
      programFolder_(std::move(programFolder)),
      options_(options),
      display_(std::move(fullScreen), std::move(window)) {
    progress_.observer = options_.progressChanged;
}

GameSession::GameSession(std::string programFolder,
                         std::unique_ptr<platform::DisplayDevice> fullScreen,
                         std::unique_ptr<platform::DisplayDevice> window)
    : GameSession(std::move(programFolder), std::move(fullScreen), std::move(window), Options{}) {}

GameSession::~GameSession() {
    if (phase_ != Phase::kNotStarted && phase_ != Phase::kEnded) Abandon();
    if (releasePending_) ReleaseGame();
    // A request for the end that comes after the session is gone finds no one.
    program_.shutDownGame = nullptr;
    retired_.layers.clear();
    retired_.objects.clear();
}

void GameSession::Tick() {
    progress_.RegisterTick();
}

void GameSession::StartGame() {
    if (phase_ != Phase::kNotStarted) return;
    Entry entry(*this);
    ProgramState& p = program_;
    phase_ = Phase::kLoading;
    // Fatal content and "exitgame" end the game through the orderly path.
    p.shutdownRequested = false;
    p.fatalEnd = false;
    p.shutDownGame = [this] { EndGame(true); };
    // The progress window reads its percentages from the content tree.
    p.settings.AppPath = programFolder_;

    // 1. Progress window.
    progress_.TurnOnProgressBar();
    Tick();

    // 2. The crash marker says a game runs until the shutdown clears it.
    WriteCrashMarker(true);

    // 3. Program-wide flags.
    p.settings.AppPath = programFolder_;
    p.settings.UseDirectX = true;
    p.settings.ReleasingGlobals = false;
    p.settings.AppActive = true;

    // 4. Difficulty and the illness-script variants.
    const bool easy = EqualsIgnoreCase(p.settings.DifficultyLevel, "Easy");
    p.settings.NotEasy = !easy;
    startUpProblems_ = SelectIllnessScripts(easy);

    // 5. Event log; what went wrong before it existed goes in first.
    eventLog_ = std::make_unique<TestingObject>();
    eventLog_->Initialize(kEventLogId, kEventLogFile, 0, kEventLogThreshold);
    p.diagnostics.logEvent = [log = eventLog_.get()](const std::string& text) {
        log->LogEvent(text, kEventLogThreshold, kEventLogId);
    };
    for (const std::string& problem : startUpProblems_) p.diagnostics.logEvent(problem);

    // 6. Five empty registries.
    RetireRegistries();

    // 7. Graphics; a display that cannot draw at all ends the game here.
    display_.SetUp();
    if (Stopped()) return;
    const platform::PixelFormat format =
        display_.Format().value_or(platform::PixelFormat::XRGB8888);
    windowSurface_ = std::make_shared<platform::Surface>(platform::kPictureWidth,
                                                         platform::kPictureHeight, format);

    // 8. Global sound states, one tick each, then one more.
    LoadGlobalSoundStates([this] { Tick(); });
    if (Stopped()) return;
    Tick();

    // 9. The game logic layer.
    CreateGameLogicLayer();

    // 10. Global scripts.
    LoadGlobalScripts();
    if (Stopped()) return;
    Tick();

    // 11. Global pictures.
    LoadGlobalPictures();
    if (Stopped()) return;
    Tick();

    // 12. Global game objects, one tick each, then one more.
    LoadGlobalObjectFile(kGlobalGameObjectsFile, windowSurface_, layer_.get(), [this] { Tick(); });
    if (Stopped()) return;
    Tick();

    // 13. Global hot-spot objects, one tick each.
    LoadGlobalObjectFile(kGlobalHotspotObjectsFile, windowSurface_, layer_.get(),
                         [this] { Tick(); });
    if (Stopped()) return;

    // 14. Loading is over.
    progress_.TurnOffProgressBar();

    // 15. Screens, saved game, help flags; then the intro screen, music,
    // tool bar, cursors and the frame timer.
    layer_->Initialize(windowSurface_);
    if (Stopped()) return;
    layerInitialized_ = true;
    phase_ = Phase::kPlaying;
    layer_->TurnOn();
}

void GameSession::CreateGameLogicLayer() {
    layer_ = std::make_unique<GameLogicLayer>();
    layer_->onScreenChanged = [this](const std::string& name) {
        if (program_.diagnostics.trace) program_.diagnostics.trace("screen", name);
    };
    // Where nothing shows the frames, each is drawn only when something reads
    // the back buffer (a screenshot) or needs it drawn.
    layer_->Recorder.SetDrawWhenNeeded(!options_.copyFramesToDisplay);
    layer_->present = [this](platform::Surface& frame) {
        // Only what the frame changed is copied and shown.
        const platform::FrameChanges& changes = layer_->LastFrameChanges;
        if (options_.copyFramesToDisplay) {
            if (platform::Surface* back = display_.BackBuffer()) {
                if (changes.whole || back->Width() != frame.Width() ||
                    back->Height() != frame.Height()) {
                    back->Blit(frame, platform::Rect{0, 0, frame.Width(), frame.Height()}, 0, 0);
                } else {
                    for (const platform::Rect& r : changes.rects) back->Blit(frame, r, r.x, r.y);
                }
            }
        }
        display_.PresentFrame(changes);
    };
    layer_->showSystemCursor = [this](bool visible) {
        if (platform::DisplayDevice* device = display_.Device()) device->ShowSystemCursor(visible);
    };
}

void GameSession::ShutDownGame() {
    EndGame(depth_ > 0);
}

void GameSession::EndGame(bool fromInside) {
    if (phase_ == Phase::kNotStarted) return;
    if (phase_ == Phase::kEnded) {
        // Asked for from outside after an end asked for from inside: the
        // release is due now.
        if (!fromInside) Settle();
        return;
    }
    // From here on no event, timer or clock run reaches the game, and a
    // request made while this runs finds it ended.
    phase_ = Phase::kEnded;

    if (program_.fatalEnd) {
        // Not a clean end: the crash marker stays "On" and nothing of a game
        // that may be half loaded is written. Only the frame timer stops.
        if (layer_) layer_->Halt();
    } else {
        // 1. A clean end from here on, whatever follows.
        WriteCrashMarker(false);

        // 2. The layer saves the game and the help flags. A layer that never
        // got through its Initialize holds no game worth saving: writing it
        // would replace the player's saved game and help flags with an empty one.
        if (layer_ && layerInitialized_) layer_->TurnOff();
    }

    if (fromInside) {
        // What the asking code runs on stays alive until it returns, but the
        // layer holds no more screens to act on.
        if (layer_) DetachScreens();
        releasePending_ = true;
        return;
    }
    ReleaseGame();
}

bool GameSession::EndedFatally() const {
    return phase_ == Phase::kEnded && program_.fatalEnd;
}

void GameSession::Settle() {
    if (releasePending_ && depth_ == 0) ReleaseGame();
}

void GameSession::DetachScreens() {
    GameLogicLayer& layer = *layer_;
    // Switched off (timers stopped, sounds silenced) but not released: an
    // object of theirs may be the one whose script or timer asked for the
    // end. They are let go with the rest of the game.
    for (GameObjectRef* screen :
         {&layer.CurrentScreen, &layer.PreviousScreen, &layer.ToolBar, &layer.CursorLayer}) {
        if (!*screen) continue;
        const GameObjectRef held = std::move(*screen);
        screen->reset();
        held->TurnOff();
        retired_.objects.push_back(held);
    }
    for (GameObjectRef* cursor : {&layer.HandCursor, &layer.PersonCursor}) {
        if (*cursor) retired_.objects.push_back(std::move(*cursor));
        cursor->reset();
    }
    layer.ToolBarState = "off";
    layer.DialogMode = false;
}

void GameSession::ReleaseGame() {
    releasePending_ = false;
    ProgramState& p = program_;

    // 2. (continued) The layer lets go of the screens.
    if (layer_) {
        layer_->Release();
        retired_.layers.push_back(std::move(layer_));
    }

    // 3. The global objects, completely.
    ReleaseGlobalObjects();

    // 4. Registries and the event log.
    RetireRegistries();
    DropEventLog();

    // 5. The display as it was.
    display_.RestoreDisplay();

    // 6. Ended: the caller ends the process.
    windowSurface_.reset();
    p.shutDownGame = nullptr;
}

void GameSession::ReleaseGlobalObjects() {
    ProgramState& p = program_;
    std::vector<GameObjectRef> globals;
    for (const auto& entry : p.registries().globalObjects) {
        if (entry.value) globals.push_back(entry.value);
    }
    p.settings.ReleasingGlobals = true;
    for (const GameObjectRef& object : globals) object->Release(true);
    p.settings.ReleasingGlobals = false;
}

void GameSession::RetireRegistries() {
    ProgramState& p = program_;
    MoveInto(p.registries().globalObjects, retired_.objects);
    MoveInto(p.registries().globalSoundStates, retired_.objects);
    MoveInto(p.registries().globalScripts, retired_.objects);
    MoveInto(p.registries().globalPictures, retired_.objects);
    // Non-owning: the objects it names are owned by their trees.
    p.registries().animationTimers.Clear();
}

void GameSession::DropEventLog() {
    program_.diagnostics.logEvent = nullptr;
    eventLog_.reset();
}

void GameSession::Abandon() {
    // As if the process had gone: nothing is saved and the crash marker is
    // left as it is; only the memory is given back.
    phase_ = Phase::kEnded;
    ReleaseGame();
}

template <typename Event>
void GameSession::OnLayer(Event&& event) {
    Settle();
    if (phase_ != Phase::kPlaying || !layer_) return;
    Entry entry(*this);
    event(*layer_);
}

void GameSession::MouseDown(int x, int y) {
    OnLayer([&](GameLogicLayer& layer) { layer.MapMouseClick(Pixel(x), Pixel(y)); });
}

void GameSession::MouseMove(int x, int y) {
    OnLayer([&](GameLogicLayer& layer) { layer.MapMouseCoords(Pixel(x), Pixel(y)); });
}

void GameSession::KeyPress(int code) {
    if (code != kEscapeKey) return;
    OnLayer(
        [](GameLogicLayer& layer) { layer.HandleMessage("exitondemand", nullptr, false, false); });
}

void GameSession::SendMessage(const std::string& message) {
    OnLayer([&](GameLogicLayer& layer) { layer.HandleMessage(message, nullptr, false, false); });
}

void GameSession::Activate() {
    Settle();
    if (phase_ == Phase::kEnded) return;
    Entry entry(*this);
    program_.settings.AppActive = true;
    if (layer_) {
        layer_->RedrawWholeFrame();
        layer_->PlaySound();
    }
}

void GameSession::Deactivate() {
    Settle();
    if (phase_ == Phase::kEnded) return;
    Entry entry(*this);
    program_.settings.AppActive = false;
    if (layer_) layer_->PauseSound();
}

void GameSession::Unload() {
    Settle();
    if (phase_ == Phase::kEnded || phase_ == Phase::kNotStarted) return;
    Entry entry(*this);
    ShutDownGame();
}

void GameSession::RunEvent(const std::function<void()>& event) {
    Settle();
    if (phase_ == Phase::kEnded || !event) return;
    Entry entry(*this);
    event();
}

bool GameSession::AdvanceClock(std::int64_t ms) {
    platform::TimerService* clock = program_.services.timers.get();
    if (clock == nullptr || !clock->CanAdvance()) return false;
    Settle();
    if (phase_ == Phase::kEnded || ms <= 0) return true;
    Entry entry(*this);
    const std::int64_t target = clock->NowMs() + ms;
    // One due instant at a time, so that the clock stops where the game ends.
    for (;;) {
        const std::optional<std::int64_t> due = clock->NextDueMs();
        if (!due || *due > target) break;
        clock->Advance(*due - clock->NowMs());
        if (phase_ == Phase::kEnded) return true;
    }
    clock->Advance(target - clock->NowMs());
    return true;
}

bool GameSession::Screenshot(const std::string& path, bool overlay) {
    Settle();
    if (!layer_ || !layer_->BackBuffer) return false;
    if (!overlay) return platform::WritePng(*program_.services.files, *layer_->BackBuffer, path);
    const platform::Surface& frame = *layer_->BackBuffer;
    platform::Surface copy(frame.Width(), frame.Height(), frame.Format());
    copy.Blit(frame, platform::Rect{0, 0, frame.Width(), frame.Height()}, 0, 0);
    platform::DrawOverlay(copy, BuildObjectOverlay(*layer_));
    return platform::WritePng(*program_.services.files, copy, path);
}

}  // namespace pimbley
