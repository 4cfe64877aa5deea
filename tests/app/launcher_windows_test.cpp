/*
 * Tests the launcher's message box and window host against ScriptedWindows, an in-memory
 * ToolWindows that records each window made and hands Wait one scripted batch of events per call.
 * ModalMessageBoxService::Show loops on Wait until the box is answered, closed or stopped, and
 * runs its runTimers hook on each turn that leaves the box up. Tests use that hook to advance the
 * virtual clock and also to inspect or close the box while it is up. LauncherWindowHost::Sync
 * turns a ShellWindow into a tool window and presents its picture. One text renderer and one
 * ShellPainter built on it serve every test.
 */
#include "app/launcher_windows.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/virtual_timer_service.h"
#include "platform/ui/text_renderer.h"
#include "program/program_state.h"

namespace pimbley {
namespace {

using platform::ToolWindowEvent;

// Windows in memory: what was made and shown, and a script of events that
// Wait hands out one batch per call (an empty batch while the script waits).
class ScriptedWindows : public platform::ToolWindows {
  public:
    // Ids start at 1 and only grow, so the first window a test makes is always window 1. A window
    // counts as shaped only when the caller asks for a key shape and shapeable is set.
    int Create(const std::string& caption, int x, int y, int w, int h, bool keyShaped,
               bool inTaskBar) override {
        const int id = next_++;
        windows_[id] =
            Window{caption, x, y, w, h, keyShaped && shapeable, inTaskBar, false, nullptr};
        return id;
    }
    platform::Rect Desktop() const override { return desktop; }
    // at() throws std::out_of_range for an id that was never made or has been destroyed.
    bool Shaped(int window) const override { return windows_.at(window).shaped; }
    void Show(int window) override { windows_[window].shown = true; }
    void Hide(int window) override { windows_[window].shown = false; }
    void Minimize(int) override {}
    void Raise(int) override {}
    // destroyed counts calls, so tests can check the box went away exactly once.
    void Destroy(int window) override {
        windows_.erase(window);
        ++destroyed;
    }
    // Stores what ConvertTo returns for the picture's own format, so tests can read the presented
    // pixels back through windows_.
    void Present(int window, const platform::Surface& picture) override {
        windows_[window].picture = picture.ConvertTo(picture.Format());
    }
    // Every call is counted in waits. An empty script yields an empty batch, which the box treats
    // as a turn in which nothing happened.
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
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        bool shaped = false;
        bool inTaskBar = false;
        bool shown = false;
        std::shared_ptr<platform::Surface> picture;
    };
    // Off by default, so Create reports windows as unshaped unless a test turns this on.
    bool shapeable = false;
    // A 1024 by 768 desktop puts the screen centre at (512, 384), the value the centring test
    // expects when there is no owner.
    platform::Rect desktop{0, 0, 1024, 768};
    // Public so tests can look at what was created, shown and presented.
    std::map<int, Window> windows_;
    std::deque<std::vector<ToolWindowEvent>> script;
    int waits = 0;
    int destroyed = 0;

