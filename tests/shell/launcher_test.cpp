/*
 * Drives the launcher through its windows the way a user would and checks the resulting settings
 * files, window order, hook calls and keyboard focus. It runs on a throwaway program folder that
 * holds only the demo's rolemodel folder and one doctor bitmap. The LauncherFlow fixture routes
 * the program's trace and the launcher's hooks into its own vectors and counters before any test
 * calls Start. Each test can then read back what was traced, which addresses were opened and how
 * often the game was shown. Start builds a new Launcher each time, so a test may start twice on
 * the same folder.
 */
#include "shell/launcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/virtual_timer_service.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"
#include "shell/shell_fixture_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;

// The launcher on a temporary program folder with the demo's figure, its
// trace and the addresses it opened.
class LauncherFlow : public ::testing::Test {
  protected:
    // Members are built in declaration order, so the program state and the folder exist by this
    // point, and AppPath already names the temporary folder.
    LauncherFlow() {
        const fs::path demo = fs::path(PIMBLEY_DEMO) / "Info";
        // The folders are made first because copying a single file does not create missing parent
        // directories.
        fs::create_directories(folder.path() / "Info" / "Objects" / "doctor");
        fs::copy(demo / "rolemodel", folder.path() / "Info" / "rolemodel");
        fs::copy(demo / "Objects" / "doctor" / "doctor.bmp",
                 folder.path() / "Info" / "Objects" / "doctor" / "doctor.bmp");
        // Each line is kept as "kind text", or as the bare kind when text is empty. This is why
        // tests look for lines such as "beep" and "window RoleModel".
        program->diagnostics.trace = [this](const std::string& kind, const std::string& text) {
            trace.push_back(text.empty() ? kind : kind + " " + text);
        };
        // The hooks capture this. They read anotherCopy and bump the counters as they stand when
        // the launcher calls them, so a test can set anotherCopy or add a windowChanged hook
        // before Start.
        hooks.anotherCopyRunning = [this] { return anotherCopy; };
        hooks.openAddress = [this](const std::string& address) { opened.push_back(address); };
        hooks.showGameWindow = [this] { ++gameShown; };
    }

    // Replaces any earlier launcher with a new one built from the current hooks. A test that
    // starts again gets a fresh launcher on whatever the folder now holds.
    Launcher& Start() {
        launcher = std::make_unique<Launcher>(MakerInfo{}, hooks);
        launcher->Start();
        return *launcher;
    }
    // EXPECT_NE is used because ASSERT_* can only return from a void function.
    ShellWindow& Front() {
        ShellWindow* front = launcher->Front();
        EXPECT_NE(front, nullptr);
        return *front;
    }
    // Picture indexes start at 1, and 0 means the front window has no picture with that face. The
    // assertion therefore stops the test instead of pressing nothing.
    void Press(const std::string& face) {
        ShellWindow& front = Front();
        const int index = front.PictureIndexOf(face);
        ASSERT_NE(index, 0) << front.name << " has no " << face;
        launcher->PressPicture(front, index);
    }
    // In tests the program's timers are a VirtualTimerService. Advance moves its clock on by ms
    // without any real wait, and the cast to a reference throws if the service is of another kind.
    void Wait(int ms) {
        dynamic_cast<platform::VirtualTimerService&>(*program->services.timers).Advance(ms);
    }
    // Keeps only the window and hidewindow lines, in traced order. Tests can then compare the
    // sequence of shows and hides without the beeps, opens and message boxes.
    std::vector<std::string> Windows() const {
        std::vector<std::string> shown;
        for (const std::string& line : trace) {
            if (line.starts_with("window ") || line.starts_with("hidewindow "))
                shown.push_back(line);
        }
        return shown;
    }

    // Declared before folder so that the folder's constructor writes AppPath into this fresh
    // state; being destroyed after folder, it outlives the folder.
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    LauncherHooks hooks;
    std::unique_ptr<Launcher> launcher;
    std::vector<std::string> trace;
    std::vector<std::string> opened;
    bool anotherCopy = false;
    int gameShown = 0;
};

