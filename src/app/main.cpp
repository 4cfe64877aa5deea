// The program's entry: reads the command line and runs the game.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/windowed_game.h"
#include "platform/executable_folder.h"

int main(int argc, char** argv) {
    using namespace pimbley;
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.ok()) {
        std::cerr << "pimbley: " << parsed.error << "\nTry 'pimbley --help'.\n";
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::cout << HelpText();
        return kExitClean;
    }
    if (!parsed.options.headless) {
        WindowedOptions windowed;
        windowed.programFolder = parsed.options.programFolder.value_or(
            platform::ExecutableFolder(argc > 0 ? argv[0] : nullptr));
        windowed.windowed = parsed.options.windowed;
        windowed.software = parsed.options.software;
        windowed.seed = parsed.options.seed;
        windowed.integerScale = parsed.options.integerScale;
        windowed.skipLauncher = parsed.options.skipLauncher;
        return RunWindowed(windowed, std::cerr);
    }
    return RunHeadless(parsed.options, platform::ExecutableFolder(argc > 0 ? argv[0] : nullptr),
                       std::cout, std::cerr);
}
