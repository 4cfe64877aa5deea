#pragma once
// The game in a real window, from start-up to shutdown: real services (native
// files, SDL message boxes, the real timer service, the SDL media player), the
// accelerated display (or the software one), and the loop that waits for the
// next window event or the next due timer and hands events to the game.
//
// Besides the game's own input (mouse, Escape, activation, close) the window
// answers F11 and Alt+Enter (full screen on the desktop or a window) and F12
// (a PNG screenshot in the program folder's "screenshots" folder). SIGTERM
// and SIGINT end the game through its orderly shutdown.
//
// The window's clock is game time moved by the loop in steps after the wall
// clock, with input handled between two steps, as a headless run's virtual
// clock moves by "wait": so a session recorded with --record replays headless
// with its timers and input in the same order.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace pimbley {

class GameSession;
class InputRecorder;

namespace platform {
struct WindowEvent;
}

// Carries out the game window's events on a started session; kept apart from
// the loop so that each event's effect can be checked without a screen.
class GameWindowEvents {
  public:
    // `programFolder` is where screenshots go (in "screenshots"). `renderReset`
    // tells the display device that its renderer lost its texture.
    GameWindowEvents(GameSession& session, std::string programFolder,
                     std::function<void()> renderReset = {});

    void Dispatch(const platform::WindowEvent& event);

    // Writes the last frame drawn as "screenshots/screenshot-NNNN.png" in the
    // program folder, NNNN the first free number; the file's path, or empty
    // when there is no frame or it cannot be written.
    std::string SaveScreenshot();

    // Where Dispatch reports screenshots; none: not reported.
    std::ostream* report = nullptr;
    // Where the game's own input is written as it is handled (--record); none:
    // not recorded.
    InputRecorder* recorder = nullptr;

  private:
    // Writes `command` to the record, at the current game time.
    void Record(const std::string& command);

    GameSession& session_;
    std::string programFolder_;
    std::function<void()> renderReset_;
    int nextScreenshot_ = 1;
};

// Exit statuses of a windowed run (a headless run uses the same numbers).
inline constexpr int kWindowedExitClean = 0;
inline constexpr int kWindowedExitNoGraphics = 1;   // no display mode could draw (message shown)
inline constexpr int kWindowedExitUsage = 2;        // bad arguments, no folder, no display
inline constexpr int kWindowedExitAnotherCopy = 3;  // another copy runs on the program folder
inline constexpr int kWindowedExitFatal = 4;  // content the game cannot go on from (message shown)

struct WindowedOptions {
    std::string programFolder;  // content tree and settings files
    bool windowed = false;      // a window instead of full screen on the desktop
    bool software = false;      // SDL's window surface instead of a renderer
    std::optional<std::uint32_t> seed = std::nullopt;  // the random source; none: from the clock
    bool integerScale = false;                         // whole multiples of the picture size only
    bool skipLauncher = false;  // start the game at once, without the launcher's windows
    std::optional<std::string> record = std::nullopt;  // --record FILE: the session's input
    std::optional<std::string> trace = std::nullopt;   // --trace FILE: the game's trace
};

// Runs the game in a window. Problems before the game starts go to `err`.
// Returns the exit status.
int RunWindowed(const WindowedOptions& options, std::ostream& err);

}  // namespace pimbley
