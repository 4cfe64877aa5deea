/*
 * Runs the game without a window from a command script. ParseHeadlessScript turns the script text
 * into commands plus per-line errors. RunHeadless checks the arguments, reads and parses the whole
 * script, and stops on any error before the game starts; only then does it build the runtime, the
 * trace hook and the instance lock. Commands go either straight to a GameSession through
 * HeadlessGame::Run or, with --launcher, to the launcher's windows in RunLauncherScript until Play
 * hands over to the game. HeadlessGame holds what one run shares: the session, the exit status
 * that failed screenshots raise, and the trace stream, which is flushed before each command.
 */
#include "app/headless_runner.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/game_session.h"
#include "app/runtime.h"
#include "base/text_compare.h"
#include "platform/audio/sdl_audio.h"
#include "platform/files/executable_folder.h"
#include "platform/system/instance_lock.h"
#include "platform/system/open_url.h"
#include "platform/system/services.h"
#include "platform/system/timer_service.h"
#include "platform/ui/text_renderer.h"
#include "platform/video/memory_display.h"
#include "platform/video/png_writer.h"
#include "platform/video/surface.h"
#include "program/maker_info.h"
#include "program/message_box.h"
#include "program/program_state.h"
#include "screens/game_logic_layer.h"
#include "shell/launcher.h"
#include "shell/progress_window.h"
#include "shell/settings_files.h"
#include "shell/shell_painter.h"

