/*
 * Create makes hidden borderless SDL windows and files each record under SDL's own window id,
 * which is the handle callers pass back; every other member looks that handle up and does nothing
 * for one it does not hold. Present converts the picture to XRGB8888, wraps its pixels in an SDL
 * surface, recuts a shaped window when its keyed pixels change, and blits onto the window surface.
 * Wait turns SDL events into ToolWindowEvents, keeping those of held windows plus quits and keys
 * that no window owns. Open must succeed first: until video_ is held, Create returns 0, Wait
 * returns nothing and Desktop returns its default.
 */
#include "platform/ui/sdl_tool_windows.h"

#include <SDL.h>
#include <SDL_shape.h>

namespace pimbley::platform {

// Owns one SDL window; records live in windows_ by SDL window id.
struct SdlToolWindows::Window {
    sdl::WindowPtr window;
    // True only when SDL_CreateShapedWindow succeeded and no later SDL_SetWindowShape has failed;
    // Shaped reports it.
    bool shaped = false;
    // The key mask the window's shape was last cut to: one byte a pixel,
    // 1 where the picture shows.
    std::vector<std::uint8_t> shapeMask;
};

namespace {

// One byte for each pixel, row by row, 1 where the pixel differs from RGB(200, 200, 200) mapped
// into the picture's own format. For example, a 2 x 1 picture whose left pixel is the key and
// whose right pixel is black gives {0, 1}.
std::vector<std::uint8_t> KeyMask(const Surface& picture) {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(picture.Width()) *
                                   static_cast<std::size_t>(picture.Height()));
    const std::uint32_t key = picture.MapRGB(200, 200, 200);
    std::size_t at = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) mask[at++] = picture.GetPixel(x, y) != key;
    }
    return mask;
}

// Return and keypad Enter both become kEnter. Any other key becomes kNone, which Wait drops.
ToolWindowEvent::Key KeyOf(SDL_Keycode code) {
    using Key = ToolWindowEvent::Key;
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::kEnter;
        case SDLK_ESCAPE:
            return Key::kEscape;
        case SDLK_TAB:
            return Key::kTab;
        case SDLK_SPACE:
            return Key::kSpace;
        case SDLK_LEFT:
            return Key::kLeft;
        case SDLK_RIGHT:
            return Key::kRight;
        case SDLK_UP:
            return Key::kUp;
        case SDLK_DOWN:
            return Key::kDown;
        default:
            return Key::kNone;
    }
}

}  // namespace

SdlToolWindows::SdlToolWindows() = default;

// Clearing in the body removes every window before any member is destroyed, so each one goes while
// video_ is still held.
SdlToolWindows::~SdlToolWindows() {
    windows_.clear();
}

bool SdlToolWindows::Open() {
    // Keeps SDL from installing its own SIGINT and SIGTERM handlers. It is set before Acquire,
    // since SDL reads hints when it starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The launcher's pictures go through window surfaces, which SDL would
    // otherwise back with OpenGL, software-rasterised where there is no GPU.
    sdl::AvoidSoftwareOpenGl();
    return video_.Acquire();
}

int SdlToolWindows::Create(const std::string& title, int x, int y, int w, int h, bool keyShaped,
                           bool inTaskBar) {
    // 0 is the handle for a window that could not be made.
    if (!video_.Held()) return 0;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    if (!inTaskBar) flags |= SDL_WINDOW_SKIP_TASKBAR;
    auto record = std::make_unique<Window>();
    // SDL_CreateShapedWindow takes unsigned coordinates, hence the casts. Where the window system
    // cannot shape windows it fails, and a plain window is made below with shaped left false.
    if (keyShaped) {
        record->window.reset(SDL_CreateShapedWindow(
            title.c_str(), static_cast<unsigned>(x), static_cast<unsigned>(y),
            static_cast<unsigned>(w), static_cast<unsigned>(h), flags));
        record->shaped = record->window != nullptr;
    }
    if (!record->window) {
        record->window.reset(SDL_CreateWindow(title.c_str(), x, y, w, h, flags));
    }
    if (!record->window) return 0;
    // SDL's window id serves as the handle, so Wait can match an event's windowID against windows_
    // directly.
    const int id = static_cast<int>(SDL_GetWindowID(record->window.get()));
    windows_[id] = std::move(record);
    return id;
}

bool SdlToolWindows::Shaped(int window) const {
    const auto found = windows_.find(window);
    return found != windows_.end() && found->second->shaped;
}

void SdlToolWindows::Show(int window) {
    if (auto found = windows_.find(window); found != windows_.end()) {
        SDL_ShowWindow(found->second->window.get());
        SDL_RaiseWindow(found->second->window.get());
    }
}

void SdlToolWindows::Hide(int window) {
    if (auto found = windows_.find(window); found != windows_.end()) {
        SDL_HideWindow(found->second->window.get());
    }
}

void SdlToolWindows::Minimize(int window) {
    if (auto found = windows_.find(window); found != windows_.end()) {
        SDL_MinimizeWindow(found->second->window.get());
    }
}

void SdlToolWindows::Raise(int window) {
    if (auto found = windows_.find(window); found != windows_.end()) {
        SDL_RaiseWindow(found->second->window.get());
    }
}

// An unknown handle erases nothing.
void SdlToolWindows::Destroy(int window) {
    windows_.erase(window);
}

