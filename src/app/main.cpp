// The program's entry: reads the command line and runs the game.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/player_folder.h"
#include "app/windowed_game.h"
#include "platform/files/executable_folder.h"
#include "platform/files/player_data_folder.h"
#include "platform/system/standard_streams.h"

#ifndef PIMBLEY_VERSION
// Used only by --version; a build that does not define it reports the version as unknown.
#define PIMBLEY_VERSION "unknown"
#endif

int main(int argc, char** argv) {
    using namespace pimbley;
    platform::PrepareStandardStreams();
    // Drops argv[0], the program's path, so the parser sees only options; with argc of 0 the list
    // is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLineResult parsed = ParseCommandLine(args);
    // A parse error ends the run with kExitUsage before any folder is chosen or staged.
    if (!parsed.ok()) {
        std::cerr << "pimbley: " << parsed.error << "\nTry 'pimbley --help'.\n";
        return kExitUsage;
    }
    // Help is checked before version, so with both only the help text is printed.
    if (parsed.options.help) {
        std::cout << HelpText();
        return kExitClean;
    }
    if (parsed.options.version) {
        std::cout << "pimbley " << PIMBLEY_VERSION << "\n";
        return kExitClean;
    }
    // Without --program-folder: the program's own folder, or for an installed
    // game the player's folder, staged from the installed content.
    std::string defaultFolder;
    // The default folder is looked up only when none is given; choosing it may copy installed
    // content into the player's folder, and any failure there also ends with kExitUsage.
    if (!parsed.options.programFolder) {
        const DefaultFolder chosen = ChooseDefaultProgramFolder(
            platform::ExecutableFolder(argc > 0 ? argv[0] : nullptr), platform::PlayerDataFolder);
        if (!chosen.error.empty()) {
            std::cerr << "pimbley: " << chosen.error << "\n";
            return kExitUsage;
        }
        defaultFolder = chosen.folder;
    }
    if (!parsed.options.headless) {
        WindowedOptions windowed;
        // An explicit --program-folder wins over the default chosen above.
        windowed.programFolder = parsed.options.programFolder.value_or(defaultFolder);
        windowed.windowed = parsed.options.windowed;
        windowed.software = parsed.options.software;
        windowed.seed = parsed.options.seed;
        windowed.integerScale = parsed.options.integerScale;
        windowed.skipLauncher = parsed.options.skipLauncher;
        windowed.record = parsed.options.record;
        windowed.trace = parsed.options.trace;
        return RunWindowed(windowed, std::cerr);
    }
    // The headless runner takes the whole option set and the default folder, with standard output
    // and standard error.
    return RunHeadless(parsed.options, defaultFolder, std::cout, std::cerr);
}
