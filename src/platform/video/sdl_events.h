#pragma once
// The game window's events as the game sees them, taken from SDL's event
// queue: mouse presses and moves in picture coordinates, the keys the game
// answers to, application activation, the window's close and the renderer's
// resets. The loop of a real run waits here for the next event or until the
// next timer falls due, whichever comes first; SDL's own timers (which call
// back on another thread) are not used.
//
// Translation works on a plain description of an SDL event (SdlEventFacts)
// so that its rules can be checked without SDL's header or a screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/video/sdl_display.h"

union SDL_Event;

namespace pimbley::platform {

class DisplayDevice;
class RealTimerService;

// One event of the game window.
struct WindowEvent {
    enum class Kind {
        kMouseDown,         // any button; x, y on the picture
        kMouseMove,         // x, y on the picture (clamped to its edge)
        kEscape,            // the Escape key (character code 27)
        kToggleFullScreen,  // F11 or Alt+Enter
        kScreenshot,        // F12
        kToggleOverlay,     // F1: the look inside on or off
        kActivated,         // the application got the input focus
        kDeactivated,       // the application lost it
        kClose,             // the window is closed (or the session asks to quit)
        kRenderReset,       // the renderer lost its targets or its device
        kExposed,           // the window's picture must be shown again
    };
    Kind kind = Kind::kClose;
    int x = 0;
    int y = 0;
};

// What the translation needs to know of one SDL event.
struct SdlEventFacts {
    enum class Type {
        kOther,
        kMouseButtonDown,
        kMouseMotion,
        kKeyDown,
        kFocusGained,
        kFocusLost,
        kWindowClose,
        kQuit,
        kRenderReset,
        kExposed,
    };
    enum class Key { kOther, kEscape, kF1, kF11, kF12, kEnter };
    Type type = Type::kOther;
    int x = 0;  // window coordinates of a mouse event
    int y = 0;
    Key key = Key::kOther;
    bool alt = false;     // an Alt key is held
    bool repeat = false;  // a key held down repeats
};

// Describes an SDL event (only the fields the translation reads).
SdlEventFacts DescribeSdlEvent(const SDL_Event& event);

// The game window's event for `facts`, if it is one. Mouse points go through
// `device`'s window-to-picture mapping (none: taken as they are); a press on
// a letterbox bar outside the picture is no event. Held keys repeating give
// nothing: a toggle or a screenshot happens once per press.
std::optional<WindowEvent> TranslateEvent(const SdlEventFacts& facts, const DisplayDevice* device);

// How long the loop may sleep before the next timer falls due: 0 when one is
// due already, at most `longestMs` (which also bounds how late the loop
// notices a termination signal).
int WaitBudgetMs(const RealTimerService& timers, int longestMs);

// Ends SDL altogether, with what it started for itself (its D-Bus connection,
// say), which closing its subsystems leaves behind. For the very end of a run,
// once nothing uses SDL any more.
void QuitSdl();

class SdlEventPump {
  public:
    SdlEventPump() = default;
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // Opens SDL's video and events for the pump's life. False, with the
    // reason in `problem`, when there is no display to open: on a system with
    // X11 or Wayland neither DISPLAY nor WAYLAND_DISPLAY is set (and no video
    // driver is named in SDL_VIDEODRIVER), or SDL cannot start its video.
    bool Open(std::string& problem);
    bool IsOpen() const { return video_.Held(); }

    // Waits up to `timeoutMs` (0: not at all) for an event, then takes every
    // event waiting, translated in order.
    std::vector<WindowEvent> Wait(int timeoutMs, const DisplayDevice* device);

    // Forgets the player's input to the game waiting in the queue (mouse,
    // touch, Escape), keeping the window's own events and keys. Input given
    // while the game loads does nothing, so it must not act on the first
    // screen once loading is over.
    void DropInput();

  private:
    sdl::VideoSubsystem video_;
};

}  // namespace pimbley::platform
