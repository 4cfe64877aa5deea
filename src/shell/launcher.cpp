/*
 * Drives the windows shown before the game, from the first window to the hand-over. RoleModelLoad
 * builds the figure and its window, places the other windows, runs LauncherLoad and shows the
 * first window. Mouse, key and close events then pass through guards that drop input once ended_
 * or handedOver_ is set. From there they reach PressPicture, which dispatches by window and
 * picture index to the answer methods. Show and Hide keep order_ and each window's flags, and
 * every change reaches the host only through the windowChanged hook. End only records a status,
 * which the caller reads through Ended and ExitStatus.
 */
#include "shell/launcher.h"

#include <algorithm>
#include <utility>

#include "base/text_compare.h"
#include "content/text_file.h"
#include "engine/object_factory.h"
#include "engine/registries.h"
#include "platform/system/timer_service.h"
#include "program/message_box.h"
#include "program/program_state.h"
#include "shell/settings_files.h"

namespace pimbley {

namespace {

// The figure is redrawn at this interval by the timer set at the end of RoleModelLoad.
constexpr std::int32_t kFigureIntervalMs = 100;
constexpr const char* kFigureFile = "\\Info\\rolemodel\\patientobj.txt";
// Where the figure window stands; the system would choose its default place.
constexpr int kFigureLeft = 40;
constexpr int kFigureTop = 40;

// Hands a diagnostic line to the trace hook when one is installed; otherwise it does nothing.
void Trace(const char* kind, const std::string& text) {
    if (Program().diagnostics.trace) Program().diagnostics.trace(kind, text);
}

// When the file cannot be opened this returns without any report, so callers go on as if the line
// were written.
void WriteSettingsLine(const std::string& name, const std::string& line) {
    auto stream = OpenTextFile(ProgramFile(name), TextStream::kWrite, true);
    if (!stream) return;
    stream->WriteLine(line);
    stream->Close();
}

// Picture buttons act in pairs of indices: IsPair(13, 13) and IsPair(14, 13) hold, IsPair(12, 13)
// does not.
bool IsPair(int index, int first) {
    return index == first || index == first + 1;
}

}  // namespace

// Members are built in declaration order, so maker_ is already moved in when MakeLauncherWindow
// and MakeOptionsWindow read it; roleModel_ stays default-built until RoleModelLoad replaces it.
Launcher::Launcher(MakerInfo maker, LauncherHooks hooks)
    : maker_(std::move(maker)),
      hooks_(std::move(hooks)),
      launcher_(MakeLauncherWindow(maker_)),
      safeMode_(MakeSafeModeWindow()),
      difficulty_(MakeDifficultyWindow()),
      options_(MakeOptionsWindow(maker_)) {}

// Stops the figure timer, whose callback captures this, and releases the figure; it does nothing
// when both were already turned off.
Launcher::~Launcher() {
    RoleModelTurnOff();
}

std::vector<ShellWindow*> Launcher::Windows() {
    return {&roleModel_, &launcher_, &safeMode_, &difficulty_, &options_};
}

ShellWindow* Launcher::Find(const std::string& name) {
    for (ShellWindow* form : Windows()) {
        if (form->name == name) return form;
    }
    return nullptr;
}

// Walks order_ from its end, so the most recently shown window wins; hidden windows stay in order_
// and are skipped here.
ShellWindow* Launcher::Front() {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        if ((*it)->visible && *it != &roleModel_) return *it;
    }
    return nullptr;
}

void Launcher::Start() {
    RoleModelLoad();
}