  private:
    int next_ = 1;
};

// text must be declared before painter, because members are built in declaration order and painter
// keeps using *text.
class LauncherWindowsTest : public ::testing::Test {
  protected:
    ScopedProgramState program;
    std::unique_ptr<platform::TextRenderer> text = platform::CreateTextRenderer();
    ShellPainter painter{*text};
    ScriptedWindows windows;
};

TEST_F(LauncherWindowsTest, TimersKeepRunningBehindAMessageBoxUntilItsOkIsPressed) {
    // The cast requires the scoped program state to use the virtual timer service, whose clock
    // moves only through Advance.
    auto& clock = dynamic_cast<platform::VirtualTimerService&>(*program->services.timers);
    int ticks = 0;
    // A 50 ms timer paired with a 50 ms Advance per turn makes ticks equal the number of runTimers
    // calls.
    clock.SetTimer(50, [&ticks](std::int32_t) { ++ticks; });
    ModalMessageBoxService boxes(windows, painter);
    boxes.runTimers = [&clock] { clock.Advance(50); };

    const ShellWindow form = MakeMessageWindow("File x not found", *text);
    // The same message window is built here only to learn where picture 1, the OK button, stands;
    // the scripted clicks land 10 pixels inside it.
    const platform::Rect ok = form.Picture(1)->rect;
    // Five empty batches are turns in which the box just waits.
    for (int i = 0; i < 5; ++i) windows.script.push_back({});
    // A press on another window is not for the box: it stays up.
    windows.script.push_back({{ToolWindowEvent::Kind::kMouseDown, 99, 5, 5}});
    windows.script.push_back({{ToolWindowEvent::Kind::kMouseMove, 1, ok.x + 10, ok.y + 10}});
    windows.script.push_back({{ToolWindowEvent::Kind::kMouseDown, 1, ok.x + 10, ok.y + 10}});

    boxes.Show("File x not found", "Pimbley");

    // Eight waits: five empty, the press on window 99, the move and the press on OK.
    EXPECT_EQ(windows.waits, 8);
    // Seven ticks, one for each turn before the press on OK.
    EXPECT_EQ(ticks, 7) << "the timers ran on every turn the box waited";
    EXPECT_EQ(windows.destroyed, 1);
    // The map is empty, so the box destroyed the only window it made.
    EXPECT_TRUE(windows.windows_.empty());
}

// With no events scripted, the box leaves only because stopRequested turns true. The third
// runTimers call sets stop, and the window is still destroyed.
TEST_F(LauncherWindowsTest, ARequestToEndTakesTheMessageBoxDown) {
    ModalMessageBoxService boxes(windows, painter);
    int turns = 0;
    bool stop = false;
    boxes.runTimers = [&] { stop = ++turns == 3; };
    boxes.stopRequested = [&stop] { return stop; };
    boxes.Show("File x not found", "Pimbley");
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(windows.destroyed, 1);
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
        // Queues a close for window 1 after the box has been inspected, so the next Wait ends it.
        windows.script.push_back({{ToolWindowEvent::Kind::kClose, 1, 0, 0}});
    };
    boxes.Show("Another version of Pimbley is already running", "Pimbley");
    EXPECT_EQ(caption, "Pimbley");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 411);
    std::uint8_t r, g, b;
    // The pixel at (10, 20) lies inside the box's face, while (0, 20) lies on its left edge.
    shown->GetRGB(shown->GetPixel(10, 20), r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), kLightOrange);
    shown->GetRGB(shown->GetPixel(0, 20), r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), (Rgb{0xC0, 0xC0, 0xC0})) << "the dialogs' bevel";
}

// A key-coloured picture with a red 5 by 5 square at (5, 5) is synced once with shaping on and
// once with it off. The key colour comes out as kKeyGrey in a shaped window and as kLightGreen
// otherwise, while the red square comes through unchanged either way.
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
        // local has made only this one window, so begin() is that window.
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

// Each case scripts Tab for window 1, then the key for window 7, then the key for the target
// window. Only the third batch closes the box, so every case takes exactly three waits.
TEST_F(LauncherWindowsTest, MessageBoxAnswersEnterSpaceAndEscape) {
    using Key = ToolWindowEvent::Key;
    // Window 0: a key that no window had the focus for (no window manager)
    // is the box's, as it stands in front.
    for (const auto& [key, window] : {std::pair{Key::kEnter, 1}, std::pair{Key::kSpace, 1},
                                      std::pair{Key::kEscape, 1}, std::pair{Key::kEnter, 0}}) {
        SCOPED_TRACE(static_cast<int>(key));
        ScriptedWindows local;
        ModalMessageBoxService boxes(local, painter);
        int closed = 0;
        boxes.closed = [&closed] { ++closed; };
        // Keys it does not answer, and keys for another window, leave it up.
        local.script.push_back({{ToolWindowEvent::Kind::kKeyDown, 1, 0, 0, Key::kTab, false}});
        local.script.push_back({{ToolWindowEvent::Kind::kKeyDown, 7, 0, 0, key, false}});
        local.script.push_back({{ToolWindowEvent::Kind::kKeyDown, window, 0, 0, key, false}});
        boxes.Show("File x not found", "Pimbley");
        EXPECT_EQ(local.waits, 3);
        EXPECT_EQ(local.destroyed, 1);
        EXPECT_EQ(closed, 1) << "the owner is told, to take the focus back";
    }
}

