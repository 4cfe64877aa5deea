#pragma once
// One running game: what the program kept for the game window's life. It runs
// the start-up sequence (progress window, crash marker, script variants, event
// log, registries, display, global content, the game logic layer) and the
// shutdown, and takes the game window's events as calls.
//
// The end of the game can be asked for from deep inside the game's own code
// ("exitgame" handled in the middle of a click, fatal content met while a
// screen is built, both possibly inside a timer callback). Then the game ends
// at once: the crash marker reads "Off", the game is saved, the screens are
// switched off and taken from the layer, and no further event, timer or clock
// run reaches the game. The code that asked finishes its own statement; the
// release (the layer, the globals, registries, event log, display) completes
// when the outermost session call returns, or at the next session call, or
// when the session goes, because that code may still be using them. The
// process end belongs to the caller.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "render/display_setup.h"
#include "shell/progress_window.h"

namespace pimbley {

class GameLogicLayer;
class TestingObject;
struct ProgramState;

namespace platform {
class DisplayDevice;
}

class GameSession {
  public:
    struct Options {
        // Copy each finished frame onto the display's back buffer before it
        // is presented. A window needs it; a headless run, whose display shows
        // nothing, saves the copy (screenshots read the game's own back buffer),
        // and draws each frame only when that back buffer is read.
        bool copyFramesToDisplay = true;
        // Told whenever the progress window is shown, hidden or its bar moves.
        std::function<void(const ProgressWindow&)> progressChanged;
    };

    enum class Phase { kNotStarted, kLoading, kPlaying, kEnded };

    // `programFolder` becomes AppPath at start-up. `fullScreen` and `window`
    // are the two display devices of the graphics set-up (headless runs give
    // two memory displays). The session belongs to the program state current
    // when it is made and must not outlive it.
    GameSession(std::string programFolder, std::unique_ptr<platform::DisplayDevice> fullScreen,
                std::unique_ptr<platform::DisplayDevice> window, Options options);
    GameSession(std::string programFolder, std::unique_ptr<platform::DisplayDevice> fullScreen,
                std::unique_ptr<platform::DisplayDevice> window);
    // A session dropped while its game runs ends like a killed process: no
    // save and the crash marker stays "On"; the objects are released.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The game window's load: the start-up sequence. Runs once.
    void StartGame();
    // The orderly end: crash marker "Off", the layer off (which saves) and
    // released, the globals released, registries and event log dropped, the
    // display restored. Returns; the session is then ended. Called from inside
    // an event, the release completes when that event returns. A second call
    // does nothing.
    void ShutDownGame();

    // Game window events, in game-window pixels. They do nothing while no
    // game logic layer exists (during loading) and after the end.
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    // Only Escape (27) acts: it asks for the quit dialog.
    void KeyPress(int code);
    // Application activation: frames, animation and music stop while inactive;
    // the music starts again from its beginning on activation.
    void Activate();
    void Deactivate();
    // A message to the game logic layer with no sender, as program code sends one.
    void SendMessage(const std::string& message);
    // The game window closes.
    void Unload();

    // Runs the virtual clock of the program's timer service forward by `ms`,
    // firing every timer that falls due in due order, and stops at the instant
    // the game ends. False when the timer service is not a virtual clock.
    bool AdvanceClock(std::int64_t ms);
    // Runs one event of the window system (a real clock's due timers, say)
    // as an event of the game: a shutdown it asks for completes after it.
    // Nothing runs once the game has ended.
    void RunEvent(const std::function<void()>& event);

    // Writes the game's back buffer (the last frame drawn) as a PNG file at
    // `path` (a native path). False without a frame or when it cannot be written.
    // With `overlay`, the look inside (outlines, regions, names and states) is
    // drawn over a copy of the frame; the back buffer stays as it is.
    bool Screenshot(const std::string& path, bool overlay = false);

    Phase phase() const { return phase_; }
    bool Ended() const { return phase_ == Phase::kEnded; }
    // Ended by an error the game could not go on from (the crash marker still
    // reads "On"), not by a clean shutdown.
    bool EndedFatally() const;
    GameLogicLayer* Layer() { return layer_.get(); }
    const ProgressWindow& Progress() const { return progress_; }
    GameDisplay& Display() { return display_; }
    // Problems of the script variant selection, as written to the event log.
    const std::vector<std::string>& StartUpProblems() const { return startUpProblems_; }

  private:
    // Marks an entry into the session (an event, a clock run). Objects retired
    // by a shutdown are let go when the outermost entry returns.
    class Entry {
      public:
        explicit Entry(GameSession& session);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

      private:
        GameSession& session_;
    };

    void Tick();
    bool Stopped() const { return phase_ == Phase::kEnded; }
    // Runs `event` on the layer while the game plays.
    template <typename Event>
    void OnLayer(Event&& event);
    void CreateGameLogicLayer();
    // The end of the game; `fromInside`: asked for by the game's own code
    // (a message, fatal content), which may still be running.
    void EndGame(bool fromInside);
    // Completes a release that had to wait, once no event is running.
    void Settle();
    // Switches off and lets go of the screens the layer holds, so that the
    // event that ended the game finds nothing more to act on.
    void DetachScreens();
    // The release part of the shutdown (layer, globals, registries, event
    // log, display).
    void ReleaseGame();
    void ReleaseGlobalObjects();
    // Empties the five registries into the retired objects.
    void RetireRegistries();
    void DropEventLog();
    // Ends the game without its orderly steps (the session is dropped).
    void Abandon();

    ProgramState& program_;
    std::string programFolder_;
    Options options_;
    GameDisplay display_;
    ProgressWindow progress_;
    std::unique_ptr<TestingObject> eventLog_;
    std::unique_ptr<GameLogicLayer> layer_;
    // The game window's drawing surface, handed to every object as its
    // DrawingSurface; in the display's pixel format.
    SurfaceRef windowSurface_;
    Phase phase_ = Phase::kNotStarted;
    bool layerInitialized_ = false;
    bool releasePending_ = false;
    int depth_ = 0;
    std::vector<std::string> startUpProblems_;

    // What a shutdown let go of while code that used it may still be running.
    struct Retired {
        std::vector<std::unique_ptr<GameLogicLayer>> layers;
        std::vector<std::shared_ptr<void>> objects;
    };
    Retired retired_;
};

}  // namespace pimbley
