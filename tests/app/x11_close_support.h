#pragma once
// X windows as the window tests meet them: found by title and size through
// xdotool, and asked to close the way a window manager's close button does
// (a WM_DELETE_WINDOW message), which xdotool cannot send. Xlib is loaded at
// run time, so the tests link nothing of X.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pimbley::testing {

// Sends the close request to `window` on the X display of DISPLAY. False, with
// the reason in `problem`, when Xlib or the display cannot be had.
bool RequestWindowClose(unsigned long window, std::string& problem);

// Runs xdotool with the given arguments on the test's X server; its output,
// or none when it failed.
using XdotoolRun = std::function<std::optional<std::string>(std::vector<std::string>)>;

// The first visible window titled exactly `title` whose geometry shows `size`
// ("411x556"; the figure beside the launcher bears the game's name too), or
// empty when none shows within `timeout`.
std::string FindWindow(const XdotoolRun& xdotool, const std::string& title, const std::string& size,
                       std::chrono::milliseconds timeout);

}  // namespace pimbley::testing
