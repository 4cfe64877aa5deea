// The player's program folder of an installed game: where it is, when its copy
// of the installed content is made again, and that the player's own files
// survive every restaging.
#include "app/player_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// An installed prefix (bin/ and share/pimbley/Info) and a player's data folder.
class Installed : public ::testing::Test {
  protected:
    // The installed release has two content files and a version file, and bin/ starts with no
    // content of its own, so the default-folder test picks the player's folder until it writes
    // bin/Info.
    void SetUp() override {
        fs::create_directories(prefix.path() / "bin");
        Content("Info/screens.txt", "intro\r\n");
        Content("Info/Objects/pip/pip.txt", "patient\r\n");
        Content("content-version.txt", "1.0-aaaa\n");
    }
    // Writes under share/pimbley of the prefix; tests use it to reshape the installed release
    // between StagePlayerFolder calls.
    void Content(const std::string& relative, const std::string& bytes) {
        prefix.Write("share/pimbley/" + relative, bytes);
    }
    std::string InstalledTree() const { return (prefix.path() / "share/pimbley").string(); }
    // The fixture never creates this folder, so StagePlayerFolder's first call must create it.
    std::string Player() const { return (home.path() / "pimbley").string(); }
    // A file that is not there reads back as "<missing>", which the restaging test relies on.
    std::string PlayerFile(const std::string& relative) const {
        return home.Read("pimbley/" + relative);
    }

    TempFolder prefix;
    TempFolder home;
};

// The first call copies and writes the installed content-version.txt text as the staged version; a
// second call with that version unchanged copies nothing.
TEST_F(Installed, FirstStartCopiesTheContentAndLaterStartsKeepTheCopy) {
    StageResult first = StagePlayerFolder(InstalledTree(), Player());
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_TRUE(first.copied);
    EXPECT_EQ(PlayerFile("Info/Objects/pip/pip.txt"), "patient\r\n");
    EXPECT_EQ(PlayerFile(kStagedVersionFile), "1.0-aaaa\n");

    // The game changes its copy (script variants); the same version keeps it.
    home.Write("pimbley/Info/Objects/pip/pip.txt", "variant\r\n");
    // The installed version still matches the staged one, so the game's edited copy must not be
    // overwritten.
    StageResult second = StagePlayerFolder(InstalledTree(), Player());
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_FALSE(second.copied);
    EXPECT_EQ(PlayerFile("Info/Objects/pip/pip.txt"), "variant\r\n");
}

// Checks that each content folder is replaced as a whole rather than merged, while the player's
// files at the top of the folder are left alone.
TEST_F(Installed, ANewContentVersionReplacesInfoAndKeepsThePlayersFiles) {
    ASSERT_TRUE(StagePlayerFolder(InstalledTree(), Player()).ok);
    const char* playerFiles[] = {"userdata.txt",      "HelpSys.txt",  "DifficultyLevel.txt",
                                 "GameRunning.txt",   "general.txt",  "Personalize.txt",
                                 "screenshots/a.png", "GameMode.txt", "GraphicsMode.txt"};
    // Each player file holds its own name, so one loop later checks every file against its name.
    for (const char* file : playerFiles) home.Write(std::string("pimbley/") + file, file);
    home.Write("pimbley/Info/Objects/pip/pip.txt", "variant\r\n");

    // A new release: one file changed, one gone, one added.
    Content("Info/screens.txt", "intro\r\nhall\r\n");
    // A file dropped from the release must vanish from the player's copy, which only a
    // whole-folder replacement gives.
    fs::remove(prefix.path() / "share/pimbley/Info/Objects/pip/pip.txt");
    Content("Info/Objects/lulu/lulu.txt", "patient\r\n");
    Content("content-version.txt", "1.1-bbbb\n");

    StageResult staged = StagePlayerFolder(InstalledTree(), Player());
    ASSERT_TRUE(staged.ok) << staged.error;
    EXPECT_TRUE(staged.copied);
    EXPECT_EQ(PlayerFile("Info/screens.txt"), "intro\r\nhall\r\n");
    EXPECT_EQ(PlayerFile("Info/Objects/pip/pip.txt"), "<missing>");
    EXPECT_EQ(PlayerFile("Info/Objects/lulu/lulu.txt"), "patient\r\n");
    EXPECT_EQ(PlayerFile(kStagedVersionFile), "1.1-bbbb\n");
    for (const char* file : playerFiles) EXPECT_EQ(PlayerFile(file), file) << file;
    // The swap goes through Info.staging and Info.old beside Info; neither may remain after a
    // successful restaging.
    EXPECT_FALSE(fs::exists(home.path() / "pimbley/Info.staging"));
    EXPECT_FALSE(fs::exists(home.path() / "pimbley/Info.old"));
}

// Without content-version.txt the version is computed from the installed files themselves, which
// is why changing a file changes it.
TEST_F(Installed, EveryContentFolderIsStagedTheEasyPuzzlesToo) {
    // On "Easy" the puzzle boards are read from InfoEasy, beside Info.
    Content("InfoEasy/Puzzles/Puzzle1.txt", "easy board\r\n");
    fs::remove(prefix.path() / "share/pimbley/content-version.txt");
    ASSERT_TRUE(StagePlayerFolder(InstalledTree(), Player()).ok);
    EXPECT_EQ(PlayerFile("InfoEasy/Puzzles/Puzzle1.txt"), "easy board\r\n");
    EXPECT_EQ(PlayerFile("Info/screens.txt"), "intro\r\n");

    // A change in InfoEasy alone is a new content version, and restages it.
    const std::string before = InstalledContentVersion(InstalledTree());
    Content("InfoEasy/Puzzles/Puzzle1.txt", "easier board\r\n");
    EXPECT_NE(InstalledContentVersion(InstalledTree()), before);
    StageResult staged = StagePlayerFolder(InstalledTree(), Player());
    ASSERT_TRUE(staged.ok) << staged.error;
    EXPECT_TRUE(staged.copied);
    EXPECT_EQ(PlayerFile("InfoEasy/Puzzles/Puzzle1.txt"), "easier board\r\n");
    // Both content folders, Info and InfoEasy, go through the same staging and old names, and all
    // four must be cleaned up.
    for (const char* left : {"InfoEasy.staging", "InfoEasy.old", "Info.staging", "Info.old"})
        EXPECT_FALSE(fs::exists(home.path() / "pimbley" / left)) << left;
}

