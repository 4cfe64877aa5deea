// The demo's three cell games, each played for one round by the built
// program, headless with a fixed seed: Pip is cured (the first part of the
// demo's playthrough), then a cured patient clicked with the hand starts the
// game. Where the cells are comes from the runner's "tree" dump of a first
// run; a second run with the same seed and input sees them in the same places,
// which is what makes a recorded session replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo_support.h"
#include "support/bmp_fixture_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using testing::ContainsInOrder;
using testing::DemoFolder;
using testing::DemoRun;
using testing::GermClicks;
using testing::Inside;
using testing::kAgain;
using testing::kHand;
using testing::kPipArm;
using testing::kPipHead;
using testing::kPlay;
using testing::LastTree;
using testing::PlaythroughUntil;
using testing::ReadBytes;
using testing::TempFolder;
using testing::TraceTexts;
using testing::TreeObject;

DemoRun Play(const std::string& script) {
    DemoFolder folder;
    TempFolder shots;
    return testing::PlayDemoScript(folder, script, shots.path());
}

// The screen changes and the sounds of a run, in order: "screen NAME",
// "sound PATH".
std::vector<std::string> ScreensAndSounds(const std::vector<std::string>& trace) {
    std::vector<std::string> events;
    for (const std::string& line : trace) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string rest = line.substr(space + 1);
        if (rest.rfind("screen ", 0) == 0 || rest.rfind("sound ", 0) == 0) events.push_back(rest);
    }
    return events;
}

// The sounds started while the screen `screen` was showing.
std::vector<std::string> SoundsOn(const std::vector<std::string>& trace,
                                  const std::string& screen) {
    std::vector<std::string> sounds;
    bool on = false;
    for (const std::string& event : ScreensAndSounds(trace)) {
        if (event.rfind("screen ", 0) == 0) on = event == "screen " + screen;
        if (on && event.rfind("sound ", 0) == 0) sounds.push_back(event.substr(6));
    }
    return sounds;
}

// The state of `path` in each "tree" of the trace that holds it.
std::vector<std::string> StatesOf(const std::vector<std::string>& trace, const std::string& path) {
    std::vector<std::string> states;
    for (const std::string& line : trace) {
        std::istringstream in(line);
        std::string time, word, at, kind, x, y, w, h, visible, state;
        if (in >> time >> word >> at >> kind >> x >> y >> w >> h >> visible >> state &&
            word == "object" && at == path)
            states.push_back(state);
    }
    return states;
}

// Back in the patient's room after the round: the card that ends it shows
// with its tune, then the patient speaks the words that fit the result.
void CheckBackWithPatient(const DemoRun& run, const std::string& game, const std::string& result,
                          const std::string& room, const std::string& patient) {
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    std::string why;
    EXPECT_TRUE(ContainsInOrder(TraceTexts(run.trace, "screen"), {game, room}, why)) << why;
    EXPECT_TRUE(ContainsInOrder(TraceTexts(run.trace, "message"),
                                {"subgame_" + game, "subgame_" + result, "subgamedone"}, why))
        << why;
    EXPECT_TRUE(
        ContainsInOrder(ScreensAndSounds(run.trace),
                        {"screen " + room, "sound \\Info\\Objects\\result\\" + result + ".wma",
                         "sound \\Info\\Objects\\" + patient + "\\sounds\\cured" + result + ".wma"},
                        why))
        << why;
    // The card went back to showing nothing once its tune was over.
    const std::vector<std::string> card = StatesOf(run.trace, room + "/result");
    ASSERT_FALSE(card.empty());
    EXPECT_EQ(card.back(), "default");
    // The doctor's "floor done" line was kept from the game screen.
    for (const std::string& sound : SoundsOn(run.trace, game)) {
        EXPECT_EQ(sound.find("floordone"), std::string::npos) << sound;
    }
}

void CheckBackWithPip(const DemoRun& run, const std::string& game, const std::string& result) {
    CheckBackWithPatient(run, game, result, "floor1door1room", "pip");
}

