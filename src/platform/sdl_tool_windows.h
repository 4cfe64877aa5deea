#pragma once
// Small borderless SDL windows for the launcher and its dialogs: each shows a
// picture the shell draws, and reports presses, moves and the window
// system's close. The figure window may be shaped by a colour key where the
// window system can shape windows.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_display.h"
#include "platform/surface.h"

namespace pimbley::platform {

struct ToolWindowEvent {
    enum class Kind { kMouseDown, kMouseMove, kClose, kExposed, kQuit };
    Kind kind = Kind::kQuit;
    int window = 0;  // the handle Create gave; 0 for kQuit
    int x = 0;
    int y = 0;
};

class SdlToolWindows {
  public:
    SdlToolWindows();
    ~SdlToolWindows();
    SdlToolWindows(const SdlToolWindows&) = delete;
    SdlToolWindows& operator=(const SdlToolWindows&) = delete;

    // Starts SDL's video for the windows' life; false when it cannot.
    bool Open();

    // A hidden borderless window, not in the task bar; 0 when it cannot be
    // made. With `keyShaped`, the window is cut to the pixels of its picture
    // that are not RGB(200, 200, 200), where the window system allows.
    int Create(const std::string& caption, int x, int y, int w, int h, bool keyShaped);
    // Whether the window really is shaped.
    bool Shaped(int window) const;
    void Show(int window);
    void Hide(int window);
    void Minimize(int window);
    void Raise(int window);
    void Destroy(int window);
    // Shows `picture` in the window (its size; the rest stays as it was).
    void Present(int window, const Surface& picture);
    // Waits up to `timeoutMs` for events of these windows and takes every
    // one that waits. Events of other windows are passed over.
    std::vector<ToolWindowEvent> Wait(int timeoutMs);
    // Lets the window system catch up (windows drawn, shown) without taking
    // any event from the queue.
    void Pump();
    // Reads back what the window shows, for tests under a real X server.
    std::unique_ptr<Surface> Capture(int window) const;

  private:
    struct Window;
    sdl::VideoSubsystem video_;
    std::map<int, std::unique_ptr<Window>> windows_;
};

}  // namespace pimbley::platform