namespace pimbley {

namespace {

namespace fs = std::filesystem;

// A wait longer than this (about 31 years) is a typing error, not a session.
constexpr std::int64_t kLongestWaitMs = std::int64_t{1'000'000'000'000};

// Carriage returns count as blanks, so a script saved with CRLF line ends parses like one with
// plain newlines.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at runs of blanks.
std::vector<std::string_view> Words(std::string_view text) {
    // Only spaces and tabs separate words, so "click\t10  20" gives three words. A line of blanks
    // gives an empty vector, which is why callers pass lines that are already trimmed and
    // non-empty.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Accepts a word only if all of it is one number that fits T. "12px" fails because ptr stops
// before end. "+5" fails because from_chars takes no plus sign. "40000" fails for std::int16_t
// with result_out_of_range.
template <typename T>
std::optional<T> WholeNumber(std::string_view word) {
    T value{};
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A screenshot name is written inside the output folder and nowhere else:
// a plain file name, no folders, no way up.
bool PlainFileName(std::string_view name) {
    // A leading '.' rules out ".", ".." and hidden names. The character set below excludes '/',
    // '\\' and ':', so "../x.png" and "a/b.png" are refused while "shot-1.png" passes.
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Maps a script word to a command kind. The stored word is also the spelling used in error texts.
struct CommandName {
    std::string_view word;
    HeadlessCommand::Kind kind;
};

// Matched without regard to case, so "WAIT", "Wait" and "wait" all give kWait.
constexpr CommandName kCommands[] = {
    {"wait", HeadlessCommand::Kind::kWait},
    {"move", HeadlessCommand::Kind::kMove},
    {"click", HeadlessCommand::Kind::kClick},
    {"key", HeadlessCommand::Kind::kKey},
    {"deactivate", HeadlessCommand::Kind::kDeactivate},
    {"activate", HeadlessCommand::Kind::kActivate},
    {"message", HeadlessCommand::Kind::kMessage},
    {"screenshot", HeadlessCommand::Kind::kScreenshot},
    {"close", HeadlessCommand::Kind::kClose},
    {"tree", HeadlessCommand::Kind::kTree},
    {"press", HeadlessCommand::Kind::kPress},
    {"choose", HeadlessCommand::Kind::kChoose},
    {"closewindow", HeadlessCommand::Kind::kCloseWindow},
    {"hover", HeadlessCommand::Kind::kHover},
};

// The picture buttons `press` and `hover` name, and the option buttons of
// `choose`.
constexpr std::string_view kButtonNames[] = {"play",     "options", "website", "productpage",
                                             "minimize", "beep",    "close",   "ok"};
// Option names keep their mixed case. OneOf returns this spelling, so "OPTSAFE" in a script
// becomes "optSafe" in the command.
constexpr std::string_view kOptionNames[] = {"optSafe",   "optNormal", "optEasy",
                                             "optMedium", "optHard",   "optOff",
                                             "optOn",     "optYes",    "optNo"};

// Returns the listed spelling of the first name equal to word ignoring case, or nullopt when none
// matches.
template <std::size_t N>
std::optional<std::string> OneOf(std::string_view word, const std::string_view (&names)[N]) {
    for (std::string_view name : names) {
        if (EqualsIgnoreCase(word, name)) return std::string(name);
    }
    return std::nullopt;
}

template <std::size_t N>
std::string NameList(const std::string_view (&names)[N]) {
    std::string list;
    for (std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Reads one command line (comment and blanks already gone); the error text
// when it is not a command.
std::string ParseCommand(std::string_view line, HeadlessCommand& command) {
    // ParseHeadlessScript passes only trimmed, non-empty lines, so words holds at least one entry
    // and front() is the command name.
    const std::vector<std::string_view> words = Words(line);
    const std::string_view name = words.front();
    const CommandName* known = nullptr;
    for (const CommandName& candidate : kCommands) {
        // The loop runs over the whole table without stopping. The names are all different, so at
        // most one entry matches.
        if (EqualsIgnoreCase(name, candidate.word)) known = &candidate;
    }
    if (known == nullptr) return "unknown command '" + std::string(name) + "'";
    command.kind = known->kind;
    // Counts the words after the command name. For "click 10 20" that is 2.
    const std::size_t arguments = words.size() - 1;
    // Error texts use the table's spelling, so "CLICK 5" reports "click needs two whole numbers
    // ...".
    const std::string word(known->word);

    switch (command.kind) {
        case HeadlessCommand::Kind::kWait: {
            const std::optional<std::int64_t> ms =
                arguments == 1 ? WholeNumber<std::int64_t>(words[1]) : std::nullopt;
            // Zero is allowed. Negative values and anything above kLongestWaitMs are refused with
            // the same message as a missing or non-numeric argument.
            if (!ms || *ms < 0 || *ms > kLongestWaitMs) {
                return "wait needs one whole number of milliseconds (0 to " +
                       std::to_string(kLongestWaitMs) + ")";
            }
            command.ms = *ms;
            return {};
        }
        case HeadlessCommand::Kind::kMove:
        case HeadlessCommand::Kind::kClick: {
            std::optional<std::int16_t> x, y;
            // The numbers are parsed only when there are exactly two, so "move 5" and "move 1 2 3"
            // both leave x and y empty and fail. The range is that of std::int16_t, -32768 to
            // 32767.
            if (arguments == 2) {
                x = WholeNumber<std::int16_t>(words[1]);
                y = WholeNumber<std::int16_t>(words[2]);
            }
            if (!x || !y) return word + " needs two whole numbers X Y (game-window pixels)";
            command.x = *x;
            command.y = *y;
            return {};
        }
        case HeadlessCommand::Kind::kKey:
            // Escape is the only key the language accepts, matched without case. The text is
            // stored in its lower-case form.
            if (arguments != 1 || !EqualsIgnoreCase(words[1], "escape"))
                return "key needs the key name 'escape'";
            command.text = "escape";
            return {};
        case HeadlessCommand::Kind::kMessage: {
            // The text is the rest of the line as written.
            const std::string_view text = Trim(line.substr(line.find(name) + name.size()));
            if (text.empty()) return "message needs a text";
            command.text = std::string(text);
            return {};
        }
        case HeadlessCommand::Kind::kScreenshot:
            // words[1] is checked only after arguments >= 1 is known. "screenshot a.png overlay"
            // sets overlay, while "screenshot a.png extra" is refused.
            if (arguments < 1 || arguments > 2 || !PlainFileName(words[1]) ||
                (arguments == 2 && !EqualsIgnoreCase(words[2], "overlay"))) {
                return "screenshot needs one plain file name (letters, digits, '.', '_', '-'; not "
                       "starting with '.'), optionally followed by 'overlay'";
            }
            command.text = std::string(words[1]);
            command.overlay = arguments == 2;
            return {};
        case HeadlessCommand::Kind::kPress:
        case HeadlessCommand::Kind::kHover: {
            std::optional<std::string> button =
                arguments == 1 ? OneOf(words[1], kButtonNames) : std::nullopt;
            // "none" is accepted only for hover. "press none" reports the button list without the
            // ", none" that hover's message adds.
            if (!button && command.kind == HeadlessCommand::Kind::kHover && arguments == 1 &&
                EqualsIgnoreCase(words[1], "none")) {
                button = "none";
            }
            if (!button) {
                return word + " needs one button name: " + NameList(kButtonNames) +
                       (command.kind == HeadlessCommand::Kind::kHover ? ", none" : "");
            }
            command.text = *button;
            return {};
        }
        case HeadlessCommand::Kind::kChoose: {
            const std::optional<std::string> option =
                arguments == 1 ? OneOf(words[1], kOptionNames) : std::nullopt;
            if (!option) return "choose needs one option button name: " + NameList(kOptionNames);
            command.text = *option;
            return {};
        }
        // These five commands take no argument, so "tree 1" is an error.
        case HeadlessCommand::Kind::kDeactivate:
        case HeadlessCommand::Kind::kActivate:
        case HeadlessCommand::Kind::kClose:
        case HeadlessCommand::Kind::kTree:
        case HeadlessCommand::Kind::kCloseWindow:
            if (arguments != 0) return word + " takes no arguments";
            return {};
    }
    // Reached only if command.kind is none of the cases above.
    return "unknown command '" + std::string(name) + "'";
}

// The path joins names with '/' from the screen down, for example "Main/Panel/btnOk". Each line is
// "PATH KIND X Y WIDTH HEIGHT VISIBLE STATE", with "True" or "False" for visibility and "-" for an
// empty state.
void AddTreeLines(GameObject& object, const std::string& parentPath,
                  std::vector<std::string>& lines) {
    const std::string path =
        parentPath.empty() ? object.ObjectName() : parentPath + "/" + object.ObjectName();
    const std::string state = object.CurrentState();
    lines.push_back(path + " " + object.ObjectType() + " " + std::to_string(object.xpos()) + " " +
                    std::to_string(object.ypos()) + " " + std::to_string(object.width()) + " " +
                    std::to_string(object.height()) + " " + (object.Visible() ? "True" : "False") +
                    " " + (state.empty() ? std::string("-") : state));
    // A copy of the child list: reading an object never changes the tree,
    // but the walk must not depend on that.
    std::vector<GameObjectRef> children;
    // The references are copied into a vector first; the recursion below then runs over that copy.
    for (auto& entry : object.Children()) children.push_back(entry.value);
    for (const GameObjectRef& child : children) {
        // Null entries in the child list are skipped, so they produce no line.
        if (child) AddTreeLines(*child, path, lines);
    }
}

// Reads until end of stream. Reaching the end sets eof and fail, which is normal, so only badbit
// counts as a failed read. An empty stream gives an empty text and true.
bool ReadWhole(std::istream& in, std::string& text) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Shown in a message box when a run without --launcher finds the program folder locked by another
// copy.
constexpr const char* kAnotherCopyText = "Another version of Pimbley is already running";

// The game of one headless run and what its commands do to it.
struct HeadlessGame {
    // Holds references to the runtime, its program state and the error stream, so the object must
    // not outlive them.
    HeadlessGame(Runtime& parts, std::ostream& errors, std::string input, fs::path output)
        : runtime(parts),
          p(parts.State()),
          err(errors),
          inputName(std::move(input)),
          outputFolder(std::move(output)) {}

    Runtime& runtime;
    ProgramState& p;
    std::ostream& err;
    std::string inputName;
    fs::path outputFolder;
    // Read when Start builds the session, so any callback set here has to be in place before Start
    // runs, as RunLauncherScript does with progressChanged.
    GameSession::Options sessionOptions;
    // Empty until Start. In launcher runs it stays empty until Play hands over, so code that may
    // run earlier checks it before use.
    std::unique_ptr<GameSession> session;
    // Starts clean. A failed screenshot lowers it to kExitScreenshotFailed and the run goes on;
    // RunHeadless may later replace it with kExitFatal.
    int status = kExitClean;
    // Set by RunHeadless after construction. It points at the trace file or the output stream, or
    // stays null without --trace.
    std::ostream* trace = nullptr;

    // What the commands so far did is in the trace file before the next one
    // runs, so that a run killed during a long wait (or watched as it goes)
    // leaves a trace up to that command.
    void FlushTrace() {
        if (trace != nullptr) trace->flush();
    }

    // Frames are not copied to a display, since none is shown. Both callers create the session
    // only when none exists yet, so StartGame runs once per run.
    void Start() {
        sessionOptions.copyFramesToDisplay = false;
        session = std::make_unique<GameSession>(p.settings.AppPath, runtime.TakeFullScreenDevice(),
                                                runtime.TakeWindowDevice(), sessionOptions);
        session->StartGame();
    }

    // Prints the same form as parse errors, for example "pimbley: script.txt:12: text", so runtime
    // problems point at the script line.
    void Problem(const HeadlessCommand& command, const std::string& text) {
        err << "pimbley: " << inputName << ":" << command.line << ": " << text << "\n";
    }

    // A null picture asks the session for the game window's own screenshot, with the overlay if
    // the command asked for it. Otherwise the launcher window already painted into picture is
    // written as PNG. The file name passed PlainFileName, so it always lands directly inside
    // outputFolder.
    bool WriteScreenshot(const HeadlessCommand& command, const platform::Surface* picture) {
        const fs::path file = outputFolder / command.text;
        if (picture == nullptr ? !session || !session->Screenshot(file.string(), command.overlay)
                               : !platform::WritePng(*p.services.files, *picture, file.string())) {
            Problem(command, "cannot write the screenshot '" + file.string() + "'");
            status = kExitScreenshotFailed;
            return false;
        }
        return true;
    }

    // A command to the running game.
    void Run(const HeadlessCommand& command) {
        // Needs a started session. Both callers call Start before the first Run.
        GameSession& s = *session;
        switch (command.kind) {
            case HeadlessCommand::Kind::kWait:
                s.AdvanceClock(command.ms);
                break;
            case HeadlessCommand::Kind::kMove:
                s.MouseMove(command.x, command.y);
                break;
            case HeadlessCommand::Kind::kClick:
                s.MouseDown(command.x, command.y);
                break;
            case HeadlessCommand::Kind::kKey:
                // The parser accepts only "escape" for key, so no key name is read here.
                s.KeyPress(27);
                break;
            case HeadlessCommand::Kind::kDeactivate:
                s.Deactivate();
                break;
            case HeadlessCommand::Kind::kActivate:
                s.Activate();
                break;
            case HeadlessCommand::Kind::kMessage:
                s.SendMessage(command.text);
                break;
            case HeadlessCommand::Kind::kScreenshot:
                WriteScreenshot(command, nullptr);
                break;
            case HeadlessCommand::Kind::kClose:
            case HeadlessCommand::Kind::kCloseWindow:
                // close and closewindow both unload the game. After that, Ended() stops the
                // command loops.
                s.Unload();
                break;
            case HeadlessCommand::Kind::kTree:
                // Without a trace hook the tree has nowhere to go and is skipped. Each object
                // becomes one "object" trace line.
                if (p.diagnostics.trace && s.Layer() != nullptr) {
                    if (GameObjectRef screen = s.Layer()->CurrentScreen) {
                        for (const std::string& line : ObjectTreeLines(*screen))
                            p.diagnostics.trace("object", line);
                    }
                }
                break;
            case HeadlessCommand::Kind::kPress:
            case HeadlessCommand::Kind::kChoose:
            case HeadlessCommand::Kind::kHover:
                // A run without --launcher rejects these at parse time. They arrive here only
                // after a launcher run has handed over to the game, and the run goes on.
                Problem(command, "the game window has no launcher buttons; the command is ignored");
                break;
        }
    }
};

// A --launcher run: the figure, the launcher and its dialogs first, driven by
// the launcher commands; Play hands over to the game, which takes the rest.
int RunLauncherScript(HeadlessGame& game, const HeadlessScript& script, bool anotherCopy) {
    // The painter, the progress window, the URL opener and the launcher all live on this
    // function's stack for the whole script.
    ProgramState& p = game.p;
    auto text = platform::CreateTextRenderer();
    ShellPainter painter(*text);
    painter.LoadFaces(p.settings.AppPath);
    const MakerInfo maker;

    // The progress window follows the start-up's ticks.
    ShellWindow progress = MakeProgressWindow(maker);
    int lastWidth = 0;
    // Traces "window" or "hidewindow" only when visibility changes, and "progressbar" only when
    // the bar width differs from the last one, so repeated start-up ticks with equal values add no
    // lines.
    game.sessionOptions.progressChanged = [&](const ProgressWindow& model) {
        if (model.Visible() != progress.visible) {
            progress.visible = model.Visible();
            if (p.diagnostics.trace)
                p.diagnostics.trace(progress.visible ? "window" : "hidewindow", progress.name);
        }
        progress.bar->rect.w = model.BarWidth();
        progress.FindLabel("lblPercentLoaded")->text = model.Label();
        if (model.BarWidth() != lastWidth) {
            lastWidth = model.BarWidth();
            if (p.diagnostics.trace) p.diagnostics.trace("progressbar", std::to_string(lastWidth));
        }
    };

    platform::RecordingUrlOpener opener;
    LauncherHooks hooks;
    // Lets the launcher see the folder lock taken in RunHeadless instead of the run stopping, as
    // it does without --launcher.
    hooks.anotherCopyRunning = [anotherCopy] { return anotherCopy; };
    hooks.openAddress = [&opener](const std::string& address) { opener.Open(address); };
    Launcher launcher(maker, hooks);
    launcher.Start();

    // Waits move the timer service's clock by hand, and only when it reports that it can be
    // advanced.
    platform::TimerService& clock = *p.services.timers;
    for (const HeadlessCommand& command : script.commands) {
        // The flush comes before the end checks, so the lines of the last command still reach the
        // trace when the loop stops.
        game.FlushTrace();
        if (launcher.Ended()) break;
        // After Play, every remaining command goes to the game. If Play happened on the previous
        // command, the session was already started at the bottom of the loop.
        if (launcher.HandedOver()) {
            if (!game.session) game.Start();
            if (game.session->Ended()) break;
            game.Run(command);
            continue;
        }
        // Launcher commands act on the window in front. With no window in front, most of them are
        // skipped without a message.
        ShellWindow* front = launcher.Front();
        switch (command.kind) {
            case HeadlessCommand::Kind::kWait:
                if (clock.CanAdvance()) clock.Advance(command.ms);
                break;
            case HeadlessCommand::Kind::kPress:
            case HeadlessCommand::Kind::kHover: {
                if (front == nullptr) break;
                if (command.kind == HeadlessCommand::Kind::kHover && command.text == "none") {
                    // "hover none" moves the pointer to (-1, -1) instead of to a button's centre.
                    launcher.MouseMove(*front, -1, -1);
                    break;
                }
                // An index of 0 means the front window has no picture by that name.
                const int index = front->PictureIndexOf(command.text);
                if (index == 0) {
                    game.Problem(command, front->name + " has no button '" + command.text +
                                              "'; the command is ignored");
                    break;
                }
                if (command.kind == HeadlessCommand::Kind::kHover) {
                    // Hovers at the picture's centre: a picture at x 100 with width 40 gets x 120,
                    // and y is found the same way.
                    const platform::Rect r = front->Picture(index)->rect;
                    launcher.MouseMove(*front, r.x + r.w / 2, r.y + r.h / 2);
                } else {
                    // The face on show: the normal picture or its highlighted twin.
                    const bool normalShown = front->Picture(index)->visible;
                    // Presses whichever picture is on show. If the normal picture at index is
                    // hidden, its highlighted twin at index + 1 is pressed.
                    launcher.PressPicture(*front, normalShown ? index : index + 1);
                }
                break;
            }
            case HeadlessCommand::Kind::kChoose:
                if (front != nullptr && !launcher.Choose(*front, command.text)) {
                    game.Problem(command, front->name + " has no option button '" + command.text +
                                              "'; the command is ignored");
                }
                break;
            case HeadlessCommand::Kind::kCloseWindow:
                if (front != nullptr) launcher.CloseWindow(*front);
                break;
            case HeadlessCommand::Kind::kMove:
                if (front != nullptr) launcher.MouseMove(*front, command.x, command.y);
                break;
            case HeadlessCommand::Kind::kClick:
                if (front != nullptr) launcher.MouseDown(*front, command.x, command.y);
                break;
            case HeadlessCommand::Kind::kScreenshot:
                if (front != nullptr) {
                    // Paint returns an owning pointer; the temporary lives until the end of this
                    // statement, so the surface is valid for the whole write.
                    game.WriteScreenshot(command, painter.Paint(*front).get());
                } else {
                    game.Problem(command, "no window is shown; no screenshot");
                    game.status = kExitScreenshotFailed;
                }
                break;
            case HeadlessCommand::Kind::kKey:
            case HeadlessCommand::Kind::kDeactivate:
            case HeadlessCommand::Kind::kActivate:
            case HeadlessCommand::Kind::kMessage:
            case HeadlessCommand::Kind::kClose:
            case HeadlessCommand::Kind::kTree:
                // The game's own input; the launcher's windows take none of it.
                break;
        }
        // Play: the game window opens and its load runs the start-up.
        if (launcher.HandedOver() && !game.session) game.Start();
    }
    // A launcher that ended on its own, for example by closing, decides the exit status, and
    // game.status is not used.
    if (launcher.Ended()) return launcher.ExitStatus();
    // The end of the script closes the game window; a run still at the
    // launcher just stops there.
    if (game.session && !game.session->Ended()) game.session->Unload();
    return game.status;
}

}  // namespace

// The root line's path is just the screen's own name, because the parent path starts empty.
std::vector<std::string> ObjectTreeLines(GameObject& screen) {
    std::vector<std::string> lines;
    AddTreeLines(screen, std::string(), lines);
    return lines;
}

// Lines are numbered from 1, and blank or comment-only lines still count, so error numbers match
// the file. A final line without a newline is read, and a trailing newline adds no extra line.
HeadlessScript ParseHeadlessScript(std::string_view text) {
    HeadlessScript script;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // A '#' always starts a comment, even inside a message: "message hi # note" gives the text
        // "hi".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        HeadlessCommand command;
        command.line = lineNumber;
        // A bad line is recorded and parsing goes on, so every error in the script is reported at
        // once.
        std::string problem = ParseCommand(line, command);
        if (problem.empty()) {
            script.commands.push_back(std::move(command));
        } else {
            script.errors.push_back(HeadlessScriptError{lineNumber, std::move(problem)});
        }
    }
    return script;
}

int RunHeadless(const CommandLine& options, const std::string& defaultProgramFolder,
                std::ostream& out, std::ostream& err) {
    // Everything that can be wrong with the arguments and the script is found
    // before the game starts.
    const std::string folderArgument = options.programFolder.value_or(defaultProgramFolder);
    // The error_code overloads keep filesystem calls from throwing; a failed check simply counts
    // as false.
    std::error_code ec;
    if (folderArgument.empty() || !fs::is_directory(folderArgument, ec)) {
        err << "pimbley: program folder '" << folderArgument << "' not found\n";
        return kExitUsage;
    }

    // Without --input the script text stays empty: the game starts and, with no commands, is
    // unloaded at once.
    std::string inputName = "(no input)";
    std::string scriptText;
    if (options.input) {
        inputName = *options.input;
        if (inputName == "-") {
            inputName = "(standard input)";
            if (!ReadWhole(std::cin, scriptText)) {
                err << "pimbley: cannot read the input script from standard input\n";
                return kExitUsage;
            }
        } else {
            // Binary mode keeps the bytes as written. Carriage returns are later removed by Trim.
            std::ifstream in(inputName, std::ios::binary);
            if (!fs::is_regular_file(inputName, ec) || !in) {
                err << "pimbley: input file '" << inputName << "' not found\n";
                return kExitUsage;
            }
            if (!ReadWhole(in, scriptText)) {
                err << "pimbley: cannot read the input file '" << inputName << "'\n";
                return kExitUsage;
            }
        }
    }

    HeadlessScript script = ParseHeadlessScript(scriptText);
    if (!options.output) {
        for (const HeadlessCommand& command : script.commands) {
            if (command.kind == HeadlessCommand::Kind::kScreenshot) {
                // Reported once, at the first screenshot line, because all of them fail for the
                // same reason.
                script.errors.push_back(
                    HeadlessScriptError{command.line, "screenshot needs --output DIR"});
                break;
            }
        }
    }
    if (!options.launcher) {
        // Every launcher command line is reported, each with its own line number.
        for (const HeadlessCommand& command : script.commands) {
            const bool forLauncher = command.kind == HeadlessCommand::Kind::kPress ||
                                     command.kind == HeadlessCommand::Kind::kChoose ||
                                     command.kind == HeadlessCommand::Kind::kCloseWindow ||
                                     command.kind == HeadlessCommand::Kind::kHover;
            if (forLauncher) {
                script.errors.push_back(
                    HeadlessScriptError{command.line, "the launcher commands need --launcher"});
            }
        }
    }
    // Cross-check errors are added after the parse errors, so the lines are not in line-number
    // order when both kinds occur.
    if (!script.errors.empty()) {
        for (const HeadlessScriptError& error : script.errors) {
            err << "pimbley: " << inputName << ":" << error.line << ": " << error.text << "\n";
        }
        return kExitUsage;
    }

    fs::path outputFolder;
    if (options.output) {
        outputFolder = *options.output;
        // Creates missing parent folders too. An existing folder is fine, so the result is judged
        // only by is_directory.
        fs::create_directories(outputFolder, ec);
        if (!fs::is_directory(outputFolder, ec)) {
            err << "pimbley: cannot create the output folder '" << *options.output << "'\n";
            return kExitUsage;
        }
    }

    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (options.trace) {
        if (*options.trace == "-") {
            trace = &out;
        } else {
            // An existing trace file is truncated, so each run starts a fresh trace.
            traceFile.open(*options.trace, std::ios::binary | std::ios::trunc);
            if (!traceFile) {
                err << "pimbley: cannot write the trace file '" << *options.trace << "'\n";
                return kExitUsage;
            }
            trace = &traceFile;
        }
    }

    // The game: real files, recorded message boxes, virtual clock, silent player
    // (the audio device with --audio).
    RuntimeParts parts;
    parts.audio = options.audio ? RuntimeParts::Audio::kSdl : RuntimeParts::Audio::kNull;
    Runtime runtime(std::move(parts),
                    platform::ProgramFolderText(fs::path(folderArgument).string()));
    ProgramState& p = runtime.State();
    // A fixed seed makes the game's random choices repeat from run to run.
    if (options.seed) p.random.Reseed(*options.seed);
    if (trace != nullptr) {
        // Each trace line is "NOWMS KIND TEXT", with the space and TEXT left out when the text is
        // empty, for example "1500 progressbar 120".
        p.diagnostics.trace = [trace, &p](const std::string& kind, const std::string& text) {
            *trace << p.services.timers->NowMs() << ' ' << kind;
            if (!text.empty()) *trace << ' ' << text;
            *trace << '\n';
        };
    }

    // One copy per program folder; the lock goes with the process.
    platform::InstanceLock lock;
    // Only kHeldElsewhere counts as another copy; any other result of Acquire lets the run go on.
    const bool anotherCopy = lock.Acquire(fs::path(folderArgument).string()) ==
                             platform::InstanceLock::Result::kHeldElsewhere;

    // The game gets the same error stream and input name, so runtime problems read like parse
    // errors.
    HeadlessGame game(runtime, err, inputName, outputFolder);
    game.trace = trace;
    int status = kExitClean;
    if (options.launcher) {
        status = RunLauncherScript(game, script, anotherCopy);
    } else if (anotherCopy) {
        ShowMessageBox(kAnotherCopyText);
        status = kExitAnotherCopy;
    } else {
        // The launcher's reading and its hand-over to the game, without windows.
        LoadSettingsFiles();
        ProcessGameState();
        game.Start();
        for (const HeadlessCommand& command : script.commands) {
            game.FlushTrace();
            // The session can end during a command, for example on close, and the remaining
            // commands are then dropped.
            if (game.session->Ended()) break;
            game.Run(command);
        }
        // The end of the script closes the game window.
        if (!game.session->Ended()) game.session->Unload();
        status = game.status;
    }
    // A fatal end of the game overrides every other status, including the launcher's.
    if (game.session && game.session->EndedFatally()) status = kExitFatal;
    // The session is destroyed while the trace hook is still set; the hook is then cleared so it
    // is not called once this function's streams are gone.
    game.session.reset();
    p.diagnostics.trace = nullptr;
    // Trace lines to standard output are flushed here as well, since only the trace file is closed
    // by its own destructor.
    if (trace != nullptr) trace->flush();
    return status;
}

}  // namespace pimbley