TEST(DemoCellGames, PipsBobblerRoundIsWonByCatchingEveryGerm) {
    const std::string start = PlaythroughUntil("screenshot 06pipcured.png");
    ASSERT_FALSE(start.empty());
    const std::string intoGame =
        start + kHand + kPipHead + "wait 3000\n" + kPlay + "wait 2000\ntree\n";
    const DemoRun first = Play(intoGame);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<TreeObject> tree = LastTree(first.trace);
    std::vector<TreeObject> good, bad;
    for (const TreeObject& o : tree) {
        if (o.path.rfind("bobblergame/playarea/cell", 0) != 0 || !o.visible) continue;
        (o.kind == "bad" ? bad : good).push_back(o);
    }
    ASSERT_EQ(good.size(), 15u);
    ASSERT_EQ(bad.size(), 15u);

    std::string unreachable;
    const std::optional<std::string> germClicks = GermClicks(good, bad, unreachable);
    ASSERT_TRUE(germClicks) << unreachable << " is under friendly cells";
    const std::string& clicks = *germClicks;
    const DemoRun run = Play(intoGame + clicks + "wait 500\ntree\nwait 10000\ntree\n");
    CheckBackWithPip(run, "bobblergame", "won");
    // Up to its "tree" the second run repeats the first line for line, and its
    // "tree" shows the cells where the first one did.
    const std::string& last = first.trace.back();
    const long treeTime = std::stol(last.substr(0, last.find(' ')));
    std::vector<std::string> before, dump;
    for (const std::string& line : first.trace) {
        const long time = std::stol(line.substr(0, line.find(' ')));
        if (time < treeTime) before.push_back(line);
        if (time == treeTime && line.find(" object ") != std::string::npos) dump.push_back(line);
    }
    ASSERT_GT(before.size(), 30u);
    ASSERT_GE(run.trace.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), run.trace.begin()));
    std::string why;
    EXPECT_TRUE(ContainsInOrder(run.trace, dump, why)) << why;
    // Every germ was caught, and no life was lost on the way.
    const std::vector<std::string> sounds = TraceTexts(run.trace, "sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "\\Info\\cellgames\\hit.wma"), 15);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "\\Info\\cellgames\\owww.wma"), 0);
    const std::vector<std::string> lives = StatesOf(run.trace, "bobblergame/lives");
    ASSERT_FALSE(lives.empty());
    for (const std::string& state : lives) EXPECT_EQ(state, "default");
}

// Leaving a game screen and coming back to it from the cache turns its play
// area on again. The round played then is a fresh one: only its own cells are
// in the play area, and catching every germ on screen wins it.
TEST(DemoCellGames, ABobblerScreenEnteredAgainFromTheCachePlaysARoundThatCanBeWon) {
    const std::string intoGameAgain = std::string(
                                          "wait 1000\nmessage cs_bobblergame\nwait 2000\n"
                                          "message cs_floor1hall1\nwait 1000\n"
                                          "message screenprevious\nwait 2000\n"
                                          // A screen changed by a message lets the next click
                                          // pass by.
                                          "click 60 40\n") +
                                      kPlay + "wait 1000\ntree\n";
    const DemoRun first = Play(intoGameAgain);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(
        TraceTexts(first.trace, "screen"),
        (std::vector<std::string>{"introscreen", "bobblergame", "floor1hall1", "bobblergame"}));
    std::vector<TreeObject> good, bad;
    int cells = 0;
    for (const TreeObject& o : LastTree(first.trace)) {
        if (o.path.rfind("bobblergame/playarea/cell", 0) != 0) continue;
        ++cells;
        if (o.visible) (o.kind == "bad" ? bad : good).push_back(o);
    }
    EXPECT_EQ(cells, 30);
    ASSERT_EQ(good.size(), 15u);
    ASSERT_EQ(bad.size(), 15u);

    std::string unreachable;
    const std::optional<std::string> germClicks = GermClicks(good, bad, unreachable);
    ASSERT_TRUE(germClicks) << unreachable << " is under friendly cells";
    const DemoRun run = Play(intoGameAgain + *germClicks + "wait 2000\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> sounds = TraceTexts(run.trace, "sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "\\Info\\cellgames\\hit.wma"), 15);
    std::string why;
    EXPECT_TRUE(ContainsInOrder(TraceTexts(run.trace, "message"),
                                {"hideobj_Play1", "subgame_won", "subgamedone"}, why))
        << why;
}

