#include "app/launcher_windows.h"

#include <algorithm>
#include <cstdio>

namespace pimbley {

void LauncherWindowHost::Sync(ShellWindow& form, const platform::Surface* figure) {
    Shown& shown = shown_[form.name];
    shown.form = &form;
    if (shown.window == 0) {
        if (!form.visible) return;  // made when it is first shown
        const bool figureWindow = form.name == kRoleModel;
        // The launcher keeps a task-bar entry, so that a minimised launcher
        // can be brought back; the figure and the dialogs go with it.
        const bool inTaskBar = form.name == kLauncherWindow;
        shown.window = windows_.Create(form.title.empty() ? form.caption : form.title, form.left,
                                       form.top, form.width, form.height, figureWindow, inTaskBar);
        if (shown.window == 0) return;
    }
    if (!form.visible) {
        if (shown.visible) windows_.Hide(shown.window);
        shown.visible = false;
        return;
    }
    std::unique_ptr<platform::Surface> picture;
    if (form.name == kRoleModel && !windows_.Shaped(shown.window)) {
        // Where windows cannot be shaped, the figure stands on the
        // launcher's colour instead of the key colour.
        ShellWindow flat = form;
        flat.back = kLightGreen;
        picture = painter_.Paint(flat, figure);
    } else {
        picture = painter_.Paint(form, figure);
    }
    windows_.Present(shown.window, *picture);
    if (!shown.visible) {
        windows_.Show(shown.window);
        windows_.Present(shown.window, *picture);
        shown.visible = true;
        shown.minimized = false;
    }
    if (form.minimized && !shown.minimized) windows_.Minimize(shown.window);
    shown.minimized = form.minimized;
}

ShellWindow* LauncherWindowHost::FormOf(int window) {
    for (auto& [name, shown] : shown_) {
        if (shown.window == window) return shown.form;
    }
    return nullptr;
}

int LauncherWindowHost::WindowOf(const std::string& name) const {
    const auto found = shown_.find(name);
    return found == shown_.end() ? 0 : found->second.window;
}

std::optional<DialogKey> DialogKeyOf(const platform::ToolWindowEvent& event) {
    using Key = platform::ToolWindowEvent::Key;
    switch (event.key) {
        case Key::kEnter:
            return DialogKey::kEnter;
        case Key::kEscape:
            return DialogKey::kEscape;
        case Key::kTab:
            return event.shift ? DialogKey::kBackTab : DialogKey::kTab;
        case Key::kSpace:
            return DialogKey::kSpace;
        case Key::kLeft:
            return DialogKey::kLeft;
        case Key::kRight:
            return DialogKey::kRight;
        case Key::kUp:
            return DialogKey::kUp;
        case Key::kDown:
            return DialogKey::kDown;
        case Key::kNone:
            break;
    }
    return std::nullopt;
}

void PlaceCentred(ShellWindow& form, const platform::Rect& over, const platform::Rect& desktop) {
    form.left = over.x + (over.w - form.width) / 2;
    form.top = over.y + (over.h - form.height) / 2;
    // Wholly on the screen, its top-left corner first.
    form.left = std::max(desktop.x, std::min(form.left, desktop.x + desktop.w - form.width));
    form.top = std::max(desktop.y, std::min(form.top, desktop.y + desktop.h - form.height));
}

void ModalMessageBoxService::Show(const std::string& text, const std::string& title) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    const platform::Rect desktop = windows_.Desktop();
    ShellWindow form = MakeMessageWindow(text, painter_.Text(), desktop.w, desktop.h);
    form.caption = title;
    form.title = title;
    // Centred over the window it belongs to (the game window, or the
    // launcher's), else over the screen.
    std::optional<platform::Rect> over = ownerFrame ? ownerFrame() : std::nullopt;
    PlaceCentred(form, over.value_or(desktop), desktop);
    const int window =
        windows_.Create(title, form.left, form.top, form.width, form.height, false, false);
    if (window == 0) return;  // no window system: the message went to stderr
    windows_.Present(window, *painter_.Paint(form));
    windows_.Show(window);
    windows_.Present(window, *painter_.Paint(form));
    bool answered = false;
    while (!answered) {
        // A request to end (a termination signal) takes the box down, so
        // that the loop behind it can end the game in order.
        if (stopRequested && stopRequested()) break;
        const int budget = waitBudgetMs ? waitBudgetMs() : 50;
        for (const platform::ToolWindowEvent& event : windows_.Wait(budget)) {
            using Kind = platform::ToolWindowEvent::Kind;
            if (event.kind == Kind::kQuit) {
                answered = true;
                continue;
            }
            // Modal: the other windows wait. A key no window had the focus
            // for is the box's: it stands in front.
            const bool keyForFront = event.kind == Kind::kKeyDown && event.window == 0;
            if (event.window != window && !keyForFront) continue;
            if (event.kind == Kind::kClose) answered = true;
            if (event.kind == Kind::kMouseDown && form.PictureAt(event.x, event.y) != nullptr) {
                answered = true;
            }
            if (event.kind == Kind::kKeyDown) {
                // Enter, Space (OK has the focus) and Escape all answer it.
                const std::optional<DialogKey> key = DialogKeyOf(event);
                if (key == DialogKey::kEnter || key == DialogKey::kSpace ||
                    key == DialogKey::kEscape) {
                    answered = true;
                }
            }
            if (event.kind == Kind::kMouseMove) {
                const PictureButton* picture = form.PictureAt(event.x, event.y);
                ShowHover(form, picture != nullptr ? picture->index : -1);
            }
            windows_.Present(window, *painter_.Paint(form));
        }
        if (!answered && runTimers) runTimers();
    }
    windows_.Destroy(window);
    if (closed) closed();
}

void ModalMessageBoxService::Beep() {
    if (beep) {
        beep();
    } else {
        std::fputs("\a", stderr);
        std::fflush(stderr);
    }
}

}  // namespace pimbley
