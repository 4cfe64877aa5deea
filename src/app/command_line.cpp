/*
 * Turns the program's argument list into a CommandLine one argument at a time, and reports the
 * first thing it cannot accept as the result's error. --help, -h, --version and --headless are
 * matched by name. The other bare flags, and the options that take a value, are looked up in two
 * tables of member pointers, so one loop body serves every entry and catches repeats. After the
 * loop, the seed text becomes a number. Unless help or version was asked for, the options are then
 * checked against the way of running chosen. HelpText returns the usage text printed for --help.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

namespace pimbley {

namespace {

// The options that take a value, and where each one goes.
struct ValueOption {
    // Matched against the whole argument, or against the part before "=" when the value is written
    // inline.
    std::string_view name;
    // Member pointer into CommandLine. ParseCommandLine writes through it with options.*field, so
    // a new value option needs only a member and a row in kValueOptions.
    std::optional<std::string> CommandLine::*field;
};

// The options that are only named, and where each one goes.
struct FlagOption {
    std::string_view name;
    // Member pointer to the bool that the flag sets. A flag whose bool is already true is reported
    // as given twice.
    bool CommandLine::*field;
};

// --headless has no row here: ParseCommandLine tests it first, with its own twice check. A flag
// written with a value, such as "--windowed=1", matches no row here or in kValueOptions, so it is
// an unknown argument.
constexpr FlagOption kFlagOptions[] = {
    {"--windowed", &CommandLine::windowed},
    {"--software", &CommandLine::software},
    {"--integer-scale", &CommandLine::integerScale},
    {"--audio", &CommandLine::audio},
    {"--launcher", &CommandLine::launcher},
    {"--skip-launcher", &CommandLine::skipLauncher},
};

// Options that belong to one way of running only.
std::string Misplaced(const CommandLine& options) {
    // The checks run in this order and only the first conflict comes back. For example, --headless
    // with both --windowed and --software reports only --windowed.
    if (options.headless && options.windowed)
        return "--windowed is for the game in a window (not with --headless)";
    if (options.headless && options.software)
        return "--software is for the game in a window (not with --headless)";
    if (options.headless && options.integerScale)
        return "--integer-scale is for the game in a window (not with --headless)";
    // --launcher and --audio are the reverse case: they need --headless rather than clash with it.
    if (!options.headless && options.launcher)
        return "--launcher is for --headless runs (the game in a window starts at the launcher)";
    if (options.headless && options.skipLauncher)
        return "--skip-launcher is for the game in a window (--headless starts the game at once)";
    if (options.headless && options.record)
        return "--record is for the game in a window (a headless run is its own record)";
    if (!options.headless && options.audio)
        return "--audio is for --headless runs (the game in a window always plays sound)";
    // An empty string means accepted, since CommandLineResult::ok tests for an empty error.
    return {};
}

// Each value is stored as a non-empty string. --seed stays text here and is converted only after
// every argument has been read.
constexpr ValueOption kValueOptions[] = {
    {"--program-folder", &CommandLine::programFolder},
    {"--input", &CommandLine::input},
    {"--trace", &CommandLine::trace},
    {"--output", &CommandLine::output},
    {"--seed", &CommandLine::seedText},
    {"--record", &CommandLine::record},
};

// A seed is a whole number from 0 to 4294967295, in decimal.
std::optional<std::uint32_t> SeedNumber(const std::string& text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars reads plain decimal digits only, with no sign, no leading space and no "0x". So
    // "-1" and "+5" fail, "4294967296" is out of range for uint32_t, and "12abc" stops at 'a' so
    // ptr is not end. Each of these gives nullopt.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    // Every error returns at once, carrying the options read so far, so callers must check ok()
    // before using them.
    CommandLineResult result;
    CommandLine& options = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // --help, -h and --version may be repeated without an error, unlike every other option.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--headless") {
            // --headless is outside kFlagOptions, so it needs its own check for being given twice.
            if (options.headless) {
                result.error = "--headless is given twice";
                return result;
            }
            options.headless = true;
            continue;
        }

        // The search keeps the last matching row. The names in the table all differ, so at most
        // one row matches.
        const FlagOption* flag = nullptr;
        for (const FlagOption& candidate : kFlagOptions) {
            if (candidate.name == arg) flag = &candidate;
        }
        if (flag != nullptr) {
            // A reference to the member the row names, so the twice check and the assignment act
            // on the same field.
            bool& field = options.*(flag->field);
            if (field) {
                result.error = std::string(flag->name) + " is given twice";
                return result;
            }
            field = true;
            continue;
        }

        // "--name=value" is split only when the argument starts with "--": "--input=play.txt"
        // gives name "--input" and value "play.txt". Without "=", the whole argument is the name.
        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        if (const std::size_t equals = arg.find('=');
            arg.starts_with("--") && equals != std::string::npos) {
            name = std::string_view(arg).substr(0, equals);
            // The value is everything after the first "=", so "--input=a=b.txt" names the file
            // "a=b.txt". "--input=" gives an empty value, which is rejected below.
            inlineValue = arg.substr(equals + 1);
        }
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : kValueOptions) {
            if (candidate.name == name) option = &candidate;
        }
        // Any argument no table knows ends the parse here, whether it is a plain word or a
        // single-dash form other than -h.
        if (option == nullptr) {
            result.error = "unknown argument '" + arg + "'";
            return result;
        }
        std::optional<std::string>& field = options.*(option->field);
        if (field) {
            result.error = std::string(option->name) + " is given twice";
            return result;
        }
        if (inlineValue) {
            field = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Without "=", the next argument is taken as the value whatever it looks like. So
            // "--input --headless" names a file "--headless", and i moves past it, so it is not
            // read as an option.
            field = args[++i];
        } else {
            // The option was the last argument, so there is nothing left to take as its value.
            result.error = std::string(option->name) + " needs a value";
            return result;
        }
        // An empty value counts as missing too, whether it came from "--seed=" or from an empty
        // next argument.
        if (field->empty()) {
            result.error = std::string(option->name) + " needs a value";
            return result;
        }
    }
    // The seed is converted after the loop, so its position among the arguments does not matter. A
    // bad seed is an error even alongside --help or --version.
    if (options.seedText) {
        options.seed = SeedNumber(*options.seedText);
        if (!options.seed) {
            result.error = "--seed needs a whole number from 0 to 4294967295";
            return result;
        }
    }
    // --help and --version skip the conflict check, so "--help --headless --windowed" still
    // succeeds and can show help.
    if (!options.help && !options.version) result.error = Misplaced(options);
    return result;
}

// A raw string literal: everything between the delimiters, line breaks included, is returned
// exactly as written.
std::string HelpText() {
    return R"(Usage:
  pimbley [--program-folder DIR] [--windowed] [--software] [--integer-scale] [--seed N]
          [--skip-launcher] [--record FILE] [--trace FILE]
  pimbley --headless [--program-folder DIR] [--input FILE] [--trace FILE|-] [--output DIR]
          [--audio] [--seed N] [--launcher]
  pimbley --help | --version

Runs the game. Without --headless it runs in a window, full screen on the
desktop unless --windowed is given, with sound; it needs a display (DISPLAY or
WAYLAND_DISPLAY). With --headless it runs the whole game without a window, on a
virtual clock, driven by an input script, and can write a trace and
screenshots.

In a window the game starts with its launcher: the figure, the launcher with
Play and Options, the age-group question before the first game, the
safe-mode question after a game that did not end cleanly, and a loading
window. --skip-launcher, and a headless run without --launcher, start the
game at once instead: they read the settings files as the launcher does
(GameMode.txt is created with "Normal" when missing), write the option
files, and ask nothing. Only one copy runs on a program folder at a time; a
second one says "Another version of Pimbley is already running" and ends
with exit status 3.

In the window: the mouse and Escape play the game; F11 or Alt+Enter switch
between full screen and a window; F12 saves a screenshot as
screenshots/screenshot-NNNN.png in the program folder. Closing the window,
SIGTERM or SIGINT (Ctrl+C) end the game cleanly: it is saved and
GameRunning.txt reads "Off".

Options:
  --headless            run without a window (see the input script below)
  --program-folder DIR  the folder with the content tree ("Info") and the
                        settings files; default: the folder holding the program
                        when it holds a content tree; for an installed game,
                        $XDG_DATA_HOME/pimbley (~/.local/share/pimbley), a copy
                        of the installed content made at the first start and
                        renewed when that content changes, where the saved
                        game, settings and help flags stay
  --input FILE          the input script; "-" reads standard input; without it
                        the game starts and is closed again at once
  --trace FILE          write the trace to FILE; "-" writes it to standard output;
                        in a window its times are the window's game time
  --record FILE         (in a window) write the game's session to FILE as an
                        input script (see "Recording a session" below)
  --output DIR          the folder for screenshots (created when missing)
  --audio               (--headless) play the sounds on the audio device instead
                        of the silent player; a sound then ends in real time,
                        not on the virtual clock
  --seed N              seed the game's random source with N (0 to 4294967295)
                        so that a run repeats exactly; without it the source
                        is seeded once from the clock (see "Random numbers")
  --launcher            (--headless) start at the launcher's windows, drawn in
                        memory and driven by the launcher commands below
  --skip-launcher       (in a window) start the game at once, without the
                        launcher
  --windowed            (in a window) an 800 x 600 window, not full screen
  --software            (in a window) draw through SDL's window surface instead
                        of a renderer (no graphics acceleration)
  --integer-scale       (in a window) scale the 800 x 600 picture by whole
                        multiples only (sharp pixels, wider black bars);
                        without it the picture fills as much of the window as
                        its aspect allows
  --version             show the program's version
  --help                show this text

Input script: one command per line; "#" starts a comment; blank lines are
ignored; coordinates are game-window pixels (800 x 600). The virtual clock
starts at 0 and no time passes except by "wait".
  wait MS          advance the clock by MS milliseconds, firing every timer that
                   falls due, in due order
  move X Y         the mouse moves to (X, Y)
  click X Y        a mouse button is pressed at (X, Y)
  key escape       the Escape key (shows the quit dialog)
  deactivate       the game loses activation (no frames, no animation, music paused)
  activate         the game is activated again (the music starts from its beginning)
  message TEXT     TEXT goes to the game logic layer as a message with no sender
  screenshot NAME  the back buffer (the last frame drawn) is written as the PNG
                   file NAME in the --output folder; NAME is a plain file name
  screenshot NAME overlay
                   the same, with the look inside drawn over a copy of the frame:
                   each visible object's frames (green), hit regions (yellow),
                   name and state (the F1 overlay of the window)
  tree             the current screen's object tree goes into the trace (the
                   "object" lines below)
  close            the game window closes: the game shuts down

With --launcher the run starts at the launcher; these commands act on the
window in front (the launcher or the dialog shown last; the figure window
never counts), until Play opens the game window, which takes every command
after it:
  press NAME       presses a picture button: play, options, website,
                   productpage, minimize, beep, close or ok
  choose NAME      selects an option button by its control name: optSafe,
                   optNormal, optEasy, optMedium, optHard, optOff, optOn,
                   optYes, optNo
  hover NAME       the pointer moves over a picture button (same names;
                   "none": over the bare window)
  closewindow      the window system closes the window in front (not its
                   close button); on the game window it is "close"
  move X Y, click X Y  on the window in front, in its own pixels
  screenshot NAME  the window in front, as drawn
  wait MS          as above: the figure animates, timers run
A button or option the window in front does not have is reported and the
command is skipped. A run still at the launcher when the script ends stops
there; a run that ends at the launcher (its close button, or its window
closed) exits with status 0.

At the end of the script the game window is closed, unless the game has already
ended (for example on the message "exitgame"); nothing after the end of the game
runs. Message boxes are recorded, printed to standard error and never wait.

Trace: one line per event, each starting with the virtual time in ms:
  T message TEXT   a message reaches the game logic layer
  T screen NAME    the screen NAME becomes the current screen
  T sound PATH     a sound starts (PATH relative to the program folder)
  T stopsound PATH a sound is stopped
  T progress P     the loading progress shows P percent
  T messagebox TEXT  a message box is shown
  T beep           the system beep
  T points CLASS N a point system's total of CLASS becomes N
  T object PATH KIND X Y WIDTH HEIGHT VISIBLE STATE
                   one line per object of the current screen's tree, written by
                   "tree": depth first, parents before their children, children
                   in order. PATH is the object names from the screen down joined
                   with "/" (floor1game/playarea/cell3); KIND the kind as the
                   content gives it; X Y the position as the object holds it
                   (relative to its parent); VISIBLE True or False; STATE the
                   current state's name, or "-" when there is none

With --launcher, also:
  T window NAME    a window is shown: RoleModel, PimbleyPrompt, frmSafeMode,
                   frmDifficultyMenu, frmOptionsMenu, frmProgressBar or
                   Zandor_Game_Screen
  T hidewindow NAME  a window is hidden
  T open ADDRESS   an address goes to the system's open action (headless
                   runs open nothing)
  T progressbar W  the loading bar's width changes to W pixels

Recording a session: with --record FILE the game in a window writes every
input it handles (move, click, key escape, deactivate, activate, close) as a
line of the input script, after a "wait" for the game time that passed, with
that game time as a comment; the first line names the seed ("# seed N"; one is
chosen when --seed is not given). The window's clock moves in steps after the
wall clock, firing timers at their due instants in order and handling input
between two steps, as "wait" does; sounds end by that clock too. So
  pimbley --headless --seed N --program-folder DIR --input FILE
on a copy of the program folder as it was when the game started (its settings
files and saved game) reaches the same screens, messages, sounds and saved game,
the sub-games included. Not recorded: the launcher's windows (their choices
reach the game through the settings files) and the keys that only change the
view (F1, F11, F12, Alt+Enter). Not exact: timers that fell due while a message
box was up ran behind it in the window, but run after the event that showed it
in the replay. A game that took longer than 50 ms to handle an event lets its
clock fall behind the wall clock by the rest; the record keeps the game's time.

Random numbers: the game rules draw from one source (MT19937 seeded with N as
std::mt19937 seeds it; one draw u = ((a >> 5) * 67108864 + (b >> 6)) / 2^53
from two outputs a then b). They draw one number at each of these points and
nowhere else: the choice of a reminder screen; each Bobbler cell when made (its
steps h then v) and when placed (x then y); the Breaker's bricks when it is
turned on (a then b); the Shooter's level when the levels are read, then per
enemy its cell file K and its sway speed, then the cannon's sway speed, and one
fire check per enemy update. The same input with the same --seed gives the same
trace.

Exit status: 0 after a clean shutdown; 1 when a screenshot could not be
written (headless) or no display mode could draw (in a window, after its
message); 2 for a bad argument, a bad input script (reported with its line
number before anything runs), a missing program folder or input file, or, in a
window, when there is no display; 3 when another copy runs on the program
folder; 4 when content the game cannot go on from ended it (after its message;
the crash marker stays "On").
)";
}

}  // namespace pimbley