TEST(DemoCellGames, PipsBobblerRoundIsLostByClickingAFriendlyCellFiveTimes) {
    const std::string start = PlaythroughUntil("screenshot 06pipcured.png");
    ASSERT_FALSE(start.empty());
    const std::string intoGame =
        start + kHand + kPipHead + "wait 3000\n" + kPlay + "wait 2000\ntree\n";
    const DemoRun first = Play(intoGame);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // A point of a friendly cell that no other cell's box holds (a germ there
    // would be caught instead, a second friendly cell would cost a second life).
    const std::vector<TreeObject> tree = LastTree(first.trace);
    std::string point;
    for (const TreeObject& cell : tree) {
        if (!point.empty()) break;
        if (cell.path.rfind("bobblergame/playarea/cell", 0) != 0 || cell.kind != "good") continue;
        const int x = cell.x + cell.w / 2, y = cell.y + cell.h / 2;
        if (x <= 0 || x >= 800 || y <= 0 || y >= 600) continue;
        const bool covered = std::any_of(tree.begin(), tree.end(), [&](const TreeObject& o) {
            return o.path != cell.path && o.path.rfind("bobblergame/playarea/cell", 0) == 0 &&
                   o.visible && Inside(o, x, y);
        });
        if (!covered) point = "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    ASSERT_FALSE(point.empty());
    // Five clicks at once, before the cell moves on: a life each. The
    // counter shows one heart fewer after each of the first four.
    std::string clicks;
    for (int i = 0; i < 4; ++i) clicks += point;
    const DemoRun run = Play(intoGame + clicks + "tree\n" + point + "wait 10000\ntree\n");
    CheckBackWithPip(run, "bobblergame", "lost");
    const std::vector<std::string> sounds = TraceTexts(run.trace, "sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "\\Info\\cellgames\\owww.wma"), 5);
    // Each miss went from the cell's script to the counter.
    const std::vector<std::string> messages = TraceTexts(run.trace, "message");
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                         "toscreen_currentscreen_toobj_lives_incrementstate"),
              5);
    EXPECT_EQ(StatesOf(run.trace, "bobblergame/lives"),
              (std::vector<std::string>{"default", "better4"}));
}

TEST(DemoCellGames, PipsBreakerRoundIsLostWithThreeBubbles) {
    const std::string start = PlaythroughUntil("screenshot 06pipcured.png");
    ASSERT_FALSE(start.empty());
    // The paddle waits at the far left; the bubble falls past it three times.
    std::string script = start + kHand + kPipArm + "wait 3000\n" + kAgain + "move 0 550\n";
    for (int ball = 0; ball < 3; ++ball) {
        script += "wait 40000\ntree\n";
        if (ball < 2) script += kAgain + std::string("move 0 550\n");
    }
    script += "wait 10000\ntree\n";
    const DemoRun run = Play(script);
    CheckBackWithPip(run, "breakergame", "lost");
    // The bubbles left, shown while playing: three, then two after AGAIN.
    EXPECT_EQ(StatesOf(run.trace, "breakergame/lives"),
              (std::vector<std::string>{"default", "better1"}));
    const std::vector<std::string> messages = TraceTexts(run.trace, "message");
    std::string why;
    // Two lost bubbles: AGAIN each time (it hides itself); the third ends it.
    EXPECT_TRUE(
        ContainsInOrder(messages, {"hideobj_replay", "hideobj_replay", "subgame_lost"}, why))
        << why;
}

TEST(DemoCellGames, PipsBreakerRoundIsWonWithAPaddleAsWideAsTheScreen) {
    const std::string start = PlaythroughUntil("screenshot 06pipcured.png");
    ASSERT_FALSE(start.empty());
    // What is checked here is how a won round ends, not a child's aim: in
    // this copy of the demo the paddle is 1600 pixels wide, so parked at the
    // left edge it never misses, and a small move every five seconds changes
    // the bubble's path until the last block is gone (seed 11 lays the blocks
    // out so that it takes about two minutes).
    DemoFolder folder;
    folder.Write("Info/breakergame/paddle.bmp",
                 testing::Bmp24Bytes(testing::SolidPixels(1600, 26, 0x5090F0)));
    std::string frames;
    for (const char* name : {"paddledefault", "paddlebad"}) {
        frames += std::string(name) +
                  "\r\nnothing\r\nstable\r\nstable\r\n0\r\n0\r\n1600\r\n26\r\nnothing\r\n";
    }
    folder.Write("Info/breakergame/paddleframes.txt", frames);
    std::string script = start + kHand + kPipArm + "wait 3000\n" + kAgain + "move 0 550\n";
    for (int i = 0; i < 16; ++i) script += "wait 5000\nmove 37 550\nwait 5000\nmove 0 550\n";
    script += "wait 10000\ntree\n";
    TempFolder shots;
    const DemoRun run = testing::PlayDemoScript(folder, script, shots.path(), 11);
    CheckBackWithPip(run, "breakergame", "won");
    // Every block was hit, and no bubble was lost.
    const std::vector<std::string> messages = TraceTexts(run.trace, "message");
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "hideobj_replay"), 0);
}