// On an empty folder, starting writes GameMode.txt as Normal and puts the 110 by 200 figure beside
// the launcher. Play then asks the age group first, and OK with optHard hands over once with Hard
// and the default settings written.
TEST_F(LauncherFlow, FirstLaunchAsksTheAgeGroupThenHandsOver) {
    Launcher& l = Start();
    EXPECT_EQ(folder.Read("GameMode.txt"), "Normal\r\n");
    EXPECT_EQ(Front().name, kLauncherWindow);
    ShellWindow* figure = l.Find(kRoleModel);
    EXPECT_EQ(figure->width, 110);
    EXPECT_EQ(figure->height, 200);
    // The launcher's left edge is the figure's right edge, figure.left + 110, and both tops are
    // level.
    EXPECT_EQ(l.Find(kLauncherWindow)->left, figure->left + figure->width);
    EXPECT_EQ(l.Find(kLauncherWindow)->top, figure->top);

    Press("play");
    EXPECT_EQ(Front().name, kDifficultyWindow);
    EXPECT_EQ(gameShown, 0);
    ASSERT_TRUE(l.Choose(Front(), "optHard"));
    Press("ok");

    EXPECT_EQ(gameShown, 1);
    EXPECT_TRUE(l.HandedOver());
    EXPECT_EQ(folder.Read("DialogMode.txt"), "On\r\n");
    EXPECT_EQ(folder.Read("DifficultyLevel.txt"), "Hard\r\n");
    EXPECT_EQ(folder.Read("personalize.txt"), "Off\r\n");
    EXPECT_EQ(folder.Read("GraphicsMode.txt"), "32\r\n");
    EXPECT_TRUE(program->settings.UseDirectX);
    EXPECT_TRUE(program->settings.FullScreen);
    // The figure stays up while the age question replaces the launcher. It is hidden only after
    // the question, just before the game screen shows.
    const std::vector<std::string> expected = {
        "window PimbleyPrompt",         "window RoleModel",
        "hidewindow PimbleyPrompt",     "window frmDifficultyMenu",
        "hidewindow frmDifficultyMenu", "hidewindow RoleModel",
        "window Zandor_Game_Screen"};
    EXPECT_EQ(Windows(), expected);
    // The figure's timer is gone with it.
    EXPECT_EQ(
        dynamic_cast<platform::VirtualTimerService&>(*program->services.timers).ActiveTimers(), 0u);
}

// Closing the age question with nothing chosen still hands over once, and the level written is
// Normal.
TEST_F(LauncherFlow, AgeQuestionAnsweredByClosingWithNothingChosenPlaysNormal) {
    Launcher& l = Start();
    Press("play");
    l.CloseWindow(Front());
    EXPECT_EQ(gameShown, 1);
    EXPECT_EQ(folder.Read("DifficultyLevel.txt"), "Normal\r\n");
}

// With DialogMode.txt already On, the age question counts as answered, so Play shows the game at
// once.
TEST_F(LauncherFlow, SecondPlayGoesStraightToTheGame) {
    folder.Write("DialogMode.txt", "On\r\n");
    Start();
    Press("play");
    EXPECT_EQ(gameShown, 1);
}

// A GameRunning marker that is On makes the safe-mode question the first window. Safe answered by
// OK or by the window's own close picture turns safe mode on and writes Safe. Normal with OK keeps
// Normal, and so does closing the window itself even with Safe chosen.
TEST_F(LauncherFlow, CrashMarkerAsksForSafeMode) {
    struct Case {
        const char* choice;
        const char* closeBy;  // "ok", "close" (its title button) or "window"
        bool safe;
    };
    const Case cases[] = {
        {"optSafe", "ok", true},
        {"optSafe", "close", true},
        {"optNormal", "ok", false},
        {"optSafe", "window", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + " " + c.closeBy);
        // Each round clears the trace so that Windows().front() is this launch's first window. It
        // also rewrites both files, because an earlier round may have left GameMode.txt as Safe.
        trace.clear();
        folder.Write("GameRunning.txt", "On\r\n");
        folder.Write("GameMode.txt", "Normal\r\n");
        Launcher& l = Start();
        EXPECT_EQ(Front().name, kSafeModeWindow);
        ASSERT_TRUE(l.Choose(Front(), c.choice));
        if (std::string(c.closeBy) == "window") {
            l.CloseWindow(Front());
        } else {
            Press(c.closeBy);
        }
        EXPECT_EQ(Front().name, kLauncherWindow);
        EXPECT_EQ(program->settings.SafeMode, c.safe);
        EXPECT_EQ(folder.Read("GameMode.txt"), c.safe ? "Safe\r\n" : "Normal\r\n");
        EXPECT_EQ(Windows().front(), "window frmSafeMode");
    }
}

