/*
 * Turns SDL's event queue into the game window's events in two steps: DescribeSdlEvent copies the
 * few fields it needs into SdlEventFacts, and TranslateEvent maps those facts to a WindowEvent or
 * to nothing, passing mouse points through the display device's window-to-picture mapping.
 * SdlEventPump owns SDL's video subsystem, and Open must succeed first, because Wait and DropInput
 * return at once while it is not held. WaitBudgetMs gives the timeout for Wait so that the loop
 * wakes in time for the next timer.
 */
#include "platform/video/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/system/real_timer_service.h"
#include "platform/video/display_device.h"
#include "platform/video/display_presence.h"

namespace pimbley::platform {

namespace {

// Only the keys the game answers to are told apart, and every other key is kOther. All three Enter
// keys count as Enter, so Alt+Enter also works with the keypad's Enter.
SdlEventFacts::Key KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return SdlEventFacts::Key::kEscape;
        case SDLK_F1:
            return SdlEventFacts::Key::kF1;
        case SDLK_F11:
            return SdlEventFacts::Key::kF11;
        case SDLK_F12:
            return SdlEventFacts::Key::kF12;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return SdlEventFacts::Key::kEnter;
        default:
            return SdlEventFacts::Key::kOther;
    }
}

// A size change counts as an exposure, so a resized window gets its picture shown again just as an
// uncovered one does.
SdlEventFacts::Type WindowEventType(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return SdlEventFacts::Type::kFocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return SdlEventFacts::Type::kFocusLost;
        case SDL_WINDOWEVENT_CLOSE:
            return SdlEventFacts::Type::kWindowClose;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return SdlEventFacts::Type::kExposed;
        default:
            return SdlEventFacts::Type::kOther;
    }
}

// Without a device the window point is taken as a picture point. It is inside only within the
// picture's bounds, so an x equal to kPictureWidth is already outside.
PicturePoint ToPicture(const DisplayDevice* device, int x, int y) {
    if (device != nullptr) return device->WindowToPicture(x, y);
    return PicturePoint{x, y, x >= 0 && y >= 0 && x < kPictureWidth && y < kPictureHeight};
}

WindowEvent Make(WindowEvent::Kind kind, int x = 0, int y = 0) {
    WindowEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    return event;
}

}  // namespace

// Render resets are tested before the switch because IsRenderResetEvent matches their types, not a
// case here. Any type the switch does not list keeps kOther, which TranslateEvent drops.
SdlEventFacts DescribeSdlEvent(const SDL_Event& event) {
    SdlEventFacts facts;
    if (IsRenderResetEvent(event.type)) {
        facts.type = SdlEventFacts::Type::kRenderReset;
        return facts;
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            facts.type = SdlEventFacts::Type::kMouseButtonDown;
            facts.x = event.button.x;
            facts.y = event.button.y;
            break;
        case SDL_MOUSEMOTION:
            facts.type = SdlEventFacts::Type::kMouseMotion;
            facts.x = event.motion.x;
            facts.y = event.motion.y;
            break;
        case SDL_KEYDOWN:
            facts.type = SdlEventFacts::Type::kKeyDown;
            facts.key = KeyOf(event.key.keysym.sym);
            // KMOD_ALT covers both the left and the right Alt key.
            facts.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            facts.repeat = event.key.repeat != 0;
            break;
        case SDL_WINDOWEVENT:
            facts.type = WindowEventType(event.window.event);
            break;
        case SDL_QUIT:
            facts.type = SdlEventFacts::Type::kQuit;
            break;
        default:
            break;
    }
    return facts;
}