// Lulu cured: the demo's playthrough up to her cure.
std::string UntilLuluIsCured() {
    const std::string all = ReadBytes(fs::path(PIMBLEY_DEMO) / "playthrough.txt").value_or("");
    const std::size_t at = all.find("screenshot 12lulucured.png");
    return at == std::string::npos ? std::string() : all.substr(0, at);
}

TEST(DemoCellGames, LulusShooterRoundIsLostWhenTheBottleStaysUnderTheGerms) {
    const std::string start = UntilLuluIsCured();
    ASSERT_FALSE(start.empty());
    // The bottle parked under the middle of the row, never firing: the
    // germs' drops find it twice.
    const std::string script = start + kHand + "click 480 260\nwait 3000\n" + kPlay +
                               "move 300 560\ntree\nwait 240000\nwait 10000\ntree\n";
    const DemoRun run = Play(script);
    CheckBackWithPatient(run, "shootergame", "lost", "floor2door1room", "lulu");
    const std::vector<std::string> sounds = SoundsOn(run.trace, "shootergame");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "\\Info\\cellgames\\fire.wma"), 0);
    // Each of the two drops on the bottle says "Ouch!", a sound of its own: no
    // bubble was sent, so no germ was hit.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "\\Info\\shootergame\\ouch.wma"), 2);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "\\Info\\cellgames\\hit.wma"), 0);
    // While playing, the sign of the two drops shows in the top corner.
    const auto lost = std::find_if(run.trace.begin(), run.trace.end(), [](const std::string& l) {
        return l.find(" message subgame_lost") != std::string::npos;
    });
    const std::vector<TreeObject> playing = LastTree({run.trace.begin(), lost});
    const TreeObject* sign = testing::FindTreeObject(playing, "shootergame/drops");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->visible);
    EXPECT_LE(sign->x + sign->w, 220);
    EXPECT_LE(sign->y + sign->h, 60);
}

TEST(DemoCellGames, LulusShooterRoundIsWonAndRepeatsWithTheSameSeed) {
    // Lulu cured: the rest of the demo's playthrough up to her cure.
    const std::string all = ReadBytes(fs::path(PIMBLEY_DEMO) / "playthrough.txt").value_or("");
    const std::size_t at = all.find("screenshot 12lulucured.png");
    ASSERT_NE(at, std::string::npos);
    // The hand on Lulu's head; the bottle at the far right, out of the germs'
    // reach; bubbles sent up along the whole row, one every 300 ms.
    std::string script =
        all.substr(0, at) + kHand + "click 480 260\nwait 3000\n" + kPlay + "move 760 560\n";
    // (A bubble starts from the cannon line whatever the height of the click;
    // y = 150 is clear of Lulu once the game is over.)
    for (int i = 0; i < 200; ++i) {
        script += "click " + std::to_string(60 + (i * 37) % 620) + " 150\nwait 300\n";
    }
    script += "wait 10000\ntree\n";
    const DemoRun run = Play(script);
    CheckBackWithPatient(run, "shootergame", "won", "floor2door1room", "lulu");
    // Germs hit by bubbles sound like germs, never like a drop on the bottle.
    const std::vector<std::string> sounds = SoundsOn(run.trace, "shootergame");
    EXPECT_GT(std::count(sounds.begin(), sounds.end(), "\\Info\\cellgames\\hit.wma"), 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "\\Info\\shootergame\\ouch.wma"), 0);
    // Byte for byte the same run again.
    const DemoRun again = Play(script);
    EXPECT_EQ(again.trace, run.trace);
}

}  // namespace
}  // namespace pimbley