// The installed file is made read-only; its copy must still be owner-writable, since the game
// rewrites its copy (script variants).
TEST_F(Installed, ReadOnlyInstalledFilesGiveAWritableCopy) {
    const fs::path file = prefix.path() / "share/pimbley/Info/screens.txt";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(StagePlayerFolder(InstalledTree(), Player()).ok);
    const fs::perms copied = fs::status(home.path() / "pimbley/Info/screens.txt").permissions();
    EXPECT_NE(copied & fs::perms::owner_write, fs::perms::none);
}

// No staged version was recorded, so the next call must stage again, discard the half-written
// Info.staging, and still keep the player's files.
TEST_F(Installed, AnInterruptedStagingIsFinishedAtTheNextStart) {
    // A start that died after copying but before recording the version.
    home.Write("pimbley/Info.staging/half.txt", "half");
    home.Write("pimbley/Info/screens.txt", "old\r\n");
    home.Write("pimbley/userdata.txt", "saved");
    StageResult staged = StagePlayerFolder(InstalledTree(), Player());
    ASSERT_TRUE(staged.ok) << staged.error;
    EXPECT_TRUE(staged.copied);
    EXPECT_EQ(PlayerFile("Info/screens.txt"), "intro\r\n");
    EXPECT_FALSE(fs::exists(home.path() / "pimbley/Info.staging"));
    EXPECT_EQ(PlayerFile("userdata.txt"), "saved");
}

// With no version file, an unchanged tree must still compare equal across calls so nothing is
// copied twice.
TEST_F(Installed, WithoutAVersionFileAChangedFileStillRestages) {
    fs::remove(prefix.path() / "share/pimbley/content-version.txt");
    const std::string before = InstalledContentVersion(InstalledTree());
    ASSERT_TRUE(StagePlayerFolder(InstalledTree(), Player()).ok);
    // The second call sees the same computed version and skips the copy.
    EXPECT_FALSE(StagePlayerFolder(InstalledTree(), Player()).copied);

    Content("Info/screens.txt", "intro\r\nelevator\r\n");
    EXPECT_NE(InstalledContentVersion(InstalledTree()), before);
    StageResult staged = StagePlayerFolder(InstalledTree(), Player());
    EXPECT_TRUE(staged.copied);
    EXPECT_EQ(PlayerFile("Info/screens.txt"), "intro\r\nelevator\r\n");
}

// ChooseDefaultProgramFolder takes the program's folder and a lookup that returns the player's
// folder, or fills `problem` and returns nothing.
TEST_F(Installed, TheDefaultFolderDependsOnWhereTheProgramLies) {
    const std::string bin = (prefix.path() / "bin").string();

    // Installed: the player's folder, staged.
    const PlayerFolderLookup player = [&](std::string&) {
        return std::optional<std::string>(Player());
    };
    // The text placed in `problem` ends up in parentheses at the end of the reported error.
    const PlayerFolderLookup none = [](std::string& problem) {
        problem = "set HOME";
        return std::optional<std::string>();
    };
    // bin has no Info here, so the player's folder is chosen and staged as a side effect, as the
    // read below shows.
    DefaultFolder installed = ChooseDefaultProgramFolder(bin, player);
    EXPECT_EQ(installed.error, "");
    EXPECT_EQ(installed.folder, Player());
    EXPECT_EQ(PlayerFile("Info/screens.txt"), "intro\r\n");

    // No usable home: an error, and nothing is written anywhere.
    DefaultFolder homeless = ChooseDefaultProgramFolder(bin, none);
    EXPECT_EQ(homeless.folder, "");
    EXPECT_EQ(homeless.error, "there is no folder for the player's files (set HOME)");

    // A program folder with its own content (the build tree): used as it is.
    prefix.Write("bin/Info/screens.txt", "own\r\n");
    // With bin holding Info, bin is chosen even though the lookup fails, and no error is reported.
    DefaultFolder own = ChooseDefaultProgramFolder(bin, none);
    EXPECT_EQ(own.error, "");
    EXPECT_EQ(own.folder, bin);

    // Neither: the program's folder, whose missing content is reported later.
    TempFolder bare;
    // A bare temporary folder has no installed tree to stage from, so it comes back as it is even
    // with a working lookup.
    EXPECT_EQ(ChooseDefaultProgramFolder(bare.str(), player).folder, bare.str());
}

TEST_F(Installed, AFolderThatCannotBeCreatedIsReported) {
    // A regular file named blocked makes creating blocked/pimbley fail, and the error must name
    // that path.
    home.Write("blocked", "a file where the folder should be");
    StageResult staged =
        StagePlayerFolder(InstalledTree(), (home.path() / "blocked/pimbley").string());
    EXPECT_FALSE(staged.ok);
    EXPECT_NE(staged.error.find("blocked"), std::string::npos);
}

}  // namespace
}  // namespace pimbley