void Launcher::RoleModelLoad() {
    ProgramState& p = Program();
    // 1. The figure's animation timers have their own registry from here on.
    p.registries().animationTimers.Clear();

    // 2. The figure, in a window of its size.
    auto deviceContext = std::make_shared<platform::Surface>(1, 1, platform::PixelFormat::XRGB8888);
    figure_ = CreateGameObject(p.settings.AppPath + kFigureFile, deviceContext, nullptr);
    // Without a figure the window and its surface are 1 by 1; a figure that reports a width or
    // height of 0 is also raised to 1.
    int width = 1;
    int height = 1;
    if (figure_) {
        width = std::max<int>(figure_->width(), 1);
        height = std::max<int>(figure_->height(), 1);
    }
    roleModel_ = MakeRoleModelWindow(width, height);
    roleModel_.left = kFigureLeft;
    roleModel_.top = kFigureTop;
    figureSurface_ =
        std::make_shared<platform::Surface>(width, height, platform::PixelFormat::XRGB8888);
    figureSurface_->Fill(figureSurface_->KeyColour());
    if (figure_) figure_->TurnOn();

    // 3.
    p.settings.AppActive = true;

    // 4. The launcher at the figure's right; placing it loads it. The
    // questions it opens stand centred on it.
    for (ShellWindow* form : {&launcher_, &safeMode_}) {
        // With a figure 200 wide, the launcher and the safe-mode question stand at left 240, top
        // 40.
        form->left = roleModel_.left + roleModel_.width;
        form->top = roleModel_.top;
    }
    // This loop must come after the launcher is placed. With a launcher 400 wide at left 240, a
    // question 300 wide gets left 240 + 50 = 290; an odd difference is truncated toward zero.
    for (ShellWindow* form : {&difficulty_, &options_}) {
        form->left = launcher_.left + (launcher_.width - form->width) / 2;
        form->top = launcher_.top + (launcher_.height - form->height) / 2;
    }
    // When another copy runs, LauncherLoad has already ended the launcher, so no window is shown
    // and no timer is set.
    if (!LauncherLoad()) return;

    // 5, 6. The safe-mode question after a game that did not end, unless the
    // game already runs in safe mode; otherwise the launcher.
    if (!p.settings.SafeMode && LastGameEndedUncleanly()) {
        Show(safeMode_);
    } else {
        Show(launcher_);
    }
    // The figure is drawn before its window first shows: the window takes
    // its shape from the picture, and an empty one would show nothing.
    DrawFigure();
    Show(roleModel_);
    // The id is kept so RoleModelTurnOff can kill the timer; a timer1_ of 0 means none is set.
    timer1_ =
        p.services.timers->SetTimer(kFigureIntervalMs, [this](std::int32_t) { DrawFigure(); });
}

// The surface is cleared to the key colour before each frame, so nothing of the previous frame
// remains. Without a figure the surface keeps its key colour and no redraw is asked for.
void Launcher::DrawFigure() {
    if (!figure_) return;
    figureSurface_->Fill(figureSurface_->KeyColour());
    figure_->Refresh(figureSurface_.get(), 0, 0);
    Changed(roleModel_);
}

void Launcher::RoleModelTurnOff() {
    if (timer1_ != 0) {
        Program().services.timers->KillTimer(timer1_);
        timer1_ = 0;
    }
    if (figure_) {
        // figure_ is emptied before TurnOff and Release, so a second call, such as the
        // destructor's after the close button, finds nothing to release.
        const GameObjectRef figure = std::move(figure_);
        figure_.reset();
        figure->TurnOff();
        figure->Release(true);
    }
}

bool Launcher::LauncherLoad() {
    // Whatever earlier code set, SafeMode starts false on every load.
    Program().settings.SafeMode = false;
    // Single instance: the lock on the program folder says whether another
    // copy runs; the process then ends without touching any file.
    if (hooks_.anotherCopyRunning && hooks_.anotherCopyRunning()) {
        ShowMessageBox(std::string("Another version of ") + "Pimbley" + " is already running");
        RoleModelTurnOff();
        End(kLauncherExitAnotherCopy);
        return false;
    }
    // The warning for operating systems older than the game supports has no
    // counterpart here: every platform the game builds for is new enough.
    LoadSettingsFiles();
    SetOptionsFromSettings();
    return true;
}

// Any level other than Easy or Hard, ignoring case, selects optMedium; the "Normal" that the
// answers write lands here as well.
void Launcher::SetOptionsFromSettings() {
    const ProgramState& p = Program();
    if (EqualsIgnoreCase(p.settings.DifficultyLevel, "Easy")) {
        options_.Select("optEasy");
    } else if (EqualsIgnoreCase(p.settings.DifficultyLevel, "Hard")) {
        options_.Select("optHard");
    } else {
        options_.Select("optMedium");
    }
    options_.Select(p.settings.PersonalizeOn ? "optOn" : "optOff");
}

// Without DialogMode.txt the difficulty question comes first. AnswerDifficulty writes that file
// and calls back here, so the second pass goes on to the game.
void Launcher::BtnNormalClick() {
    if (!FileExists(ProgramFile("DialogMode.txt"))) {
        Hide(launcher_);
        Show(difficulty_);
        return;
    }
    ProcessGameState();
}

// The figure is hidden and its timer stopped before the game takes over; handedOver_ then blocks
// all further launcher input. The call inside must name the free function
// pimbley::ProcessGameState, since the bare name would call this member again.
void Launcher::ProcessGameState() {
    Hide(roleModel_);
    RoleModelTurnOff();
    // SaveOptions, "Easy" in safe mode (after writing), the display flags.
    pimbley::ProcessGameState();
    Hide(launcher_);
    handedOver_ = true;
    Trace("window", kGameWindow);
    if (hooks_.showGameWindow) hooks_.showGameWindow();
}

void Launcher::PressPicture(ShellWindow& form, int index) {
    if (ended_ || handedOver_ || !form.visible || !form.enabled) return;
    // A press on the figure window matches neither branch and does nothing.
    if (&form == &launcher_) {
        LauncherPress(index);
    } else if (&form == &safeMode_ || &form == &difficulty_ || &form == &options_) {
        DialogPress(form, index);
    }
}

