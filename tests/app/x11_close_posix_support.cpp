/*
 * Gives the window tests two X helpers. RequestWindowClose asks a window to close with the
 * WM_DELETE_WINDOW client message a window manager sends. It reaches Xlib through dlopen and
 * dlsym, then opens the display, sends, and releases the display and the library in reverse order.
 * FindWindow keeps asking the given xdotool runner for a window with an exact title and a given
 * size until one turns up.
 */
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <sstream>

#include "app/child_process_support.h"
#include "app/x11_close_support.h"

namespace pimbley::testing {

namespace {

// Resolves one symbol into a typed function pointer; false when dlsym finds nothing, which leaves
// the pointer null.
template <typename Function>
bool Load(void* library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

bool RequestWindowClose(unsigned long window, std::string& problem) {
    // RTLD_NOW resolves every symbol at load, so a broken library fails here; RTLD_LOCAL keeps its
    // symbols out of lookups made for other libraries.
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        problem = "libX11.so.6 cannot be loaded";
        return false;
    }
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XSendEvent) sendEvent = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    if (!Load(library, "XOpenDisplay", openDisplay) || !Load(library, "XInternAtom", internAtom) ||
        !Load(library, "XSendEvent", sendEvent) || !Load(library, "XFlush", flush) ||
        !Load(library, "XCloseDisplay", closeDisplay)) {
        problem = "libX11.so.6 lacks a function";
        dlclose(library);
        return false;
    }
    // A null name makes Xlib use the DISPLAY environment variable.
    Display* display = openDisplay(nullptr);
    if (display == nullptr) {
        problem = "the X display cannot be opened";
        dlclose(library);
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = internAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes data.l carry 32-bit items, which the WM_PROTOCOLS convention expects.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(internAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. A nonzero
    // result means the event was queued, not that the window acted on it.
    const bool sent = sendEvent(display, window, False, NoEventMask, &event) != 0;
    flush(display);
    closeDisplay(display);
    // The library is closed last because every pointer loaded from it is invalid after dlclose.
    dlclose(library);
    // On success `problem` is left untouched.
    if (!sent) problem = "the close request could not be sent";
    return sent;
}

std::string FindWindow(const XdotoolRun& xdotool, const std::string& title, const std::string& size,
                       std::chrono::milliseconds timeout) {
    std::string window;
    WaitUntil(
        [&] {
            const std::optional<std::string> found =
                xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
            if (!found) return false;
            std::istringstream ids(*found);
            for (std::string id; std::getline(ids, id);) {
                const std::optional<std::string> geometry = xdotool({"getwindowgeometry", id});
                // Each output line is one window id. The size is matched as a substring of the
                // geometry text, and the first id that fits ends the wait.
                if (geometry && geometry->find(size) != std::string::npos) {
                    window = id;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return window;
}

}  // namespace pimbley::testing