TEST_F(LauncherFlow, SafeModeIgnoresTheMarkerAndPlaysEasyKeepingTheFile) {
    folder.Write("GameRunning.txt", "on\r\n");
    folder.Write("GameMode.txt", "Safe\r\n");
    folder.Write("DifficultyLevel.txt", "Hard\r\n");
    folder.Write("DialogMode.txt", "On\r\n");
    Start();
    EXPECT_EQ(Front().name, kLauncherWindow);
    Press("play");
    EXPECT_EQ(program->settings.DifficultyLevel, "Easy");
    EXPECT_EQ(folder.Read("DifficultyLevel.txt"), "Hard\r\n");
}

// The files are written in other cases ("Personalize.txt", "on", "hard"), yet options opens with
// optHard, optOn and optNo chosen. Choosing Yes for reset and OK removes the listed progress files
// but keeps DialogMode.txt.
TEST_F(LauncherFlow, OptionsSetTheSettingsAndResetDeletesProgress) {
    folder.Write("Personalize.txt", "on\r\n");
    folder.Write("DifficultyLevel.txt", "hard\r\n");
    folder.Write("DialogMode.txt", "On\r\n");
    folder.Write("userdata.txt", "saved\r\n");
    folder.Write("HelpSys.txt", "flags\r\n");
    folder.Write("DialogMode2.txt", "x\r\n");
    Launcher& l = Start();
    Press("options");
    ShellWindow& options = Front();
    EXPECT_EQ(options.name, kOptionsWindow);
    EXPECT_TRUE(options.Selected("optHard"));
    EXPECT_TRUE(options.Selected("optOn"));
    EXPECT_TRUE(options.Selected("optNo"));
    // Choose's result goes unchecked here; the later Selected checks and the settings confirm the
    // choices.
    l.Choose(options, "optEasy");
    l.Choose(options, "optOff");
    l.Choose(options, "optYes");
    Press("ok");
    EXPECT_EQ(Front().name, kLauncherWindow);
    EXPECT_EQ(program->settings.DifficultyLevel, "Easy");
    EXPECT_FALSE(program->settings.PersonalizeOn);
    for (const char* gone : {"userdata.txt", "HelpSys.txt", "GameMode.txt", "DifficultyLevel.txt",
                             "DialogMode2.txt"}) {
        EXPECT_FALSE(folder.Exists(gone)) << gone;
    }
    EXPECT_TRUE(folder.Exists("DialogMode.txt"));
    // The choice stays for the next showing.
    Press("options");
    EXPECT_TRUE(Front().Selected("optYes"));
    EXPECT_TRUE(Front().Selected("optEasy"));
}

TEST_F(LauncherFlow, CloseButtonEndsWithoutWritingClosingTheWindowWrites) {
    folder.Write("DifficultyLevel.txt", "Medium\r\n");
    Launcher& l = Start();
    Press("close");
    EXPECT_TRUE(l.Ended());
    EXPECT_EQ(l.ExitStatus(), kLauncherExitClean);
    EXPECT_EQ(folder.Read("DifficultyLevel.txt"), "Medium\r\n");
    EXPECT_FALSE(folder.Exists("personalize.txt"));
    EXPECT_EQ(Windows().back(), "hidewindow RoleModel");

    // Start replaces the first launcher, so l is not used after this point.
    Launcher& again = Start();
    again.CloseWindow(Front());
    EXPECT_TRUE(again.Ended());
    EXPECT_EQ(folder.Read("DifficultyLevel.txt"), "Normal\r\n");
    EXPECT_EQ(folder.Read("personalize.txt"), "Off\r\n");
    EXPECT_EQ(folder.Read("GraphicsMode.txt"), "32\r\n");
}

