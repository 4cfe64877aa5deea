// The same seeded sessions replayed by this build and by the Windows build
// (under Wine) give the same traces, tree dumps included, the same
// screenshots pixel for pixel and the same saved game: the demo's whole
// playthrough, a round of each cell game and the light lab.
// tools/test-windows.sh names the Windows program in PIMBLEY_WINDOWS_GAME;
// without it there is no second build to compare with, and the test says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using testing::DemoFolder;
using testing::DemoRun;
using testing::TempFolder;

// The command that starts the Windows build (Wine's own messages are left
// out by WINEDEBUG=-all, which tools/test-windows.sh sets), or empty when none
// is named.
std::vector<std::string> WindowsGame() {
    const char* exe = std::getenv("PIMBLEY_WINDOWS_GAME");
    if (exe == nullptr || *exe == '\0') return {};
    return {"wine", exe};
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Plays `script` on both builds, each on its own copy of the demo, and
// compares everything the runs left behind.
void ExpectTheSameOnWindows(const std::string& script) {
    DemoFolder linuxFolder, windowsFolder;
    TempFolder linuxShots, windowsShots;
    const DemoRun linuxRun = testing::PlayDemoScript(linuxFolder, script, linuxShots.path());
    const DemoRun windowsRun =
        testing::PlayDemoScriptWith(WindowsGame(), windowsFolder, script, windowsShots.path());
    ASSERT_EQ(linuxRun.exitCode, 0) << linuxRun.err;
    ASSERT_GT(linuxRun.trace.size(), 10u);
    EXPECT_EQ(windowsRun.exitCode, linuxRun.exitCode) << windowsRun.err;
    EXPECT_EQ(windowsRun.err, linuxRun.err);
    EXPECT_EQ(windowsRun.trace, linuxRun.trace);

    const std::set<std::string> shots = Names(linuxShots.path());
    EXPECT_EQ(Names(windowsShots.path()), shots);
    for (const std::string& shot : shots) {
        const std::string linuxPng = testing::ReadBytes(linuxShots.path() / shot).value_or("");
        const std::string windowsPng = testing::ReadBytes(windowsShots.path() / shot).value_or("");
        EXPECT_EQ(testing::ComparePictures(linuxPng, windowsPng), "") << shot;
    }
    // The files the game wrote into its folder: byte for byte (line ends too).
    for (const char* file : {"userdata.txt", "HelpSys.txt", "GameRunning.txt"}) {
        EXPECT_EQ(testing::ReadBytes(windowsFolder.path() / file),
                  testing::ReadBytes(linuxFolder.path() / file))
            << file;
    }
}

class SameResults : public ::testing::Test {
  protected:
    void SetUp() override {
        if (WindowsGame().empty()) GTEST_SKIP() << "PIMBLEY_WINDOWS_GAME names no Windows build";
    }
};

TEST_F(SameResults, TheDemosPlaythroughWithATreeAtEveryScreenshot) {
    const std::string all =
        testing::ReadBytes(fs::path(PIMBLEY_DEMO) / "playthrough.txt").value_or("");
    ASSERT_FALSE(all.empty());
    std::string script;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(start, end - start);
        script += line + "\n";
        if (line.rfind("screenshot ", 0) == 0) script += "tree\n";
        start = end + 1;
    }
    ExpectTheSameOnWindows(script);
}

TEST_F(SameResults, AWonBobblerRound) {
    const std::string start = testing::PlaythroughUntil("screenshot 06pipcured.png");
    ASSERT_FALSE(start.empty());
    const std::string intoGame = start + testing::kHand + testing::kPipHead + "wait 3000\n" +
                                 testing::kPlay + "wait 2000\ntree\n";
    DemoFolder folder;
    TempFolder shots;
    const DemoRun first = testing::PlayDemoScript(folder, intoGame, shots.path());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::vector<testing::TreeObject> good, bad;
    for (const testing::TreeObject& o : testing::LastTree(first.trace)) {
        if (o.path.rfind("bobblergame/playarea/cell", 0) != 0 || !o.visible) continue;
        (o.kind == "bad" ? bad : good).push_back(o);
    }
    ASSERT_FALSE(bad.empty());
    std::string unreachable;
    const std::optional<std::string> clicks = testing::GermClicks(good, bad, unreachable);
    ASSERT_TRUE(clicks.has_value()) << unreachable;
    ExpectTheSameOnWindows(intoGame + *clicks + "wait 500\ntree\nscreenshot won.png\nwait 3000\n");
}

TEST_F(SameResults, ABreakerRound) {
    const std::string start = testing::PlaythroughUntil("screenshot 06pipcured.png");
    ASSERT_FALSE(start.empty());
    std::string script = start + testing::kHand + testing::kPipArm + "wait 3000\n" +
                         testing::kAgain + "move 0 550\nwait 5000\nscreenshot breaker.png\n";
    for (int ball = 0; ball < 3; ++ball) {
        script += "wait 40000\ntree\n";
        if (ball < 2) script += testing::kAgain + std::string("move 0 550\n");
    }
    ExpectTheSameOnWindows(script + "wait 3000\n");
}

TEST_F(SameResults, AWonShooterRound) {
    const std::string start = testing::PlaythroughUntil("screenshot 12lulucured.png");
    ASSERT_FALSE(start.empty());
    std::string script =
        start + testing::kHand + "click 480 260\nwait 3000\n" + testing::kPlay + "move 760 560\n";
    for (int i = 0; i < 200; ++i) {
        script += "click " + std::to_string(60 + (i * 37) % 620) + " 150\nwait 300\n";
        if (i == 20) script += "screenshot shooter.png\n";
    }
    ExpectTheSameOnWindows(script + "tree\n");
}

TEST_F(SameResults, TheLightLabSolved) {
    ExpectTheSameOnWindows(std::string(testing::kSolveLightLab) + "screenshot lab.png\ntree\n");
}

}  // namespace
}  // namespace pimbley
