#pragma once
// Headless runs: the whole game with no window, on a virtual clock, driven by
// an input script, with a trace of what happened and optional screenshots. It
// is how the engine is tested end to end and how content authors replay a
// session. The command language and the trace lines are fixed; `--help`
// (app/command_line.cpp) describes both.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "engine/game_object.h"

namespace pimbley {

struct HeadlessCommand {
    enum class Kind {
        kWait,
        kMove,
        kClick,
        kKey,
        kDeactivate,
        kActivate,
        kMessage,
        kScreenshot,
        kClose,
        kTree,
        // Launcher runs (--launcher): the window in front.
        kPress,
        kChoose,
        kCloseWindow,
        kHover
    };
    Kind kind = Kind::kWait;
    int line = 0;         // in the input script, from 1
    std::int64_t ms = 0;  // wait
    int x = 0;            // move, click
    int y = 0;
    std::string text;      // message text, screenshot name, key name, button or option name
    bool overlay = false;  // screenshot: with the look inside drawn over it
};

struct HeadlessScriptError {
    int line = 0;
    std::string text;
};

struct HeadlessScript {
    std::vector<HeadlessCommand> commands;
    std::vector<HeadlessScriptError> errors;  // every bad line, in order
};

// Reads a whole input script. Nothing runs before it has been read whole, so
// a bad line stops the run before the game starts.
HeadlessScript ParseHeadlessScript(std::string_view text);

// The exit statuses of a headless run.
inline constexpr int kExitClean = 0;
inline constexpr int kExitScreenshotFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitAnotherCopy = 3;  // another copy runs on the program folder
inline constexpr int kExitFatal = 4;        // an error the game could not go on from ended it

// The "object" trace lines of `screen`'s tree, one per object, depth first
// with children in order: "PATH KIND X Y WIDTH HEIGHT VISIBLE STATE".
std::vector<std::string> ObjectTreeLines(GameObject& screen);

// Runs the game headless as `options` say. `defaultProgramFolder` is used
// without --program-folder. The trace goes to `out` when asked for with "-";
// problems go to `err`. Returns the exit status.
int RunHeadless(const CommandLine& options, const std::string& defaultProgramFolder,
                std::ostream& out, std::ostream& err);

}  // namespace pimbley