// website and productpage each open one address from a default MakerInfo, in pressing order. beep
// traces once, and minimize marks the launcher minimized.
TEST_F(LauncherFlow, ButtonsBeepOpenTheMakersPagesAndMinimize) {
    Launcher& l = Start();
    Press("website");
    Press("productpage");
    Press("beep");
    Press("minimize");
    const MakerInfo maker;
    EXPECT_EQ(opened, (std::vector<std::string>{maker.webSite, maker.productPage}));
    EXPECT_TRUE(l.Find(kLauncherWindow)->minimized);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "beep"), 1);
    // Opening an address is also traced, so exactly one "open" line names the web site.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "open " + maker.webSite), 1);
    // The link labels open the web site too.
    ShellWindow& front = *l.Find(kLauncherWindow);
    const Label* label3 = front.FindLabel("Label3");
    // A press two pixels inside Label3's top-left corner opens a third address.
    l.MouseDown(front, label3->rect.x + 2, label3->rect.y + 2);
    EXPECT_EQ(opened.size(), 3u);
}

// Pointing at play hides picture 1 and shows picture 2 in its place. Pointing at Label2 makes only
// that label hot, and moving to -1, -1, outside every control, restores both.
TEST_F(LauncherFlow, HoverHighlightsOneButtonAndOneLink) {
    Launcher& l = Start();
    ShellWindow& form = *l.Find(kLauncherWindow);
    const platform::Rect play = form.Picture(1)->rect;
    l.MouseMove(form, play.x + 5, play.y + 5);
    EXPECT_FALSE(form.Picture(1)->visible);
    EXPECT_TRUE(form.Picture(2)->visible);
    Label* label2 = form.FindLabel("Label2");
    l.MouseMove(form, label2->rect.x + 1, label2->rect.y + 1);
    EXPECT_TRUE(label2->hot);
    EXPECT_FALSE(form.FindLabel("Label3")->hot);
    // The bare window clears both.
    l.MouseMove(form, -1, -1);
    EXPECT_FALSE(label2->hot);
    EXPECT_TRUE(form.Picture(1)->visible);
    EXPECT_FALSE(form.Picture(2)->visible);
}

// When another copy is reported, the launcher ends at once with the another-copy status. It writes
// no GameMode.txt, traces only its message box and has no front window.
TEST_F(LauncherFlow, AnotherCopyIsRefusedBeforeAnyFileIsTouched) {
    anotherCopy = true;
    Launcher& l = Start();
    EXPECT_TRUE(l.Ended());
    EXPECT_EQ(l.ExitStatus(), kLauncherExitAnotherCopy);
    EXPECT_FALSE(folder.Exists("GameMode.txt"));
    EXPECT_EQ(
        trace,
        (std::vector<std::string>{"messagebox Another version of Pimbley is already running"}));
    EXPECT_EQ(l.Front(), nullptr);
}

// Samples every fourth pixel in each direction and advances 100 ms at a time until the sample
// differs from the first. It gives up after 30 steps, which is 3 seconds of virtual time.
TEST_F(LauncherFlow, FigureAnimatesOnItsTimer) {
    Launcher& l = Start();
    const platform::Surface* figure = l.FigurePicture();
    ASSERT_NE(figure, nullptr);
    const auto snapshot = [figure] {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < figure->Height(); y += 4) {
            for (int x = 0; x < figure->Width(); x += 4) pixels.push_back(figure->GetPixel(x, y));
        }
        return pixels;
    };
    const std::vector<std::uint32_t> first = snapshot();
    bool changed = false;
    for (int step = 0; step < 30 && !changed; ++step) {
        Wait(100);
        changed = snapshot() != first;
    }
    EXPECT_TRUE(changed);
}

