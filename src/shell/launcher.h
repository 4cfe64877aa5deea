#pragma once
// The windows before the game: the figure window RoleModel, the launcher
// PimbleyPrompt, the safe-mode, age-group and options questions, and the
// hand-over to the game window. Pure logic over the window models of
// shell_window.h; showing, drawing and the outside world come in as hooks, so
// the same flow runs in real windows and headless.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "program/maker_info.h"
#include "shell/shell_window.h"

namespace pimbley {

struct LauncherHooks {
    // True when another copy of the game runs on this program folder.
    std::function<bool()> anotherCopyRunning;
    // The system's default open action for a web address.
    std::function<void(const std::string& address)> openAddress;
    // A window was shown, hidden, minimized or changed and must be drawn again.
    std::function<void(ShellWindow& form)> windowChanged;
    // Play: show the game window, whose load runs the start-up sequence.
    std::function<void()> showGameWindow;
};

// The process end the launcher asks for.
inline constexpr int kLauncherExitClean = 0;
inline constexpr int kLauncherExitAnotherCopy = 3;

class Launcher {
  public:
    Launcher(MakerInfo maker, LauncherHooks hooks);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // RoleModel's load, with the launcher's load inside it, then the first
    // window: the safe-mode question after an unclean end, else the launcher.
    void Start();

    // Input on a window: a press on a picture, an option button or a link
    // label; the pointer moving (hover); the window system closing it.
    void MouseDown(ShellWindow& form, int x, int y);
    void MouseMove(ShellWindow& form, int x, int y);
    void CloseWindow(ShellWindow& form);
    // A key pressed in a window: Enter presses the focused button or the
    // default one, Space the focused one, Escape the close button; Tab and
    // Shift+Tab move the focus, the arrows move it within an option group.
    void KeyDown(ShellWindow& form, DialogKey key);
    // A press on picture `index` of `form`.
    void PressPicture(ShellWindow& form, int index);
    // Selects an option button of `form`.
    bool Choose(ShellWindow& form, const std::string& optionName);

    // The dialog or launcher shown last that is still visible; null when
    // none is (the figure window never counts).
    ShellWindow* Front();
    ShellWindow* Find(const std::string& name);
    std::vector<ShellWindow*> Windows();

    // The figure, drawn on its window's key colour (RoleModel's picture).
    const platform::Surface* FigurePicture() const { return figureSurface_.get(); }

    bool Ended() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }
    bool HandedOver() const { return handedOver_; }

  private:
    void RoleModelLoad();
    void RoleModelTurnOff();
    void DrawFigure();
    // False when the process ends (another copy).
    bool LauncherLoad();
    void SetOptionsFromSettings();
    void BtnNormalClick();
    void ProcessGameState();
    void LauncherPress(int index);
    void DialogPress(ShellWindow& form, int index);
    void AnswerSafeMode();
    void AnswerDifficulty();
    void AnswerOptions();
    void Show(ShellWindow& form);
    void Hide(ShellWindow& form);
    void Minimize(ShellWindow& form);
    void Changed(ShellWindow& form);
    void End(int status);
    void OpenAddress(const std::string& address);
    void SetHotLabel(ShellWindow& form, const std::string& labelName);

    MakerInfo maker_;
    LauncherHooks hooks_;
    ShellWindow roleModel_;
    ShellWindow launcher_;
    ShellWindow safeMode_;
    ShellWindow difficulty_;
    ShellWindow options_;
    // Shown windows, the last shown last.
    std::vector<ShellWindow*> order_;
    GameObjectRef figure_;
    std::shared_ptr<platform::Surface> figureSurface_;
    std::int32_t timer1_ = 0;
    bool ended_ = false;
    int exitStatus_ = kLauncherExitClean;
    bool handedOver_ = false;
};

// Deletes, where present, the saved game, the help flags, GameMode.txt,
// DifficultyLevel.txt and DialogMode2.txt; the settings in memory stay.
void ResetAllProgress();

}  // namespace pimbley
