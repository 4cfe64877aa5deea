#include "app/launcher_windows.h"

#include <cstdio>

namespace pimbley {

void LauncherWindowHost::Sync(ShellWindow& form, const platform::Surface* figure) {
    Shown& shown = shown_[form.name];
    shown.form = &form;
    if (shown.window == 0) {
        if (!form.visible) return;  // made when it is first shown
        const bool figureWindow = form.name == kRoleModel;
        shown.window = windows_.Create(form.caption, form.left, form.top, form.width, form.height,
                                       figureWindow);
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

void ModalMessageBoxService::Show(const std::string& text, const std::string& title) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    ShellWindow form = MakeMessageWindow(text, painter_.Text());
    form.caption = title;
    form.left = 160;
    form.top = 160;
    const int window = windows_.Create(title, form.left, form.top, form.width, form.height, false);
    if (window == 0) return;  // no window system: the message went to stderr
    windows_.Present(window, *painter_.Paint(form));
    windows_.Show(window);
    windows_.Present(window, *painter_.Paint(form));
    bool answered = false;
    while (!answered) {
        const int budget = waitBudgetMs ? waitBudgetMs() : 50;
        for (const platform::ToolWindowEvent& event : windows_.Wait(budget)) {
            using Kind = platform::ToolWindowEvent::Kind;
            if (event.kind == Kind::kQuit) {
                answered = true;
                continue;
            }
            if (event.window != window) continue;  // modal: the others wait
            if (event.kind == Kind::kClose) answered = true;
            if (event.kind == Kind::kMouseDown && form.PictureAt(event.x, event.y) != nullptr) {
                answered = true;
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
}

void ModalMessageBoxService::Beep() {
    std::fputs("\a", stderr);
    std::fflush(stderr);
}

}  // namespace pimbley
