/*
 * Checks how LoadSettingsFiles reads the settings files in the program folder into the program's
 * settings and how SaveOptions writes them back. It also covers the game-mode file, safe mode and
 * the crash marker. Each test has its own ScopedProgramState and TempProgramFolder, so AppPath is
 * an empty folder at the start.
 */
#include "shell/settings_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text_compare.h"
#include "shell/shell_fixture_support.h"

namespace pimbley {
namespace {

// One table row gives the three files' contents (nullptr writes no file) and the settings expected
// after loading.
struct SettingsCase {
    const char* personalize;  // nullptr: no file
    const char* difficulty;
    const char* graphics;
    bool expectPersonalize;
    const char* expectDifficulty;
    int expectDepth;
};

class SettingsFilesTest : public ::testing::TestWithParam<SettingsCase> {
  protected:
    ScopedProgramState program;
    testing::TempProgramFolder folder;
};

// Only the first line counts, and values match regardless of case: "HARD" then "Easy" gives Hard.
// Unrecognised values fall back: "yes" is off, "Medium" and empty give lower-case "normal", and
// "24", empty and "16 " with a trailing space give 32.
TEST_P(SettingsFilesTest, ReadsFirstLineByTheRules) {
    const SettingsCase& c = GetParam();
    if (c.personalize) folder.Write("Personalize.txt", c.personalize);
    if (c.difficulty) folder.Write("DifficultyLevel.txt", c.difficulty);
    if (c.graphics) folder.Write("GraphicsMode.txt", c.graphics);
    LoadSettingsFiles();
    EXPECT_EQ(Program().settings.PersonalizeOn, c.expectPersonalize);
    EXPECT_EQ(Program().settings.DifficultyLevel, c.expectDifficulty);
    EXPECT_EQ(Program().settings.ColorDepth, c.expectDepth);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFilesTest,
    ::testing::Values(SettingsCase{nullptr, nullptr, nullptr, false, "normal", 32},
                      SettingsCase{"ON\r\n", "easy\r\n", "16\r\n", true, "Easy", 16},
                      SettingsCase{"off", "HARD\nEasy\n", "32", false, "Hard", 32},
                      SettingsCase{"yes", "Medium", "24", false, "normal", 32},
                      SettingsCase{"", "", "", false, "normal", 32},
                      // Case-insensitive file names: written on Windows as personalize.txt.
                      SettingsCase{"On", "normal", "16 ", true, "normal", 32}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) {
        // Rows have no names of their own, so the instances are named Case0, Case1 and so on by
        // their index.
        return "Case" + std::to_string(info.index);
    });

// An absent GameMode.txt is created as Normal. An existing one is read regardless of case, so
// "safe" turns safe mode on, and its text is left as written.
TEST(SettingsFiles, FirstLaunchCreatesGameModeAndReadsSafe) {
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    LoadSettingsFiles();
    EXPECT_EQ(folder.Read("GameMode.txt"), "Normal\r\n");
    EXPECT_FALSE(Program().settings.SafeMode);

    folder.Write("GameMode.txt", "safe\r\n");
    LoadSettingsFiles();
    EXPECT_TRUE(Program().settings.SafeMode);
    EXPECT_EQ(folder.Read("GameMode.txt"), "safe\r\n");  // an existing file is left alone
}

// The lower-case file is read, and saving writes into it rather than beside it. The directory scan
// checks that only one name matches regardless of case, which matters on case-sensitive file
// systems.
TEST(SettingsFiles, LowerCaseNameOnDiskIsTheSameFile) {
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    folder.Write("personalize.txt", "On\r\n");
    LoadSettingsFiles();
    EXPECT_TRUE(Program().settings.PersonalizeOn);
    Program().settings.PersonalizeOn = false;
    SaveOptions();
    EXPECT_EQ(folder.Read("personalize.txt"), "Off\r\n");
    // One file of that name, whatever its case, and no second one beside it.
    std::vector<std::string> named;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (EqualsIgnoreCase(name, "personalize.txt")) named.push_back(name);
    }
    EXPECT_EQ(named, std::vector<std::string>{"personalize.txt"});
}

// Saving turns the loaded Medium into Normal, writes the depth set in memory, and writes
// personalize as Off with CRLF endings.
TEST(SettingsFiles, SaveOptionsWritesCanonicalValues) {
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    folder.Write("DifficultyLevel.txt", "Medium");
    LoadSettingsFiles();
    Program().settings.ColorDepth = 16;
    SaveOptions();
    EXPECT_EQ(folder.Read("DifficultyLevel.txt"), "Normal\r\n");
    EXPECT_EQ(folder.Read("GraphicsMode.txt"), "16\r\n");
    EXPECT_EQ(folder.Read("personalize.txt"), "Off\r\n");
}

// ProcessGameState applies safe mode: Easy in memory, with DirectX and full screen on.
// DifficultyLevel.txt was written without a line end yet reads back as "Hard\r\n", so it keeps the
// chosen level in canonical form.
TEST(SettingsFiles, SafeModeForcesEasyButTheFileKeepsTheChoice) {
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    folder.Write("DifficultyLevel.txt", "Hard");
    folder.Write("GameMode.txt", "Safe");
    LoadSettingsFiles();
    ProcessGameState();
    EXPECT_EQ(Program().settings.DifficultyLevel, "Easy");
    EXPECT_EQ(folder.Read("DifficultyLevel.txt"), "Hard\r\n");
    EXPECT_TRUE(Program().settings.UseDirectX);
    EXPECT_TRUE(Program().settings.FullScreen);
}

// With no GameRunning.txt the last game counts as clean. The marker's On or Off text decides
// LastGameEndedUncleanly.
TEST(SettingsFiles, CrashMarker) {
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    EXPECT_FALSE(LastGameEndedUncleanly());
    WriteCrashMarker(true);
    EXPECT_EQ(folder.Read("GameRunning.txt"), "On\r\n");
    EXPECT_TRUE(LastGameEndedUncleanly());
    WriteCrashMarker(false);
    EXPECT_EQ(folder.Read("GameRunning.txt"), "Off\r\n");
    EXPECT_FALSE(LastGameEndedUncleanly());
}

}  // namespace
}  // namespace pimbley
