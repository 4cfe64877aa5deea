#include "app/command_line.h"

#include <string_view>

namespace pimbley {

namespace {

// The options that take a value, and where each one goes.
struct ValueOption {
    std::string_view name;
    std::optional<std::string> CommandLine::*field;
};

// The options that are only named, and where each one goes.
struct FlagOption {
    std::string_view name;
    bool CommandLine::*field;
};

constexpr FlagOption kFlagOptions[] = {
    {"--windowed", &CommandLine::windowed},
    {"--software", &CommandLine::software},
    {"--audio", &CommandLine::audio},
};

// Options that belong to one way of running only.
std::string Misplaced(const CommandLine& options) {
    if (options.headless && options.windowed)
        return "--windowed is for the game in a window (not with --headless)";
    if (options.headless && options.software)
        return "--software is for the game in a window (not with --headless)";
    if (!options.headless && options.audio)
        return "--audio is for --headless runs (the game in a window always plays sound)";
    return {};
}

constexpr ValueOption kValueOptions[] = {
    {"--program-folder", &CommandLine::programFolder},
    {"--input", &CommandLine::input},
    {"--trace", &CommandLine::trace},
    {"--output", &CommandLine::output},
};

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& options = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--headless") {
            if (options.headless) {
                result.error = "--headless is given twice";
                return result;
            }
            options.headless = true;
            continue;
        }

        const FlagOption* flag = nullptr;
        for (const FlagOption& candidate : kFlagOptions) {
            if (candidate.name == arg) flag = &candidate;
        }
        if (flag != nullptr) {
            bool& field = options.*(flag->field);
            if (field) {
                result.error = std::string(flag->name) + " is given twice";
                return result;
            }
            field = true;
            continue;
        }

        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        if (const std::size_t equals = arg.find('=');
            arg.starts_with("--") && equals != std::string::npos) {
            name = std::string_view(arg).substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : kValueOptions) {
            if (candidate.name == name) option = &candidate;
        }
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
            field = args[++i];
        } else {
            result.error = std::string(option->name) + " needs a value";
            return result;
        }
        if (field->empty()) {
            result.error = std::string(option->name) + " needs a value";
            return result;
        }
    }
    if (!options.help && !options.version) result.error = Misplaced(options);
    return result;
}

std::string HelpText() {
    return R"(Usage:
  pimbley [--program-folder DIR] [--windowed] [--software]
  pimbley --headless [--program-folder DIR] [--input FILE] [--trace FILE|-] [--output DIR]
          [--audio]
  pimbley --help | --version

Runs the game. Without --headless it runs in a window, full screen on the
desktop unless --windowed is given, with sound; it needs a display (DISPLAY or
WAYLAND_DISPLAY). With --headless it runs the whole game without a window, on a
virtual clock, driven by an input script, and can write a trace and
screenshots. Either way it reads the settings files as the launcher does
(GameMode.txt is created with "Normal" when missing), writes the option files,
and starts the game at once: no launcher windows and no age-group question.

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
  --trace FILE          write the trace to FILE; "-" writes it to standard output
  --output DIR          the folder for screenshots (created when missing)
  --audio               (--headless) play the sounds on the audio device instead
                        of the silent player; a sound then ends in real time,
                        not on the virtual clock
  --windowed            (in a window) an 800 x 600 window, not full screen
  --software            (in a window) draw through SDL's window surface instead
                        of a renderer (no graphics acceleration)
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
  close            the game window closes: the game shuts down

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

Exit status: 0 after a clean shutdown; 1 when a screenshot could not be
written (headless) or no display mode could draw (in a window, after its
message); 2 for a bad argument, a bad input script (reported with its line
number before anything runs), a missing program folder or input file, or, in a
window, when there is no display.
)";
}

}  // namespace pimbley
