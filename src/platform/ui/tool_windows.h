#pragma once
// The small windows of the launcher and its dialogs, as the shell's hosts
// use them: each shows a picture and reports presses, moves and the window
// system's close. SDL serves a real run (sdl_tool_windows.h).
#include <string>
#include <vector>

#include "platform/video/surface.h"

namespace pimbley::platform {

struct ToolWindowEvent {
    enum class Kind { kMouseDown, kMouseMove, kClose, kExposed, kQuit, kKeyDown };
    // The keys dialogs answer (kKeyDown); others are not reported.
    enum class Key { kNone, kEnter, kEscape, kTab, kSpace, kLeft, kRight, kUp, kDown };
    Kind kind = Kind::kQuit;
    // The handle Create gave; 0 for kQuit, and for a key that no window had
    // the focus for (it is meant for the window in front).
    int window = 0;
    int x = 0;
    int y = 0;
    Key key = Key::kNone;
    bool shift = false;  // with kKeyDown: a Shift key was held
};

class ToolWindows {
  public:
    virtual ~ToolWindows() = default;
    // A hidden borderless window titled `title`; 0 when it cannot be made.
    // With `keyShaped`, the window is cut to the pixels of its picture that
    // are not RGB(200, 200, 200), where the window system allows. Only a
    // window `inTaskBar` has a task-bar entry (to bring it back when it was
    // minimised).
    virtual int Create(const std::string& title, int x, int y, int w, int h, bool keyShaped,
                       bool inTaskBar) = 0;
    // Whether the window really is shaped.
    virtual bool Shaped(int window) const = 0;
    virtual void Show(int window) = 0;
    virtual void Hide(int window) = 0;
    virtual void Minimize(int window) = 0;
    virtual void Raise(int window) = 0;
    virtual void Destroy(int window) = 0;
    // Shows `picture` in the window; a shaped window takes the shape of every
    // new picture.
    virtual void Present(int window, const Surface& picture) = 0;
    // The part of the screen windows may use.
    virtual Rect Desktop() const = 0;
    // Waits up to `timeoutMs` for events of these windows and takes every
    // one that waits; events of other windows are passed over.
    virtual std::vector<ToolWindowEvent> Wait(int timeoutMs) = 0;
    // Lets the window system catch up without taking any event.
    virtual void Pump() = 0;
};

}  // namespace pimbley::platform
