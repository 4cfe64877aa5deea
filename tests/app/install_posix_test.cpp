// The installed game: `cmake --install` into a temporary prefix, then the
// installed program started as the desktop entry starts it, with a temporary
// XDG_DATA_HOME. It must stage the player's folder, save there and nowhere
// else, and keep the saved game when a new release changes the content.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/child_process_support.h"
#include "app/player_folder.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FileText;
using testing::RunToEnd;
using testing::TempFolder;

// Every file under `root` with its size and time, to see whether anything wrote there.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        files[entry.path().lexically_relative(root).string()] =
            std::to_string(entry.file_size()) + "@" +
            std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    return files;
}

// The Exec= command of a desktop entry.
std::string ExecOf(const std::string& desktopEntry) {
    std::istringstream lines(desktopEntry);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Exec=")) return line.substr(5);
    }
    return {};
}

class InstalledGame : public ::testing::Test {
  protected:
    void SetUp() override {
        // The game's build tree holds the install script beside the program.
        const fs::path build = fs::path(PIMBLEY_BINARY).parent_path();
        ASSERT_TRUE(fs::exists(build / "cmake_install.cmake")) << build;
        const auto status =
            RunToEnd({"cmake", "--install", build.string(), "--prefix", prefix.str()}, {},
                     work.path() / "install.log", 300s);
        ASSERT_EQ(status, 0) << FileText(work.path() / "install.log");
    }

    // Runs the installed program headless, as the desktop entry names it, on
    // the input script `script`; its exit status. The trace goes to `trace`.
    int Play(const std::string& script, const std::string& trace) {
        const std::string exec =
            ExecOf(FileText(prefix.path() / "share/applications/pimbley.desktop"));
        EXPECT_EQ(exec, "pimbley");
        const fs::path input = work.Write("input-" + trace, script);
        const testing::EnvironmentChanges env = {{"XDG_DATA_HOME", data.str()},
                                                 {"HOME", (data.path() / "home").string()}};
        // env looks the command up on the PATH it was given, as a desktop would.
        const auto status = RunToEnd(
            {"env", "PATH=" + (prefix.path() / "bin").string() + ":/usr/bin:/bin", exec,
             "--headless", "--input", input.string(), "--trace", (work.path() / trace).string()},
            env, work.path() / (trace + ".log"), 120s);
        EXPECT_TRUE(status.has_value());
        return status.value_or(-1);
    }
    std::string Log(const std::string& trace) const { return work.Read(trace + ".log"); }
    std::string Player(const std::string& relative) const {
        return data.Read("pimbley/" + relative);
    }

    TempFolder prefix;
    TempFolder data;
    TempFolder work;
};

TEST_F(InstalledGame, HoldsTheGameItsContentAndItsDesktopFiles) {
    for (const char* file :
         {"bin/pimbley", "bin/pimbley_check_content", "share/pimbley/Info/screens.txt",
          "share/pimbley/InfoEasy/Puzzles/Puzzle1.txt", "share/pimbley/content-version.txt",
          "share/applications/pimbley.desktop", "share/icons/hicolor/128x128/apps/pimbley.png",
          "share/man/man6/pimbley.6", "share/doc/pimbley/README.md",
          "share/doc/pimbley/CHANGELOG.md"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix.path() / file)) << file;
    }
    EXPECT_EQ(prefix.Read("share/pimbley/Info/screens.txt"),
              FileText(fs::path(PIMBLEY_DEMO) / "Info/screens.txt"));
    // The icon is a PNG and the manual page carries the options of --help.
    EXPECT_EQ(prefix.Read("share/icons/hicolor/128x128/apps/pimbley.png").substr(1, 3), "PNG");
    const std::string man = prefix.Read("share/man/man6/pimbley.6");
    EXPECT_TRUE(man.starts_with(".TH PIMBLEY 6"));
    EXPECT_NE(man.find("\\-\\-program\\-folder DIR"), std::string::npos);
}

TEST_F(InstalledGame, PlaysInThePlayersFolderAndKeepsTheSaveAcrossAContentUpdate) {
    const auto installedBefore = Snapshot(prefix.path());
    // Through the intro into the first hall, the tool room and a tool picked up.
    const std::string play =
        "wait 7000\nclick 400 520\nwait 14000\nclick 395 360\nwait 6000\nclick 240 175\n"
        "wait 7000\nclose\n";
    ASSERT_EQ(Play(play, "first.txt"), 0) << Log("first.txt");
    EXPECT_NE(work.Read("first.txt").find(" screen introscreen\n"), std::string::npos);

    // Staged, and everything written went to the player's folder.
    EXPECT_EQ(Player("Info/screens.txt"), prefix.Read("share/pimbley/Info/screens.txt"));
    EXPECT_EQ(Player(kStagedVersionFile), prefix.Read("share/pimbley/content-version.txt"));
    EXPECT_EQ(Player("GameRunning.txt"), "Off\r\n");
    const std::string saved = Player("userdata.txt");
    const std::string help = Player("HelpSys.txt");
    // The stethoscope was picked up in the tool room and sits in the tool bar.
    ASSERT_NE(saved.find("stethoscopetool"), std::string::npos) << saved;
    ASSERT_NE(saved.find("floor1emptyroom"), std::string::npos) << saved;
    ASSERT_NE(help, "<missing>");
    EXPECT_EQ(Snapshot(prefix.path()), installedBefore) << "the installed tree was written to";
    EXPECT_FALSE(fs::exists(data.path() / "home")) << "XDG_DATA_HOME wins over HOME";

    // A new release: changed content and a new version. The player changed a setting.
    prefix.Write("share/pimbley/Info/new-in-this-release.txt", "new\r\n");
    prefix.Write("share/pimbley/content-version.txt", "9.9.9-test\n");
    data.Write("pimbley/DifficultyLevel.txt", "Hard\r\n");
    ASSERT_EQ(Play("wait 100\nclose\n", "second.txt"), 0) << Log("second.txt");

    EXPECT_EQ(Player("Info/new-in-this-release.txt"), "new\r\n");
    EXPECT_EQ(Player(kStagedVersionFile), "9.9.9-test\n");
    EXPECT_EQ(Player("DifficultyLevel.txt"), "Hard\r\n");
    EXPECT_EQ(Player("HelpSys.txt"), help);
    // The saved game was restored (and saved again with it): a fresh game
    // would have neither the tool nor the tool room.
    const std::string again = Player("userdata.txt");
    EXPECT_NE(again.find("stethoscopetool"), std::string::npos) << again;
    EXPECT_NE(again.find("floor1emptyroom"), std::string::npos) << again;
}

TEST_F(InstalledGame, OnEasyThePuzzleLabsFindTheirEasyBoards) {
    // The player chose "Easy": the boards come from InfoEasy, beside Info.
    data.Write("pimbley/DifficultyLevel.txt", "Easy\r\n");
    ASSERT_EQ(Play("wait 1000\nmessage cs_puzzlescreen1\nwait 2000\nclose\n", "easy.txt"), 0)
        << Log("easy.txt");
    const std::string trace = work.Read("easy.txt");
    EXPECT_NE(trace.find(" screen puzzlescreen1\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find(" messagebox "), std::string::npos) << trace;
    EXPECT_EQ(Player("InfoEasy/Puzzles/Puzzle1.txt"),
              prefix.Read("share/pimbley/InfoEasy/Puzzles/Puzzle1.txt"));
}

}  // namespace
}  // namespace pimbley