void Launcher::LauncherPress(int index) {
    // Launcher picture pairs: 13/14 product page, 11/12 close, 9/10 beep, 7/8 minimize, 5/6
    // options, 3/4 web site, 1/2 play. Any other index does nothing.
    if (IsPair(index, 13)) {
        OpenAddress(maker_.productPage);
    } else if (IsPair(index, 11)) {
        // The close button ends without writing the settings.
        RoleModelTurnOff();
        Hide(roleModel_);
        End(kLauncherExitClean);
    } else if (IsPair(index, 9)) {
        Beep();
    } else if (IsPair(index, 7)) {
        Minimize(launcher_);
    } else if (IsPair(index, 5)) {
        // The options window opens on the current settings, not on the selection it showed last.
        SetOptionsFromSettings();
        Hide(launcher_);
        Show(options_);
    } else if (IsPair(index, 3)) {
        OpenAddress(maker_.webSite);
    } else if (IsPair(index, 1)) {
        BtnNormalClick();
    }
}

void Launcher::DialogPress(ShellWindow& form, int index) {
    // On the questions, 5/6 beep and 3/4 minimize, while 1/2 and 7/8 answer the window they were
    // pressed on; other indices do nothing.
    if (IsPair(index, 5)) {
        Beep();
        return;
    }
    if (IsPair(index, 3)) {
        Minimize(form);
        return;
    }
    if (!IsPair(index, 1) && !IsPair(index, 7)) return;
    if (&form == &safeMode_) AnswerSafeMode();
    if (&form == &difficulty_) AnswerDifficulty();
    if (&form == &options_) AnswerOptions();
}

void Launcher::AnswerSafeMode() {
    // Only the safe answer writes GameMode.txt; any other answer leaves SafeMode as it was.
    if (safeMode_.Selected("optSafe")) {
        Program().settings.SafeMode = true;
        WriteSettingsLine("GameMode.txt", "Safe");
    }
    Hide(safeMode_);
    Show(launcher_);
}

void Launcher::AnswerDifficulty() {
    ProgramState& p = Program();
    p.settings.DifficultyLevel = difficulty_.Selected("optEasy")   ? "Easy"
                                 : difficulty_.Selected("optHard") ? "Hard"
                                                                   : "Normal";
    // The file is written before BtnNormalClick, so that call finds it and starts the game instead
    // of asking again.
    WriteSettingsLine("DialogMode.txt", "On");
    Hide(difficulty_);
    BtnNormalClick();
}

void Launcher::AnswerOptions() {
    ProgramState& p = Program();
    // These answers change only the settings in memory; SaveOptions writes them when the launcher
    // is closed or the game starts.
    p.settings.PersonalizeOn = options_.Selected("optOn");
    p.settings.DifficultyLevel = options_.Selected("optEasy")   ? "Easy"
                                 : options_.Selected("optHard") ? "Hard"
                                                                : "Normal";
    // ResetAllProgress deletes files only, so the level and personalize choice just set stay in
    // memory.
    if (options_.Selected("optYes")) ResetAllProgress();
    Hide(options_);
    Show(launcher_);
}

bool Launcher::Choose(ShellWindow& form, const std::string& optionName) {
    // Returns false, with no redraw, when the window takes no input or Select reports failure.
    if (ended_ || handedOver_ || !form.visible || !form.enabled) return false;
    if (!form.Select(optionName)) return false;
    Changed(form);
    return true;
}

void Launcher::CloseWindow(ShellWindow& form) {
    // Unlike the other input handlers, closing needs only a visible window, not an enabled one.
    if (ended_ || handedOver_ || !form.visible) return;
    if (&form == &launcher_) {
        // Unload: the figure off, the settings written, the end.
        RoleModelTurnOff();
        SaveOptions();
        End(kLauncherExitClean);
    } else if (&form == &safeMode_) {
        // Closing the question answers nothing, but the launcher must come
        // back: without it nothing would be left to go on with.
        Hide(safeMode_);
        Show(launcher_);
    } else if (&form == &difficulty_) {
        // Closing a question answers it with its current selection, as its answer buttons do.
        AnswerDifficulty();
    } else if (&form == &options_) {
        AnswerOptions();
    }
}