// An owner at (100, 50) of size 800 by 600 puts the centre at (500, 350), and no owner falls back
// to the desktop centre. The third owner starts at x -700, so the box is pushed right to x 0; a
// centreX of 0 marks that case, which checks x alone. A tolerance of 1 allows for halving odd
// sizes.
TEST_F(LauncherWindowsTest, MessageBoxStandsCentredOverItsOwnerAndOnTheScreen) {
    struct Case {
        std::optional<platform::Rect> owner;
        int centreX;
        int centreY;
    };
    // Over the game window, over the screen when there is none, and pushed
    // onto the screen when the owner stands half off it.
    for (const Case& c :
         {Case{platform::Rect{100, 50, 800, 600}, 500, 350}, Case{std::nullopt, 512, 384},
          Case{platform::Rect{-700, 0, 800, 600}, 0, 0}}) {
        ScriptedWindows local;
        ModalMessageBoxService boxes(local, painter);
        boxes.ownerFrame = [&c] { return c.owner; };
        ScriptedWindows::Window made;
        // Copies the window while the box is up, since Show destroys it before returning.
        boxes.runTimers = [&] {
            made = local.windows_.begin()->second;
            local.script.push_back({{ToolWindowEvent::Kind::kClose, 1, 0, 0}});
        };
        boxes.Show("File x not found", "Pimbley");
        EXPECT_FALSE(made.inTaskBar);
        if (c.centreX != 0) {
            EXPECT_NEAR(made.x + made.w / 2, c.centreX, 1);
            EXPECT_NEAR(made.y + made.h / 2, c.centreY, 1);
        } else {
            EXPECT_EQ(made.x, 0);
        }
    }
}

TEST_F(LauncherWindowsTest, LongMessageWrapsAndGrowsUpToTheScreenWithNoTextCut) {
    ModalMessageBoxService boxes(windows, painter);
    // The desktop is shrunk before Show, so the box's size limit is 640 by 480.
    windows.desktop = platform::Rect{0, 0, 640, 480};
    std::string path = "File C:";
    // 120 folder names give one long run of text with no blanks, so line breaks have to fall
    // inside words.
    for (int i = 0; i < 120; ++i) path += "\\pictures" + std::to_string(i);
    const std::string message = path + "\\door.bmp not found";
    ScriptedWindows::Window made;
    boxes.runTimers = [&] {
        made = windows.windows_.begin()->second;
        windows.script.push_back({{ToolWindowEvent::Kind::kClose, 1, 0, 0}});
    };
    boxes.Show(message, "Pimbley");
    EXPECT_LE(made.w, 640);
    EXPECT_LE(made.h, 480);
    EXPECT_GE(made.x, 0);
    EXPECT_GE(made.y, 0);
    // Every line of the text fits the box's text column, and together they
    // hold the whole text.
    const ShellWindow form = MakeMessageWindow(message, *text, 640, 480);
    // const_cast is needed because FindLabel is called on a const form.
    const Label& label = *const_cast<ShellWindow&>(form).FindLabel("Label1");
    const std::vector<std::string> lines = WrapText(message, label.rect.w, label.font, *text);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(text->Measure(line, label.font).w, label.rect.w) << line;
        joined += line;
    }
    std::string withoutBlanks = message;
    // Blanks are removed from both texts, so the check holds whether or not the wrapper keeps the
    // blanks at its breaks.
    std::erase(withoutBlanks, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, withoutBlanks);
    EXPECT_LE(label.rect.y + label.rect.h, form.Picture(1)->rect.y) << "the text runs under OK";
    // Matching width and height show that the shown box used exactly this layout.
    EXPECT_EQ(form.width, made.w);
    EXPECT_EQ(form.height, made.h);
}

TEST_F(LauncherWindowsTest, OnlyTheLauncherHasATaskBarEntryAndEachWindowARealTitle) {
    LauncherWindowHost host(windows, painter);
    ShellWindow launcher = MakeLauncherWindow(MakerInfo{});
    ShellWindow options = MakeOptionsWindow(MakerInfo{});
    ShellWindow progress = MakeProgressWindow(MakerInfo{});
    for (ShellWindow* form : {&launcher, &options, &progress}) {
        form->visible = true;
        host.Sync(*form);
    }
    const auto& made = windows.windows_;
    ASSERT_EQ(made.size(), 3u);
    // WindowOf maps a form id to the tool window the host made for it.
    EXPECT_EQ(made.at(host.WindowOf(kLauncherWindow)).caption, "Pimbley");
    EXPECT_TRUE(made.at(host.WindowOf(kLauncherWindow)).inTaskBar);
    EXPECT_EQ(made.at(host.WindowOf(kOptionsWindow)).caption, "Pimbley: Options");
    EXPECT_FALSE(made.at(host.WindowOf(kOptionsWindow)).inTaskBar);
    EXPECT_EQ(made.at(host.WindowOf(kProgressWindow)).caption, "Pimbley: Loading");
    EXPECT_FALSE(made.at(host.WindowOf(kProgressWindow)).inTaskBar);
}

}  // namespace
}  // namespace pimbley
