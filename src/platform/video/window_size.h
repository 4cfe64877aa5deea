#pragma once
// The size a game window really has on the screen, which is not always the
// size SDL believes it has: asked for full screen under an X server without a
// window manager (a kiosk, a bare Xvfb), SDL takes the desktop's size for the
// window at once, but nobody resizes the X window, which stays as it was.
// Drawing and the mapping of the pointer follow the real size; and a full
// screen that nobody grants is carried out here, by giving the window the
// whole display.
struct SDL_Window;

namespace pimbley::platform {

// The window's drawable size in pixels as the window system has it: asked of
// the X server where the window is an X11 window, otherwise SDL's own idea.
// False (and 0 x 0) for no window.
bool RealWindowSize(SDL_Window* window, int& width, int& height);

// For a window SDL has just put in full screen: when the X window did not
// become the size of its display (no window manager granted it), moves and
// resizes it over the whole display. Nothing happens elsewhere.
void CoverDisplayIfNotGranted(SDL_Window* window);

}  // namespace pimbley::platform