void Launcher::MouseDown(ShellWindow& form, int x, int y) {
    if (ended_ || handedOver_ || !form.visible || !form.enabled) return;
    // Pictures take precedence over option buttons, and option buttons over link labels.
    if (const PictureButton* picture = form.PictureAt(x, y)) {
        PressPicture(form, picture->index);
        return;
    }
    if (const OptionButton* option = form.OptionAt(x, y)) {
        form.focusOption = option->name;
        // Clicking an option moves the keyboard focus off any picture and onto that option.
        form.focusPicture = 0;
        Choose(form, option->name);
        return;
    }
    for (const Label& label : form.labels) {
        const platform::Rect& r = label.rect;
        // Label rectangles include their left and top edges but not their right and bottom ones.
        // Only the first link label hit is handled.
        if (!label.link || x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) continue;
        // The maker's line opens the web site; the support address does nothing.
        const bool opensSite =
            (&form == &launcher_ && (label.name == "Label2" || label.name == "Label3")) ||
            (&form == &options_ && label.name == "Label2");
        if (opensSite) OpenAddress(maker_.webSite);
        return;
    }
}

void Launcher::MouseMove(ShellWindow& form, int x, int y) {
    if (ended_ || handedOver_ || !form.visible) return;
    if (const PictureButton* picture = form.PictureAt(x, y)) {
        ShowHover(form, picture->index);
    } else {
        // Unlike in MouseDown, this loop does not stop at a hit, so of overlapping link labels the
        // last one becomes hot; no hit leaves the name empty, which clears every link label.
        std::string hot;
        for (const Label& label : form.labels) {
            const platform::Rect& r = label.rect;
            if (label.link && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h)
                hot = label.name;
        }
        // Off every picture, none stays highlighted, over a link label too.
        ShowHover(form, -1);
        SetHotLabel(form, hot);
    }
    Changed(form);
}

void Launcher::KeyDown(ShellWindow& form, DialogKey key) {
    if (ended_ || handedOver_ || !form.visible || !form.enabled) return;
    switch (key) {
        case DialogKey::kEnter:
            // With no focused picture, Enter presses index 1, the first index of the play or
            // answer pair.
            PressPicture(form, form.focusPicture != 0 ? form.focusPicture : 1);
            return;
        case DialogKey::kSpace:
            if (form.focusPicture != 0) PressPicture(form, form.focusPicture);
            return;
        case DialogKey::kEscape: {
            // An index of 0 means the window has no picture named close, and Escape then does
            // nothing.
            const int close = form.PictureIndexOf("close");
            if (close != 0) PressPicture(form, close);
            return;
        }
        case DialogKey::kTab:
        case DialogKey::kBackTab:
            MoveFocus(form, key == DialogKey::kBackTab);
            break;
        case DialogKey::kLeft:
        case DialogKey::kUp:
        case DialogKey::kRight:
        case DialogKey::kDown:
            // The arrows ask for a redraw only when the focus actually moved within its group.
            if (!MoveFocusInGroup(form, key == DialogKey::kLeft || key == DialogKey::kUp)) return;
            break;
    }
    Changed(form);
}

void Launcher::SetHotLabel(ShellWindow& form, const std::string& labelName) {
    for (Label& label : form.labels) {
        // A link label is hot only on an exact name match; labels that are not links keep their
        // state.
        if (label.link) label.hot = label.name == labelName;
    }
}

// Each Show moves the window to the end of order_, where it is listed once. Focus is reset and a
// trace written only when the window was hidden, so showing a visible window keeps its focus.
void Launcher::Show(ShellWindow& form) {
    form.enabled = true;
    form.minimized = false;
    std::erase(order_, &form);
    order_.push_back(&form);
    if (!form.visible) {
        form.visible = true;
        // A window comes up with the focus on its first stop: the first
        // option group, else the default button.
        form.focusPicture = 0;
        form.focusOption.clear();
        MoveFocus(form, false);
        Trace("window", form.name);
    }
    Changed(form);
}

void Launcher::Hide(ShellWindow& form) {
    // A hidden window is also disabled, which blocks presses on it, and it stays in order_ for
    // Front to skip.
    form.enabled = false;
    if (form.visible) {
        form.visible = false;
        Trace("hidewindow", form.name);
    }
    Changed(form);
}

void Launcher::Minimize(ShellWindow& form) {
    // Only the flag changes; visible and enabled stay as they were, so input still reaches the
    // window.
    form.minimized = true;
    Changed(form);
}

void Launcher::Changed(ShellWindow& form) {
    if (hooks_.windowChanged) hooks_.windowChanged(form);
}

void Launcher::End(int status) {
    // Nothing ends here; ended_ makes every input handler return at once from now on.
    ended_ = true;
    exitStatus_ = status;
}

void Launcher::OpenAddress(const std::string& address) {
    // The address is traced even when no openAddress hook is installed.
    Trace("open", address);
    if (hooks_.openAddress) hooks_.openAddress(address);
}

void ResetAllProgress() {
    // Any of these files that is absent is passed over.
    for (const char* name : {"userdata.txt", "Helpsys.txt", "GameMode.txt", "DifficultyLevel.txt",
                             "DialogMode2.txt"}) {
        DeleteFileIfPresent(ProgramFile(name));
    }
}

}  // namespace pimbley