// The hook must be set before Start, which passes hooks to the new launcher. The first time the
// figure window turns visible, the hook counts the figure's pixels that are not the key colour.
// drawnWhenShown stays -1 if the window never shows, and the >= 0 guard counts only that first
// showing.
TEST_F(LauncherFlow, FigureIsDrawnBeforeItsWindowFirstShows) {
    int drawnWhenShown = -1;
    hooks.windowChanged = [this, &drawnWhenShown](ShellWindow& form) {
        if (form.name != kRoleModel || !form.visible || drawnWhenShown >= 0) return;
        const platform::Surface* figure = launcher->FigurePicture();
        drawnWhenShown = 0;
        for (int y = 0; y < figure->Height(); ++y) {
            for (int x = 0; x < figure->Width(); ++x) {
                if (figure->GetPixel(x, y) != figure->KeyColour()) ++drawnWhenShown;
            }
        }
    };
    Start();
    EXPECT_GT(drawnWhenShown, 1000) << "the figure's pixels, as the window first shows them";
}

// Tab from Play moves to productpage, and Back-tab returns to Play. Enter on Play opens the age
// question with the focus on its first option, optEasy, and no focused picture.
TEST_F(LauncherFlow, KeyboardAloneChoosesTheAgeGroupAndPlays) {
    Launcher& l = Start();
    ShellWindow& launcher = *l.Find(kLauncherWindow);
    EXPECT_EQ(launcher.focusPicture, 1) << "Play has the focus at first";
    // Tab goes down the large buttons, Shift+Tab back.
    l.KeyDown(launcher, DialogKey::kTab);
    EXPECT_EQ(launcher.focusPicture, launcher.PictureIndexOf("productpage"));
    l.KeyDown(launcher, DialogKey::kBackTab);
    EXPECT_EQ(launcher.focusPicture, 1);
    l.KeyDown(launcher, DialogKey::kEnter);
    ShellWindow& age = Front();
    ASSERT_EQ(age.name, kDifficultyWindow);
    // The focus starts in the age group (nothing chosen yet: at its first
    // button); the arrows choose within it, wrapping round.
    EXPECT_EQ(age.focusOption, "optEasy");
    EXPECT_EQ(age.focusPicture, 0);
    // Starting from optEasy, Down gives optMedium and Right gives optHard. Down then wraps to
    // optEasy and Up wraps back to optHard, so Right acts like Down.
    l.KeyDown(age, DialogKey::kDown);
    EXPECT_TRUE(age.Selected("optMedium"));
    l.KeyDown(age, DialogKey::kRight);
    EXPECT_TRUE(age.Selected("optHard"));
    l.KeyDown(age, DialogKey::kDown);
    EXPECT_TRUE(age.Selected("optEasy"));
    l.KeyDown(age, DialogKey::kUp);
    EXPECT_TRUE(age.Selected("optHard"));
    EXPECT_EQ(age.focusOption, "optHard");
    // Tab moves the focus to OK and empties focusOption, so later arrows have no group to act on.
    l.KeyDown(age, DialogKey::kTab);
    EXPECT_EQ(age.focusPicture, age.PictureIndexOf("ok"));
    EXPECT_EQ(age.focusOption, "");
    // Arrows off a group change nothing; Space presses the focused OK.
    l.KeyDown(age, DialogKey::kLeft);
    EXPECT_TRUE(age.Selected("optHard"));
    l.KeyDown(age, DialogKey::kSpace);
    EXPECT_EQ(gameShown, 1);
    EXPECT_EQ(folder.Read("DifficultyLevel.txt"), "Hard\r\n");
}

