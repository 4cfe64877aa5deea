// The settings files of the program folder (Personalize.txt,
// DifficultyLevel.txt, GraphicsMode.txt, GameMode.txt, DialogMode.txt and the
// crash marker GameRunning.txt), read as the launcher reads them and written
// back as Play writes them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shell/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pimbley;
    fuzz::World world;
    const char* const files[] = {"Personalize.txt", "DifficultyLevel.txt", "GraphicsMode.txt",
                                 "GameMode.txt",    "DialogMode.txt",      "GameRunning.txt"};
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 6);
    for (std::size_t i = 0; i < 6; ++i) world.Put(std::string("\\") + files[i], parts[i]);
    LoadSettingsFiles();
    LastGameEndedUncleanly();
    ProcessGameState();
    LoadSettingsFiles();
    return 0;
}