std::optional<WindowEvent> TranslateEvent(const SdlEventFacts& facts, const DisplayDevice* device) {
    using Kind = WindowEvent::Kind;
    using Type = SdlEventFacts::Type;
    using Key = SdlEventFacts::Key;
    switch (facts.type) {
        case Type::kMouseButtonDown: {
            const PicturePoint point = ToPicture(device, facts.x, facts.y);
            // A press on a bar beside the picture hits nothing of the game.
            if (!point.inside) return std::nullopt;
            return Make(Kind::kMouseDown, point.x, point.y);
        }
        case Type::kMouseMotion: {
            // The game's own cursor follows to the picture's edge.
            const PicturePoint point = ToPicture(device, facts.x, facts.y);
            return Make(Kind::kMouseMove, point.x, point.y);
        }
        case Type::kKeyDown:
            // Repeats are dropped before the key is looked at, so holding F11 toggles full screen
            // once.
            if (facts.repeat) return std::nullopt;
            switch (facts.key) {
                case Key::kEscape:
                    return Make(Kind::kEscape);
                case Key::kF1:
                    return Make(Kind::kToggleOverlay);
                case Key::kF11:
                    return Make(Kind::kToggleFullScreen);
                case Key::kF12:
                    return Make(Kind::kScreenshot);
                case Key::kEnter:
                    // Enter alone gives nothing; only with Alt held does it toggle full screen.
                    if (facts.alt) return Make(Kind::kToggleFullScreen);
                    return std::nullopt;
                case Key::kOther:
                    return std::nullopt;
            }
            return std::nullopt;
        case Type::kFocusGained:
            return Make(Kind::kActivated);
        case Type::kFocusLost:
            return Make(Kind::kDeactivated);
        case Type::kWindowClose:
        case Type::kQuit:
            return Make(Kind::kClose);
        case Type::kRenderReset:
            return Make(Kind::kRenderReset);
        case Type::kExposed:
            return Make(Kind::kExposed);
        case Type::kOther:
            return std::nullopt;
    }
    return std::nullopt;
}

// A negative longestMs counts as 0. With longestMs 100 and now 1000: a timer due at 1050 gives 50,
// one due at 900 gives 0 (clamped), and no timer at all gives 100.
int WaitBudgetMs(const RealTimerService& timers, int longestMs) {
    const int longest = std::max(longestMs, 0);
    const std::optional<std::int64_t> due = timers.NextDueMs();
    if (!due) return longest;
    const std::int64_t left = *due - timers.NowMs();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, longest));
}

void QuitSdl() {
    SDL_Quit();
}

bool SdlEventPump::Open(std::string& problem) {
    // A pump already open succeeds again without a second acquisition.
    if (video_.Held()) return true;
    if (NoDisplayConfigured(problem)) return false;
    // Termination signals are the game's own (they end it cleanly through its
    // shutdown); SDL would turn them into a quit event of its own making.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!video_.Acquire()) {
        problem = std::string("no display is available (") + SDL_GetError() + ")";
        return false;
    }
    if (SDL_GetNumVideoDisplays() < 1) {
        // The subsystem is released again so that IsOpen stays false when there is no screen.
        video_.Reset();
        problem = "no display is available (the video driver reports no screen)";
        return false;
    }
    return true;
}

std::vector<WindowEvent> SdlEventPump::Wait(int timeoutMs, const DisplayDevice* device) {
    std::vector<WindowEvent> events;
    if (!video_.Held()) return events;
    SDL_Event event;
    // A timeout of 0 or less only polls. Otherwise only the first event is waited for, and the
    // rest are taken without blocking, so one call never sleeps twice.
    bool have =
        timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) == 1 : SDL_PollEvent(&event) == 1;
    while (have) {
        if (const std::optional<WindowEvent> translated =
                TranslateEvent(DescribeSdlEvent(event), device)) {
            // Moves in a row collapse into the last one: the game only needs
            // where the pointer is now, and the order with presses is kept.
            if (translated->kind == WindowEvent::Kind::kMouseMove && !events.empty() &&
                events.back().kind == WindowEvent::Kind::kMouseMove) {
                // For example, move, move, press, move yields the second move, the press, and the
                // last move.
                events.back() = *translated;
            } else {
                events.push_back(*translated);
            }
        }
        have = SDL_PollEvent(&event) == 1;
    }
    return events;
}

namespace {

// Keeps (1) every event but the player's input to the game: the mouse, touch
// and the Escape key. The window's own keys (full screen, screenshot) stay.
int KeepAllButGameInput(void* /*unused*/, SDL_Event* event) {
    // Returning 0 removes the event from SDL's queue, and returning 1 keeps it.
    switch (event->type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return 0;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Escape is dropped on both press and release, while every other key, F11 and F12
            // included, stays.
            return event->key.keysym.sym == SDLK_ESCAPE ? 0 : 1;
        default:
            return 1;
    }
}

}  // namespace

void SdlEventPump::DropInput() {
    if (!video_.Held()) return;
    // What the window system has not handed to SDL yet is queued first.
    SDL_PumpEvents();
    SDL_FilterEvents(KeepAllButGameInput, nullptr);
}

}  // namespace pimbley::platform
