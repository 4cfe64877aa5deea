#pragma once
// The program's command line. The game itself takes no arguments; the options
// select a headless run (no window, a virtual clock, an input script) and where
// it reads and writes, or how the game's window is shown.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pimbley {

struct CommandLine {
    bool help = false;
    bool version = false;  // --version
    bool headless = false;
    bool windowed = false;      // --windowed: a window instead of full screen on the desktop
    bool software = false;      // --software: SDL's window surface instead of a renderer
    bool integerScale = false;  // --integer-scale: scale the picture by whole multiples only
    bool audio = false;         // --audio: a headless run plays its sounds on the audio device
    bool launcher = false;      // --launcher: a headless run starts at the launcher
    bool skipLauncher = false;  // --skip-launcher: the window starts the game at once
    std::optional<std::string> programFolder;  // --program-folder DIR
    std::optional<std::string> input;          // --input FILE ("-": standard input)
    std::optional<std::string> trace;          // --trace FILE ("-": standard output)
    std::optional<std::string> output;         // --output DIR (screenshots)
    std::optional<std::string> record;         // --record FILE: the window's session as a script
    std::optional<std::string> seedText;       // --seed N as written
    std::optional<std::uint32_t> seed;         // --seed N: the random source's seed
};

struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the arguments were understood
    bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name. Options take their value as the
// next argument or after "=" ("--input=play.txt"). An unknown option, a missing
// value or an option given twice is an error.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// What `--help` prints: the options, the input commands and the trace lines.
std::string HelpText();

}  // namespace pimbley
