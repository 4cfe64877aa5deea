#pragma once
// Asking an X window to close the way a window manager's close button does
// (a WM_DELETE_WINDOW message), which xdotool cannot send. Xlib is loaded at
// run time, so the tests link nothing of X.
#include <string>

namespace pimbley::testing {

// Sends the close request to `window` on the X display of DISPLAY. False, with
// the reason in `problem`, when Xlib or the display cannot be had.
bool RequestWindowClose(unsigned long window, std::string& problem);

}  // namespace pimbley::testing
