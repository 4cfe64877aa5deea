#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include "platform/video/window_size.h"

namespace pimbley::platform {

namespace {

// The few Xlib functions needed, loaded from the library SDL itself loaded:
// the program does not link Xlib, and runs without X11 where there is none.
struct Xlib {
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    int (*moveResizeWindow)(Display*, Window, int, int, unsigned, unsigned) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    bool loaded = false;
};

const Xlib& LoadXlib() {
    static const Xlib xlib = [] {
        Xlib x;
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (library == nullptr) library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return x;
        x.getWindowAttributes = reinterpret_cast<decltype(x.getWindowAttributes)>(
            dlsym(library, "XGetWindowAttributes"));
        x.moveResizeWindow =
            reinterpret_cast<decltype(x.moveResizeWindow)>(dlsym(library, "XMoveResizeWindow"));
        x.sync = reinterpret_cast<decltype(x.sync)>(dlsym(library, "XSync"));
        x.loaded =
            x.getWindowAttributes != nullptr && x.moveResizeWindow != nullptr && x.sync != nullptr;
        // The library stays loaded for the process: SDL holds it too.
        return x;
    }();
    return xlib;
}

// The X11 display and window of `window`, when it is an X11 window.
bool X11Handles(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return false;
    if (info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr && xwindow != 0;
}

bool X11Size(SDL_Window* window, int& width, int& height) {
    const Xlib& x = LoadXlib();
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x.loaded || !X11Handles(window, display, xwindow)) return false;
    XWindowAttributes attributes{};
    if (x.getWindowAttributes(display, xwindow, &attributes) == 0) return false;
    width = attributes.width;
    height = attributes.height;
    return width > 0 && height > 0;
}

}  // namespace

bool RealWindowSize(SDL_Window* window, int& width, int& height) {
    width = 0;
    height = 0;
    if (window == nullptr) return false;
    if (X11Size(window, width, height)) return true;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    return width > 0 && height > 0;
}

void CoverDisplayIfNotGranted(SDL_Window* window) {
    if (window == nullptr) return;
    const Xlib& x = LoadXlib();
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x.loaded || !X11Handles(window, display, xwindow)) return;
    SDL_Rect bounds;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0) return;
    // A window manager answers the request asynchronously; let it have the
    // requests so far before looking.
    x.sync(display, False);
    int width = 0, height = 0;
    if (!X11Size(window, width, height)) return;
    if (width == bounds.w && height == bounds.h) return;
    x.moveResizeWindow(display, xwindow, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                       static_cast<unsigned>(bounds.h));
    x.sync(display, False);
}

}  // namespace pimbley::platform
