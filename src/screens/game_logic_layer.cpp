// The game logic layer's life (initialise, on, off, release), mouse input,
// the music and the frame timer with frame drawing. Its message handling is in
// game_messages.cpp.
#include "screens/game_logic_layer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/content_number.h"
#include "content/text_file.h"
#include "engine/global_objects.h"
#include "engine/pictures.h"
#include "engine/registries.h"
#include "platform/system/timer_service.h"
#include "platform/video/display_device.h"
#include "platform/video/surface.h"
#include "program/program_state.h"
#include "screens/screen_keeper.h"
#include "sound/sound_state.h"

namespace pimbley {

namespace {

// Paths with a leading separator are appended to AppPath, which has none; the saved game name is
// handed to the keeper as it is.
constexpr const char* kScreenList = "\\Info\\screens.txt";
constexpr const char* kSavedGame = "userdata.txt";
constexpr const char* kHelpFlagsFile = "\\HelpSys.txt";
constexpr const char* kMusicFile = "\\info\\doodle.wma";
constexpr std::int32_t kMusicVolume = -500;
constexpr std::int32_t kTickIntervalMs = 50;
// At 50 ms a frame, the music starts again every 175 seconds.
constexpr std::int16_t kFramesPerMusicRestart = 3500;

// Moves a coordinate by `by` and clamps it to the 16-bit range instead of wrapping: -32760 moved
// by -16 gives -32768.
std::int16_t Offset(std::int16_t value, int by) {
    const int moved = static_cast<int>(value) + by;
    return static_cast<std::int16_t>(
        std::clamp(moved, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                   static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

void MoveTo(const GameObjectRef& object, std::int16_t x, std::int16_t y) {
    if (!object) return;
    object->Setxpos(x);
    object->Setypos(y);
}

// One line of the help flag file: "True" or "False" as written; a number
// counts as true unless it is 0. A missing line (a file cut short) is false.
bool ReadHelpFlag(TextStream& file) {
    if (file.AtEndOfStream()) return false;
    const std::string line = file.ReadLine();
    if (EqualsIgnoreCase(line, "True")) return true;
    if (EqualsIgnoreCase(line, "False")) return false;
    // Any other line that parses as a 32-bit content number counts by its value. Text that is
    // neither is reported as a content error at its line and reads as false.
    if (std::optional<std::int32_t> n =
            ParseContentNumber(line, RoundMode::HalfEven, NumberRange::Int32)) {
        return *n != 0;
    }
    ReportContentError(file.Path(), file.LineNumber(), "\"True\" or \"False\"");
    return false;
}

const char* BooleanText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

GameLogicLayer::GameLogicLayer() = default;

GameLogicLayer::~GameLogicLayer() {
    Release();
}

// Hides the system cursor, builds the screen keeper, then makes a picture-sized back buffer in the
// surface's format, or in the drawing format when there is no surface. The help flags are read
// before the saved game loads.
void GameLogicLayer::Initialize(SurfaceRef surface) {
    if (showSystemCursor) showSystemCursor(false);
    Surface = surface;
    Keeper = std::make_unique<ScreenKeeper>();
    Keeper->InitializeScreenKeeper(kScreenList, this, surface);
    const platform::PixelFormat format = surface ? surface->Format() : DrawingPixelFormat();
    BackBuffer = std::make_shared<platform::Surface>(platform::kPictureWidth,
                                                     platform::kPictureHeight, format);
    ReadHelpFlags();
    Keeper->LoadGame(kSavedGame);
    FloorDonePending = false;
}

// A missing or unopenable file leaves all five flags as they were. Otherwise they are read in the
// order WriteHelpFlags writes them, and a file cut short sets the remaining flags false.
void GameLogicLayer::ReadHelpFlags() {
    const std::string path = Program().settings.AppPath + kHelpFlagsFile;
    if (!FileExists(path)) return;
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    if (!file) return;
    HelpMedicalBookShown = ReadHelpFlag(*file);
    HelpPatientRoomShown = ReadHelpFlag(*file);
    HelpToolRoomShown = ReadHelpFlag(*file);
    HelpElevatorShown = ReadHelpFlag(*file);
    HelpToolItemShown = ReadHelpFlag(*file);
}

// Writes one line per flag in ReadHelpFlags' order; when the file cannot be opened, nothing is
// written.
void GameLogicLayer::WriteHelpFlags() {
    std::unique_ptr<TextStream> file =
        OpenTextFile(Program().settings.AppPath + kHelpFlagsFile, TextStream::kWrite, true);
    if (!file) return;
    file->WriteLine(BooleanText(HelpMedicalBookShown));
    file->WriteLine(BooleanText(HelpPatientRoomShown));
    file->WriteLine(BooleanText(HelpToolRoomShown));
    file->WriteLine(BooleanText(HelpElevatorShown));
    file->WriteLine(BooleanText(HelpToolItemShown));
    file->Close();
}

// Does nothing once an end is requested. A requested reset keeps the saved game as it is, but the
// help flags are still written.
void GameLogicLayer::SaveProgress() {
    if (!Keeper || Program().shutdownRequested) return;
    if (!ResetRequested) Keeper->SaveGameDuringPlay(kSavedGame);
    WriteHelpFlags();
}

void GameLogicLayer::ScreenBecameCurrent() {
    // A new screen is drawn whole rather than compared piece by piece.
    Recorder.Invalidate();
    if (CurrentScreen && onScreenChanged) onScreenChanged(CurrentScreen->ObjectName());
}

void GameLogicLayer::TurnOn() {
    if (!Keeper) return;
    ProgramState& program = Program();

    // The intro screen is the first current screen, and the music starts looping before any screen
    // is turned on.
    CurrentScreen = Keeper->GetScreen("introscreen");

    Music = std::make_shared<SoundState>();
    Music->Initialize(program.settings.AppPath + kMusicFile, false);
    Music->SetLoopState("loop");
    Music->PlaySound();
    Music->SetRate(1.0);
    Music->SetVolume(kMusicVolume);

    if (CurrentScreen) {
        CurrentScreen->TurnOn();
        ScreenBecameCurrent();
    }

    // The tool bar is turned on but starts hidden: with ToolBarState "off" it is neither drawn nor
    // given mouse events.
    ToolBar = Keeper->GetScreen("tools");
    if (ToolBar) ToolBar->TurnOn();
    ToolBarState = "off";
    CurrentCursor = "hand";

    CursorLayer = Keeper->GetScreen("cursors");
    if (CursorLayer) CursorLayer->TurnOn();

    PersonCursor.reset();
    if (program.settings.PersonalizeOn) {
        PersonCursor = FindGlobalObject("personcursor");
        if (PersonCursor && CursorLayer) CursorLayer->AddChildObject(PersonCursor);
    }
    HandCursor = FindGlobalObject("handcursor");
    if (HandCursor && CursorLayer) CursorLayer->AddChildObject(HandCursor);

    // Killing any earlier timer first keeps a second TurnOn from leaving two ticks running.
    KillTickTimer();
    TickTimer = program.services.timers->SetTimer(kTickIntervalMs, [this](std::int32_t) {
        const ProgramState& program = Program();
        // A tick while the app is inactive or after an end is requested does nothing, not even
        // advance the music count.
        if (program.settings.AppActive && !program.shutdownRequested) draw();
    });
}

void GameLogicLayer::MapMouseClick(std::int16_t x, std::int16_t y, std::intptr_t /*gscreen*/) {
    // The hand cursor moves before the click is dispatched: a click at (100, 50) places it at (84,
    // 42).
    MoveTo(HandCursor, Offset(x, -16), Offset(y, -8));
    const std::string action = "mouseclick" + CurrentCursor;
    // Held for the walk: a script may change screens while it runs.
    if (DialogMode) {
        if (GameObjectRef cursors = CursorLayer) cursors->UpdateGameObject(x, y, action);
    }
    if (EqualsIgnoreCase(ToolBarState, "on")) {
        if (GameObjectRef tools = ToolBar) tools->UpdateGameObject(x, y, action);
    }
    // When ClickTaken is set by the time the layers above have the click, the screen does not get
    // it. The flag is cleared after each click, so it covers one click only.
    if (!ClickTaken) {
        if (GameObjectRef screen = CurrentScreen) screen->UpdateGameObject(x, y, action);
    }
    ClickTaken = false;
}

void GameLogicLayer::MapMouseCoords(std::int16_t x, std::int16_t y, std::intptr_t /*gscreen*/) {
    // Unlike a click, a mouse-over always reaches the current screen. The person cursor follows
    // only with PersonalizeOn, 82 left of and 50 above the pointer.
    if (Program().settings.PersonalizeOn) MoveTo(PersonCursor, Offset(x, -82), Offset(y, -50));
    MoveTo(HandCursor, Offset(x, -16), Offset(y, -8));
    const std::string action = "mouseover" + CurrentCursor;
    if (DialogMode) {
        if (GameObjectRef cursors = CursorLayer) cursors->UpdateGameObject(x, y, action);
    }
    if (EqualsIgnoreCase(ToolBarState, "on")) {
        if (GameObjectRef tools = ToolBar) tools->UpdateGameObject(x, y, action);
    }
    if (GameObjectRef screen = CurrentScreen) screen->UpdateGameObject(x, y, action);
}

void GameLogicLayer::PlaySound() {
    if (Music) Music->PlaySound();
}

void GameLogicLayer::PauseSound() {
    if (Music) Music->Pause();
}

void GameLogicLayer::draw() {
    // The frame count and the music restart run before the checks below, so they advance even when
    // nothing is drawn.
    ++FrameCounter;
    if (FrameCounter >= kFramesPerMusicRestart) {
        if (Music) Music->PlaySound();
        FrameCounter = 0;
    }
    if (!CurrentScreen || !BackBuffer) return;
    platform::Surface* target = BackBuffer.get();
    const bool toolBarShown = ToolBar && EqualsIgnoreCase(ToolBarState, "on");
    // Begin and End bracket all the drawing calls, so LastFrameChanges holds what this frame
    // changed. Layers draw in this order: screen, then tool bar, then cursors.
    Recorder.Begin(*target);
    if (Program().settings.UseDirectX) {
        CurrentScreen->RefreshDirectXDD(target, 0, 0);
        if (toolBarShown) ToolBar->RefreshDirectXDD(target, 0, 0);
        if (CursorLayer) CursorLayer->RefreshDirectXDD(target, 0, 0);
    } else {
        CurrentScreen->Refresh(target, 0, 0);
        if (toolBarShown) ToolBar->Refresh(target, 0, 0);
        if (CursorLayer) CursorLayer->Refresh(target, 0, 0);
    }
    LastFrameChanges = Recorder.End();
    ++FramesDrawn;
    if (present) present(*target);
}

void GameLogicLayer::KillTickTimer() {
    // A TickTimer of 0 means no timer is running, so repeated calls do nothing.
    if (TickTimer == 0) return;
    Program().services.timers->KillTimer(TickTimer);
    TickTimer = 0;
}

// Halts the ticks before saving, so no frame is drawn during the save. A reset keeps the saved
// game, but the help flags are still written.
void GameLogicLayer::TurnOff() {
    Halt();
    if (Keeper && !ResetRequested) Keeper->SaveGame(kSavedGame);
    WriteHelpFlags();
}

void GameLogicLayer::Halt() {
    KillTickTimer();
    if (showSystemCursor) showSystemCursor(true);
}

// Also run by the destructor: each member is reset after use, so a second call finds nothing left
// to release. Only the current screen is saved, after it is turned off and before it is dropped.
void GameLogicLayer::Release() {
    if (CurrentScreen) {
        // Each object is held in a local while it turns off, so it stays alive even if its TurnOff
        // clears the member.
        const GameObjectRef screen = CurrentScreen;
        screen->TurnOff();
        if (Keeper) Keeper->SaveScreen(screen.get());
        CurrentScreen.reset();
    }
    if (PreviousScreen) {
        const GameObjectRef screen = PreviousScreen;
        screen->TurnOff();
        PreviousScreen.reset();
    }
    if (ToolBar) {
        const GameObjectRef tools = ToolBar;
        tools->TurnOff();
        ToolBar.reset();
    }
    if (CursorLayer) {
        const GameObjectRef cursors = CursorLayer;
        cursors->TurnOff();
        CursorLayer.reset();
    }
    if (HandCursor) {
        const GameObjectRef cursor = HandCursor;
        cursor->Release(false);
        HandCursor.reset();
    }
    PersonCursor.reset();
    if (Keeper) {
        // Animation ticks find no object from here on; the screens that are
        // released next kill their own timers.
        Program().registries().animationTimers.Clear();
        Keeper->Release();
        Keeper.reset();
    }
    KillTickTimer();
    Music.reset();
    BackBuffer.reset();
    Surface.reset();
}

}  // namespace pimbley