// After each Tab the recorded name is the focused option when there is one, otherwise the face of
// the focused picture. Seven Tabs make the full cycle: two groups, OK, three title buttons, and
// the first group again.
TEST_F(LauncherFlow, TabVisitsEveryGroupAndButtonOnceAndComesBack) {
    Launcher& l = Start();
    Press("options");
    ShellWindow& options = Front();
    std::vector<std::string> visited;
    for (int i = 0; i < 7; ++i) {
        l.KeyDown(options, DialogKey::kTab);
        visited.push_back(options.focusOption.empty() ? options.Picture(options.focusPicture)->face
                                                      : options.focusOption);
    }
    // From the first group: the other groups at their chosen buttons, OK,
    // the title-bar buttons, and round to the first group.
    EXPECT_EQ(options.focusOption, "optMedium");
    EXPECT_EQ(visited, (std::vector<std::string>{"optOff", "optNo", "ok", "minimize", "beep",
                                                 "close", "optMedium"}));
}

// Escape hides options and keeps the Hard choice, as their close button does. Setting focusPicture
// directly puts the focus on beep, so Enter beeps without playing. With focusPicture at 0, Enter
// presses Play, and since DialogMode is On that shows the game.
TEST_F(LauncherFlow, EnterPressesTheFocusedOrDefaultButtonEscapeTheCloseButton) {
    folder.Write("DialogMode.txt", "On\r\n");
    Launcher& l = Start();
    Press("options");
    ShellWindow& options = Front();
    l.Choose(options, "optHard");
    // Escape in the options answers them as their close button does.
    l.KeyDown(options, DialogKey::kEscape);
    EXPECT_FALSE(options.visible);
    EXPECT_EQ(program->settings.DifficultyLevel, "Hard");
    ShellWindow& launcher = Front();
    ASSERT_EQ(launcher.name, kLauncherWindow);
    // Enter on the focused beep button beeps; with the focus nowhere it plays.
    launcher.focusPicture = launcher.PictureIndexOf("beep");
    l.KeyDown(launcher, DialogKey::kEnter);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "beep"), 1);
    EXPECT_EQ(gameShown, 0);
    launcher.focusPicture = 0;
    l.KeyDown(launcher, DialogKey::kEnter);
    EXPECT_EQ(gameShown, 1);
}

// Escape in the launcher ends it without writing settings, just as the close picture does.
TEST_F(LauncherFlow, EscapeInTheLauncherIsItsCloseButton) {
    Launcher& l = Start();
    l.KeyDown(Front(), DialogKey::kEscape);
    EXPECT_TRUE(l.Ended());
    EXPECT_FALSE(folder.Exists("personalize.txt")) << "the close button writes no settings";
}

// Jumping from play straight onto Label3, without crossing bare window, still restores play's
// normal face and makes the label hot.
TEST_F(LauncherFlow, HoverHighlightGoesWhenThePointerJumpsOntoALinkLabel) {
    Launcher& l = Start();
    ShellWindow& form = *l.Find(kLauncherWindow);
    const platform::Rect play = form.Picture(1)->rect;
    l.MouseMove(form, play.x + 5, play.y + 5);
    ASSERT_TRUE(form.Picture(2)->visible);
    const Label* label3 = form.FindLabel("Label3");
    l.MouseMove(form, label3->rect.x + label3->rect.w / 2, label3->rect.y + 2);
    EXPECT_TRUE(form.FindLabel("Label3")->hot);
    EXPECT_TRUE(form.Picture(1)->visible);
    EXPECT_FALSE(form.Picture(2)->visible);
}

// Find already returns both questions after Start alone. Each centre must lie within one pixel of
// the launcher's, allowing for integer halving.
TEST_F(LauncherFlow, QuestionsOpenCentredOnTheLauncher) {
    Launcher& l = Start();
    const ShellWindow& launcher = *l.Find(kLauncherWindow);
    for (const char* name : {kDifficultyWindow, kOptionsWindow}) {
        const ShellWindow& form = *l.Find(name);
        EXPECT_NEAR(form.left + form.width / 2, launcher.left + launcher.width / 2, 1) << name;
        EXPECT_NEAR(form.top + form.height / 2, launcher.top + launcher.height / 2, 1) << name;
    }
}

}  // namespace
}  // namespace pimbley
