#pragma once
// Small borderless SDL windows for the launcher and its dialogs: each shows a
// picture the shell draws, and reports presses, moves and the window
// system's close. The figure window may be shaped by a colour key where the
// window system can shape windows.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/tool_windows.h"
#include "platform/video/sdl_display.h"
#include "platform/video/surface.h"

struct SDL_Window;

namespace pimbley::platform {

class SdlToolWindows final : public ToolWindows {
  public:
    SdlToolWindows();
    ~SdlToolWindows() override;
    SdlToolWindows(const SdlToolWindows&) = delete;
    SdlToolWindows& operator=(const SdlToolWindows&) = delete;

    // Starts SDL's video for the windows' life; false when it cannot.
    bool Open();

    int Create(const std::string& title, int x, int y, int w, int h, bool keyShaped,
               bool inTaskBar) override;
    // Whether the window really is shaped.
    bool Shaped(int window) const override;
    void Show(int window) override;
    void Hide(int window) override;
    void Minimize(int window) override;
    void Raise(int window) override;
    void Destroy(int window) override;
    // Shows `picture` in the window (its size; the rest stays as it was).
    void Present(int window, const Surface& picture) override;
    Rect Desktop() const override;
    // Raises a window that is not one of these (the game window) and gives
    // it the keyboard. Without a window manager nobody else would: the focus
    // of a window that closes goes nowhere, and the game would stay inactive.
    static void FocusNative(SDL_Window* window);
    // Where such a window stands on the screen; none without one.
    static std::optional<Rect> FrameOfNative(SDL_Window* window);
    // Waits up to `timeoutMs` for events of these windows and takes every
    // one that waits. Events of other windows are passed over.
    std::vector<ToolWindowEvent> Wait(int timeoutMs) override;
    // Lets the window system catch up (windows drawn, shown) without taking
    // any event from the queue.
    void Pump() override;

  private:
    struct Window;
    sdl::VideoSubsystem video_;
    std::map<int, std::unique_ptr<Window>> windows_;
};

}  // namespace pimbley::platform
