#pragma once
// The launcher and its dialogs in real windows: each window model of the
// shell gets a borderless SDL window that shows what the painter draws, and
// the game's message boxes become dialogs of the same kind, during which
// the timers (and with them the game's drawing) keep running.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/message_box_service.h"
#include "platform/ui/tool_windows.h"
#include "shell/shell_painter.h"
#include "shell/shell_window.h"

namespace pimbley {

class LauncherWindowHost {
  public:
    LauncherWindowHost(platform::ToolWindows& windows, ShellPainter& painter)
        : windows_(windows), painter_(painter) {}

    // Brings the window of `form` in line with the model: made on first use,
    // shown, hidden or minimized, drawn again. `figure` is RoleModel's picture.
    void Sync(ShellWindow& form, const platform::Surface* figure = nullptr);
    // The model shown in the window with this handle, or null.
    ShellWindow* FormOf(int window);
    // The window handle of a model, or 0.
    int WindowOf(const std::string& name) const;
    platform::ToolWindows& Windows() { return windows_; }

  private:
    struct Shown {
        int window = 0;
        ShellWindow* form = nullptr;
        bool visible = false;
        bool minimized = false;
    };
    platform::ToolWindows& windows_;
    ShellPainter& painter_;
    std::map<std::string, Shown> shown_;
};

// The dialog key of a key event; none for keys dialogs do not answer.
std::optional<DialogKey> DialogKeyOf(const platform::ToolWindowEvent& event);

// Places `form` centred over `over`, moved wholly onto `desktop`.
void PlaceCentred(ShellWindow& form, const platform::Rect& over, const platform::Rect& desktop);

// Message boxes as the game's own modal dialogs: a "Pimbley" dialog with the
// text and an OK button, in the launcher's chrome. While it is up, `runTimers`
// is called as the loop goes round, so timers and drawing go on behind it;
// other windows take no input. Each message is also printed to stderr.
class ModalMessageBoxService : public platform::MessageBoxService {
  public:
    ModalMessageBoxService(platform::ToolWindows& windows, ShellPainter& painter)
        : windows_(windows), painter_(painter) {}
    void Show(const std::string& text, const std::string& title) override;
    void Beep() override;

    std::function<void()> runTimers;
    // How long the loop waits at most before going round again.
    std::function<int()> waitBudgetMs;
    // Where the window the box belongs to stands (none: the screen).
    std::function<std::optional<platform::Rect>()> ownerFrame;
    // The beep's sound; none: the terminal bell.
    std::function<void()> beep;
    // Told when a box has gone, to give the focus back to its owner.
    std::function<void()> closed;
    // Asked as the loop goes round: true takes the box down unanswered.
    std::function<bool()> stopRequested;

  private:
    platform::ToolWindows& windows_;
    ShellPainter& painter_;
};

}  // namespace pimbley
