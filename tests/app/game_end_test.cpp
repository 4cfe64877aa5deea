// End to end, how a game ends and what it leaves: "exitgame" ends it at once,
// errors the game cannot go on from end it as a crash does, and content whose
// messages would bounce for ever is cut while the game goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_fixture_support.h"

namespace pimbley {
namespace {

using testing::GameFolder;
using testing::LinesWith;
using testing::PlayHeadless;
using testing::ProgramRun;
using testing::Script;

// A script file: `lines` between "begin" and "end", with CR LF.
std::string ScriptFile(const std::vector<std::string>& lines) {
    std::string text = "begin\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text + "end\r\n";
}

// The trace lines after the first one that contains `text`.
std::vector<std::string> After(const std::vector<std::string>& trace, const std::string& text) {
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].find(text) != std::string::npos) {
            return {trace.begin() + static_cast<std::ptrdiff_t>(i) + 1, trace.end()};
        }
    }
    return {};
}

// The names of the screen records of a saved game (its top-level records).
std::vector<std::string> SavedScreens(const std::string& saved) {
    std::vector<std::string> names;
    std::istringstream lines(saved);
    int depth = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "end") {
            --depth;
        } else if (line == "begin") {
            ++depth;
            if (depth == 2 && std::getline(lines, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                names.push_back(line);
            }
        }
    }
    return names;
}

// A sub-game screen: an object of the kind that passes "won", "lost" and
// "done" up, with one door on it. Listed last in the screen list.
void AddSubGameScreen(const GameFolder& game) {
    game.Write("Info/Screens/bobblergame.txt",
               "subgame\r\nbobblergame\r\n0\r\n0\r\n0\r\n0\r\n\\Info\\Shared\\screendata.txt\r\n"
               "<CurrentDirectory>\\bobblergamechildren.txt\r\n\r\n");
    game.Write("Info/Screens/bobblergamechildren.txt",
               "\\Info\\Objects\\doors\\floor1hall1.txt xpos_380 ypos_280\r\n");
    game.Write("Info/screens.txt",
               game.File("Info/screens.txt") + "\\Info\\Screens\\bobblergame.txt\r\n");
}

TEST(GameEnd, AMessageThatBouncesForEverIsCutReportedOnceAndTheGameGoesOn) {
    GameFolder game;
    AddSubGameScreen(game);
    const ProgramRun run = PlayHeadless(
        game, Script({"wait 100", "click 400 300", "message subgame_bobblergame",
                      // Passed up by the sub-game screen, sent back down by the layer.
                      "message toobj_floor1hall1_won", "wait 100", "message toobj_floor1hall1_won",
                      "message subgame_won", "wait 100"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> reports = LinesWith(run.trace, "messagebox");
    ASSERT_EQ(reports.size(), 1u) << run.err;
    EXPECT_NE(reports[0].find("'toobj_floor1hall1_won'"), std::string::npos) << reports[0];
    EXPECT_NE(run.err.find("toobj_floor1hall1_won"), std::string::npos) << run.err;
    // Played on: back from the sub-game to the hall, and saved at the end.
    const std::vector<std::string> later = After(run.trace, "message subgame_won");
    EXPECT_FALSE(LinesWith(later, "screen floor1hall1").empty());
    EXPECT_EQ(game.File("GameRunning.txt"), "Off\r\n");
    EXPECT_NE(game.File("userdata.txt").find("floor1hall1"), std::string::npos);
}

TEST(GameEnd, ExitGameInAScriptEndsTheGameBeforeTheNextLineOrObject) {
    GameFolder game;
    // The rest of the block would delete the saved game the end just wrote,
    // and the other dialog button, next in the click's walk, would send a message.
    game.Write("Info/Objects/buttons/quityes.scr",
               ScriptFile({"if action = mouseclick*", "mtp exitgame", "mtp resetgame", "endif"}));
    game.Write("Info/Objects/buttons/quitno.scr",
               ScriptFile({"if action = notmouseclick*", "mtp hidetype_dialog", "endif"}));
    const ProgramRun run = PlayHeadless(
        game, Script({"wait 100", "click 400 300", "key escape", "click 320 420", "wait 500"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(LinesWith(run.trace, "message exitgame").empty());
    const std::vector<std::string> later = After(run.trace, "message exitgame");
    EXPECT_TRUE(LinesWith(later, "message").empty()) << LinesWith(later, "message").front();
    for (const std::string& line : later) {
        EXPECT_TRUE(line.find(" stopsound ") != std::string::npos) << line;
    }
    EXPECT_EQ(game.File("GameRunning.txt"), "Off\r\n");
    EXPECT_NE(game.File("userdata.txt").find("floor1hall1"), std::string::npos);
}

TEST(GameEnd, FatalContentEndsTheGameAsACrashDoes) {
    GameFolder game;
    // The patient's frames cannot be placed: met when the patient room is built.
    game.Write("Info/Objects/patient/patientframes.txt",
               "face\r\nnothing\r\nstable+0\r\nstable\r\n0\r\n0\r\n20\r\n20\r\n-\r\n");
    const ProgramRun first = PlayHeadless(game, Script({"wait 100", "click 400 300"}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string saved = game.File("userdata.txt");
    const std::string help = game.File("HelpSys.txt");
    ASSERT_NE(saved, "<missing>");

    const ProgramRun run = PlayHeadless(
        game, Script({"wait 100", "click 400 300", "click 320 220", "click 120 220", "wait 500"}));
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_EQ(LinesWith(run.trace, "messagebox Error: Cannot have the line 'stable+0'").size(), 1u);
    EXPECT_TRUE(LinesWith(run.trace, "screen floor1door1room").empty());
    EXPECT_EQ(game.File("GameRunning.txt"), "On\r\n");
    // The halls were saved as they were reached; the half-built room never is.
    EXPECT_NE(game.File("userdata.txt"), saved);
    const std::vector<std::string> screens = SavedScreens(game.File("userdata.txt"));
    EXPECT_NE(std::find(screens.begin(), screens.end(), "floor1hall2"), screens.end());
    EXPECT_EQ(std::find(screens.begin(), screens.end(), "floor1door1room"), screens.end());
    EXPECT_EQ(game.File("HelpSys.txt"), help);
}

}  // namespace
}  // namespace pimbley