void SdlToolWindows::Present(int window, const Surface& picture) {
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    Window& record = *found->second;
    std::unique_ptr<Surface> owned;
    const Surface* source = &picture;
    // Rows in XRGB8888 have the layout SDL calls SDL_PIXELFORMAT_RGB888. `owned` is declared
    // before `view`, so the converted copy outlives the SDL surface that borrows its pixels.
    if (picture.Format() != PixelFormat::XRGB8888) {
        owned = picture.ConvertTo(PixelFormat::XRGB8888);
        source = owned.get();
    }
    sdl::SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(source->Row(0)), source->Width(), source->Height(), 32,
        source->Pitch(), SDL_PIXELFORMAT_RGB888));
    if (!view) return;
    if (record.shaped) {
        // The shape follows the picture: a figure that moves shows each of
        // its frames whole. It is cut again only when the keyed pixels change.
        std::vector<std::uint8_t> mask = KeyMask(*source);
        // shapeMask starts empty, so the first picture with any pixels cuts the shape.
        if (mask != record.shapeMask) {
            SDL_WindowShapeMode mode;
            mode.mode = ShapeModeColorKey;
            mode.parameters.colorKey = SDL_Color{200, 200, 200, 255};
            if (SDL_SetWindowShape(record.window.get(), view.get(), &mode) == 0) {
                record.shapeMask = std::move(mask);
            } else {
                // After a failed cut the window stays as it is. Later presents skip shaping, and
                // Shaped reports false.
                record.shaped = false;
            }
        }
    }
    SDL_Surface* target = SDL_GetWindowSurface(record.window.get());
    if (target == nullptr) return;
    // Blits at the top-left corner at the picture's size; any part of the window surface outside
    // the picture keeps its old pixels.
    SDL_BlitSurface(view.get(), nullptr, target, nullptr);
    SDL_UpdateWindowSurface(record.window.get());
}

Rect SdlToolWindows::Desktop() const {
    // 800 x 600 is returned when video is not held. Otherwise the display's usable area is asked
    // for first, and its full bounds are used when that fails.
    SDL_Rect bounds{0, 0, 800, 600};
    if (video_.Held() && SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
        SDL_GetDisplayBounds(0, &bounds);
    }
    return Rect{bounds.x, bounds.y, bounds.w, bounds.h};
}

void SdlToolWindows::FocusNative(SDL_Window* window) {
    // A null or hidden window is left alone.
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0) return;
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

std::optional<Rect> SdlToolWindows::FrameOfNative(SDL_Window* window) {
    if (window == nullptr) return std::nullopt;
    Rect frame;
    SDL_GetWindowPosition(window, &frame.x, &frame.y);
    SDL_GetWindowSize(window, &frame.w, &frame.h);
    return frame;
}

// A positive timeout waits up to that long for the first event; zero or a negative timeout only
// polls. Either way, the loop then drains whatever is queued.
std::vector<ToolWindowEvent> SdlToolWindows::Wait(int timeoutMs) {
    std::vector<ToolWindowEvent> events;
    if (!video_.Held()) return events;
    SDL_Event event;
    bool have =
        timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) == 1 : SDL_PollEvent(&event) == 1;
    while (have) {
        ToolWindowEvent out;
        // `out` defaults to kQuit, so keep, not out.kind, decides whether an unhandled event is
        // passed on.
        bool keep = false;
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                out = {ToolWindowEvent::Kind::kMouseDown, static_cast<int>(event.button.windowID),
                       event.button.x, event.button.y};
                keep = true;
                break;
            case SDL_KEYDOWN:
                out = {
                    ToolWindowEvent::Kind::kKeyDown, static_cast<int>(event.key.windowID),    0, 0,
                    KeyOf(event.key.keysym.sym),     (event.key.keysym.mod & KMOD_SHIFT) != 0};
                // Keys that dialogs do not answer are dropped here.
                keep = out.key != ToolWindowEvent::Key::kNone;
                break;
            case SDL_MOUSEMOTION:
                out = {ToolWindowEvent::Kind::kMouseMove, static_cast<int>(event.motion.windowID),
                       event.motion.x, event.motion.y};
                keep = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    out = {ToolWindowEvent::Kind::kClose, static_cast<int>(event.window.windowID),
                           0, 0};
                    keep = true;
                } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                    // The pointer left the window: as a move off every
                    // control, so that no button stays highlighted.
                    out = {ToolWindowEvent::Kind::kMouseMove,
                           static_cast<int>(event.window.windowID), -1, -1};
                    keep = true;
                } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    out = {ToolWindowEvent::Kind::kExposed, static_cast<int>(event.window.windowID),
                           0, 0};
                    keep = true;
                }
                break;
            case SDL_QUIT:
                out = {ToolWindowEvent::Kind::kQuit, 0, 0, 0};
                keep = true;
                break;
            default:
                break;
        }
        // A key comes with no window where no window manager gave any the
        // focus (the pointer's window then gets the keys): it is kept, with
        // window 0, for the window in front.
        const bool unowned = out.kind == ToolWindowEvent::Kind::kQuit ||
                             (out.kind == ToolWindowEvent::Kind::kKeyDown && out.window == 0);
        // Events of windows not in windows_ are passed over, for example those of the game window.
        if (keep && (unowned || windows_.count(out.window) != 0)) {
            // Back-to-back moves in one window collapse into the latest one. For example, moves to
            // (10, 10), (12, 11) and (15, 12) in one window give a single move to (15, 12). A
            // press between two moves keeps both of them.
            if (out.kind == ToolWindowEvent::Kind::kMouseMove && !events.empty() &&
                events.back().kind == out.kind && events.back().window == out.window) {
                events.back() = out;
            } else {
                events.push_back(out);
            }
        }
        have = SDL_PollEvent(&event) == 1;
    }
    return events;
}

void SdlToolWindows::Pump() {
    // Without held video there is no SDL event queue to pump.
    if (video_.Held()) SDL_PumpEvents();
}

}  // namespace pimbley::platform
