#pragma once
// The one game-level controller: owns the screen keeper, holds the current and
// previous screens, the tool bar and the cursor layer, turns mouse events into
// user actions, plays the music, keeps the frame timer, and sits at the top of
// every screen's tree so that what screens pass up reaches it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "platform/video/draw_recorder.h"

namespace pimbley {

class ScreenKeeper;
class SoundState;

class GameLogicLayer : public MessageReceiver {
  public:
    GameLogicLayer();
    ~GameLogicLayer() override;
    GameLogicLayer(const GameLogicLayer&) = delete;
    GameLogicLayer& operator=(const GameLogicLayer&) = delete;

    // Hides the system pointer, reads the screen list, makes the back buffer,
    // reads the help flags and the saved game.
    void Initialize(SurfaceRef surface);
    // The intro screen, the music, the tool bar, the cursor layer and its
    // cursors, and TickTimer: 50 ms on Program().services.timers, drawing a
    // frame on each tick while Program().settings.AppActive.
    void TurnOn();
    void MapMouseClick(std::int16_t x, std::int16_t y, std::intptr_t gscreen = 0);
    void MapMouseCoords(std::int16_t x, std::int16_t y, std::intptr_t gscreen = 0);
    // Game-level messages (screens pass everything up to here). Each is traced
    // as ("message", text). "exitgame" runs the program's shutdown
    // (RequestShutdown), which may TurnOff and Release this layer from inside
    // this call: the owner must not destroy the layer before the call returns.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;
    // Music: play again from its beginning / pause (application activation).
    void PlaySound();
    void PauseSound();
    // One frame: the frame counter and music restart, then the three trees into
    // the back buffer and the presentation. Only what changed since the last
    // frame is drawn (LastFrameChanges says what that was); the back buffer
    // ends exactly as if the whole frame had been drawn.
    void draw();
    // The next frame is drawn and presented whole (the game active again, a
    // window that changed).
    void RedrawWholeFrame() { Recorder.Invalidate(); }
    // Stops TickTimer, shows the system pointer, saves the game (unless
    // "resetgame" was received) and writes the help flags.
    void TurnOff();
    // Stops TickTimer and shows the system pointer, writing nothing: the end
    // after a fatal error, whose game may be only half loaded.
    void Halt();
    // Lets go of the screens, the cursors, the keeper and the music; safe to
    // call more than once (the destructor calls it too).
    void Release();

    // Fields, named as the game rules name them.
    std::unique_ptr<ScreenKeeper> Keeper;
    GameObjectRef CurrentScreen;
    GameObjectRef PreviousScreen;
    GameObjectRef ToolBar;
    GameObjectRef CursorLayer;
    std::string ToolBarState = "off";
    std::string CurrentCursor;
    std::string PreviousCursor;
    GameObjectRef HandCursor;
    GameObjectRef PersonCursor;
    bool DialogMode = false;
    bool ClickTaken = false;
    bool ResetRequested = false;
    bool FloorDonePending = false;
    bool HelpMedicalBookShown = false;
    bool HelpPatientRoomShown = false;
    bool HelpToolRoomShown = false;
    bool HelpElevatorShown = false;
    bool HelpToolItemShown = false;
    std::shared_ptr<SoundState> Music;
    std::int32_t TickTimer = 0;
    std::int16_t FrameCounter = 0;  // frames drawn since the last music restart
    SurfaceRef Surface;             // the drawing surface given to Initialize
    // The 800 x 600 back buffer every frame is drawn into, in both drawing
    // modes (made by Initialize in the drawing pixel format). `present` puts
    // it on the display: a full-screen frame is this buffer blitted onto the
    // primary, a window-drawing frame this buffer copied onto the window.
    SurfaceRef BackBuffer;

    // Called with the new screen's name each time a screen becomes the
    // current one (TurnOn, every screen change, "screenprevious"); not called
    // when Release lets go of the current screen.
    std::function<void(const std::string& screenName)> onScreenChanged;
    // Presents a finished back buffer; set by whoever owns the display, which
    // may show only LastFrameChanges of it.
    std::function<void(platform::Surface& backBuffer)> present;
    // What the last frame changed on the back buffer.
    platform::FrameChanges LastFrameChanges;
    platform::DrawRecorder Recorder;
    // Hides (false) or shows (true) the system mouse pointer: Initialize hides
    // it, TurnOff shows it again. Set by whoever owns the window; unset, the
    // pointer is left alone.
    std::function<void(bool visible)> showSystemCursor;

    // Frames draw() has drawn since the layer was made (for tests and the
    // headless runner; the frame counter above wraps at the music restart).
    std::int64_t FramesDrawn = 0;

  private:
    // Game-level message handling (game_messages.cpp).
    void ChangeCursor(const std::string& cursor);
    void ToolProtocol(const std::vector<std::string>& words);
    void DeliverToScreen(const std::vector<std::string>& words);
    void SubGame(const std::string& what);
    void ScreenPrevious();
    void ChangeScreen(const std::string& screenName);
    void PlayOneTimeHelp(const std::string& screenName);
    void ReminderScreen();
    // Sends a message to the current screen, with no sender.
    void ToCurrentScreen(const std::string& message);
    // Sends a message to this layer, with no sender.
    void ToSelf(const std::string& message);

    void WriteHelpFlags();
    // The saved game (unless "resetgame" was received) and the help flags,
    // written when the current screen changes, so that an end without a
    // clean shutdown (a crash, a kill, a power cut) loses at most the
    // progress made on the current screen. Nothing is written once the game
    // is ending: a clean end saves by itself, a fatal one must not.
    void SaveProgress();
    void ReadHelpFlags();
    void KillTickTimer();
    void ScreenBecameCurrent();
};

}  // namespace pimbley
