#include "app/launcher_windows.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/program_state.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/ui/text_renderer.h"

namespace pimbley {
namespace {

using platform::ToolWindowEvent;

// Windows in memory: what was made and shown, and a script of events that
// Wait hands out one batch per call (an empty batch while the script waits).
class ScriptedWindows : public platform::ToolWindows {
  public:
    int Create(const std::string& caption, int, int, int w, int h, bool keyShaped) override {
        const int id = next_++;
        windows_[id] = Window{caption, w, h, keyShaped && shapeable, false, nullptr};
        return id;
    }
    bool Shaped(int window) const override { return windows_.at(window).shaped; }
    void Show(int window) override { windows_[window].shown = true; }
    void Hide(int window) override { windows_[window].shown = false; }
    void Minimize(int) override {}
    void Raise(int) override {}
    void Destroy(int window) override {
        windows_.erase(window);
        ++destroyed;
    }
    void Present(int window, const platform::Surface& picture) override {
        windows_[window].picture = picture.ConvertTo(picture.Format());
    }
    std::vector<ToolWindowEvent> Wait(int) override {
        ++waits;
        if (script.empty()) return {};
        std::vector<ToolWindowEvent> batch = std::move(script.front());
        script.pop_front();
        return batch;
    }
    void Pump() override {}

    struct Window {
        std::string caption;
        int w = 0;
        int h = 0;
        bool shaped = false;
        bool shown = false;
        std::shared_ptr<platform::Surface> picture;
    };
    bool shapeable = false;
    std::map<int, Window> windows_;
    std::deque<std::vector<ToolWindowEvent>> script;
    int waits = 0;
    int destroyed = 0;

  private:
    int next_ = 1;
};

class LauncherWindowsTest : public ::testing::Test {
  protected:
    ScopedProgramState program;
    std::unique_ptr<platform::TextRenderer> text = platform::CreateTextRenderer();
    ShellPainter painter{*text};
    ScriptedWindows windows;
};

TEST_F(LauncherWindowsTest, TimersKeepRunningBehindAMessageBoxUntilItsOkIsPressed) {
    auto& clock = dynamic_cast<platform::VirtualTimerService&>(*program->services.timers);
    int ticks = 0;
    clock.SetTimer(50, [&ticks](std::int32_t) { ++ticks; });
    ModalMessageBoxService boxes(windows, painter);
    boxes.runTimers = [&clock] { clock.Advance(50); };

    const ShellWindow form = MakeMessageWindow("File x not found", *text);
    const platform::Rect ok = form.Picture(1)->rect;
    for (int i = 0; i < 5; ++i) windows.script.push_back({});
    // A press on another window is not for the box: it stays up.
    windows.script.push_back({{ToolWindowEvent::Kind::kMouseDown, 99, 5, 5}});
    windows.script.push_back({{ToolWindowEvent::Kind::kMouseMove, 1, ok.x + 10, ok.y + 10}});
    windows.script.push_back({{ToolWindowEvent::Kind::kMouseDown, 1, ok.x + 10, ok.y + 10}});

    boxes.Show("File x not found", "Pimbley");

    EXPECT_EQ(windows.waits, 8);
    EXPECT_EQ(ticks, 7) << "the timers ran on every turn the box waited";
    EXPECT_EQ(windows.destroyed, 1);
    EXPECT_TRUE(windows.windows_.empty());
}

TEST_F(LauncherWindowsTest, MessageBoxIsTitledAndShowsItsText) {
    ModalMessageBoxService boxes(windows, painter);
    std::shared_ptr<platform::Surface> shown;
    std::string caption;
    boxes.runTimers = [&] {
        // Looked at while it is up.
        for (const auto& [id, window] : windows.windows_) {
            shown = window.picture;
            caption = window.caption;
        }
        windows.script.push_back({{ToolWindowEvent::Kind::kClose, 1, 0, 0}});
    };
    boxes.Show("Another version of Pimbley is already running", "Pimbley");
    EXPECT_EQ(caption, "Pimbley");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 411);
    std::uint8_t r, g, b;
    shown->GetRGB(shown->GetPixel(10, 20), r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), kLightOrange);
    shown->GetRGB(shown->GetPixel(0, 20), r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), (Rgb{0xC0, 0xC0, 0xC0})) << "the dialogs' bevel";
}

TEST_F(LauncherWindowsTest, FigureStandsOnTheKeyWhenShapedAndOnGreenOtherwise) {
    for (const bool shapeable : {true, false}) {
        ScriptedWindows local;
        local.shapeable = shapeable;
        LauncherWindowHost host(local, painter);
        ShellWindow figure = MakeRoleModelWindow(20, 20);
        figure.visible = true;
        platform::Surface picture(20, 20, platform::PixelFormat::XRGB8888);
        picture.Fill(picture.KeyColour());
        picture.FillRect(platform::Rect{5, 5, 5, 5}, picture.MapRGB(255, 0, 0));
        host.Sync(figure, &picture);
        const auto& window = local.windows_.begin()->second;
        ASSERT_NE(window.picture, nullptr);
        EXPECT_TRUE(window.shown);
        std::uint8_t r, g, b;
        window.picture->GetRGB(window.picture->GetPixel(0, 0), r, g, b);
        EXPECT_EQ((Rgb{r, g, b}), shapeable ? kKeyGrey : kLightGreen);
        window.picture->GetRGB(window.picture->GetPixel(6, 6), r, g, b);
        EXPECT_EQ((Rgb{r, g, b}), (Rgb{255, 0, 0}));
    }
}

}  // namespace
}  // namespace pimbley
