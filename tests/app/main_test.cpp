// End to end: the built program run headless on the fixture game, driven by
// input scripts, judged by its trace, its exit status and the files it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_fixture_support.h"
#include "platform/video/png_writer.h"
#include "platform/video/surface.h"

namespace pimbley {
namespace {

using testing::Click;
using testing::ContainsInOrder;
using testing::GameFolder;
using testing::LinesWith;
using testing::PlayHeadless;
using testing::ProgramRun;
using testing::RunProgram;
using testing::Script;
using testing::Slot;

// Where things are in the fixture game (game-window pixels, inside each object).
constexpr const char* kIntroDoor = "400 300";   // intro screen -> floor1hall1
constexpr const char* kLeftDoor = "120 220";    // hall1 -> tool room, hall2 -> patient room
constexpr const char* kMiddleDoor = "320 220";  // hall1 -> hall2
constexpr const char* kRightDoor = "520 220";   // rooms -> the hall they belong to
constexpr const char* kScalpel = "110 310";     // in the tool room
constexpr const char* kThermometer = "210 310";
constexpr const char* kBandage = "310 310";
constexpr const char* kPatient = "315 270";
constexpr const char* kQuitYes = "320 420";  // the quit dialog
constexpr const char* kQuitNo = "470 420";
constexpr const char* kScrollLeft = "35 520";  // tool bar
constexpr const char* kScrollRight = "640 520";

// The first three pick-ups of every playthrough: from the intro screen through
// hall 1 into the tool room, and all three tools into the tool bar.
std::vector<std::string> CollectTools() {
    return {"wait 100",      Click(kIntroDoor),   Click(kLeftDoor), "wait 600",
            Click(kScalpel), Click(kThermometer), Click(kBandage),  "wait 600"};
}

TEST(HeadlessGame, PlaysFromTheIntroScreenToACuredPatient) {
    GameFolder game;
    std::vector<std::string> script = CollectTools();
    // The right door leads back to hall 1, the middle door to hall 2 and the left door into the
    // patient room.
    const std::vector<std::string> rest = {
        Click(kRightDoor), Click(kMiddleDoor), Click(kLeftDoor), "wait 600",
        // The newest tools show: slot 4 is the thermometer, the wrong tool.
        Click(Slot(4)), Click(kPatient), "wait 600", Click(Slot(3)), Click(kPatient),
        "wait 600",                                   // scalpel: better1
        Click(Slot(5)), Click(kPatient), "wait 600",  // bandage: cured
        Click(kRightDoor), "wait 600"};
    script.insert(script.end(), rest.begin(), rest.end());
    const ProgramRun run = PlayHeadless(game, Script(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string doctor = "\\Info\\Objects\\doctor\\sounds\\";
    const std::string patient = "\\Info\\Objects\\patient\\sounds\\";
    // EXPECT_IN_ORDER checks these lines as a subsequence, so other trace lines may come between
    // them. Each time is the script clock: clicks take none, and lines stamped during a wait carry
    // the frame time at which they happened.
    EXPECT_IN_ORDER(run.trace,
                    {
                        "0 progress 5",
                        "0 progress 100",
                        "0 sound \\info\\doodle.wma",
                        "0 screen introscreen",
                        "100 message cs_floor1hall1",
                        "100 screen floor1hall1",
                        "100 sound " + doctor + "helpmedicalbook.wma",
                        "100 message cs_floor1emptyroom",
                        "100 screen floor1emptyroom",
                        "100 sound " + doctor + "helptoolroom.wma",
                        // The doctor's help ends with its speech (0.46 s), on his next frame.
                        "600 stopsound " + doctor + "helptoolroom.wma",
                        "700 message tool_scalpel",
                        "700 message tool_yes_scalpel",
                        "700 sound \\Info\\GlobalReferences\\sounds\\ding.wma",
                        "700 message toscreen_tools_addglobalobj_scalpeltool",
                        "700 sound " + doctor + "helptoolitem.wma",
                        "700 message tool_yes_thermometer",
                        "700 message toscreen_tools_addglobalobj_thermometertool",
                        "700 message tool_yes_bandage",
                        "700 message toscreen_tools_addglobalobj_bandagetool",
                        "1300 screen floor1hall1",
                        "1300 screen floor1hall2",
                        "1300 message cs_floor1door1room",
                        "1300 screen floor1door1room",
                        "1300 sound " + doctor + "helppatientroom.wma",
                        // The wrong tool hurts; at Normal the treatment starts over.
                        "1900 message cursor_thermometer",
                        "1900 sound " + patient + "ouch.wma",
                        "2000 stopsound " + patient + "ouch.wma",
                        "2000 sound " + doctor + "startover.wma",
                        "2500 message cursor_scalpel",
                        "2500 sound " + patient + "better.wma",
                        "3100 message cursor_bandage",
                        "3100 sound " + patient + "cured.wma",
                        "3100 message playfloordone",
                        // The doctor praises the cured floor at the next screen change.
                        "3700 message cs_floor1hall2",
                        "3700 screen floor1hall2",
                        "3700 sound " + doctor + "floordone.wma",
                    });
    // One-time help plays once; the elevator was never visited.
    EXPECT_EQ(LinesWith(run.trace, " sound " + doctor + "helpmedicalbook").size(), 1u);
    EXPECT_TRUE(LinesWith(run.trace, "helpelevator").empty());
    // Off means the run ended cleanly; the killed-process test expects On instead.
    EXPECT_EQ(game.File("GameRunning.txt"), "Off\r\n");
    EXPECT_EQ(game.File("general.txt"), "") << "nothing in play writes to the event log";
}

// Escape opens the quit dialog. No closes it, and Yes then hits nothing because the dialog is
// gone. A second escape reopens it and Yes ends the game, after which the remaining script steps
// must leave no trace.
TEST(HeadlessGame, EscapeAndTheQuitDialogEndTheGame) {
    GameFolder game;
    const ProgramRun run = PlayHeadless(game, Script({
                                                  "wait 100",
                                                  Click(kIntroDoor),
                                                  "key escape",
                                                  "wait 100",
                                                  Click(kQuitNo),   // the dialog goes away
                                                  Click(kQuitYes),  // nothing there now
                                                  "key escape",
                                                  Click(kQuitYes),  // the game ends here
                                                  "wait 1000",
                                                  Click(kLeftDoor),
                                                  "message cs_elevator",
                                              }));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_IN_ORDER(run.trace, {"100 message exitondemand", "200 message endexitondemand",
                                "200 message exitondemand", "200 message exitgame",
                                "200 stopsound \\info\\doodle.wma"});
    // Exactly one exitgame line proves the first Yes, clicked without a dialog, did nothing.
    EXPECT_EQ(LinesWith(run.trace, "message exitgame").size(), 1u);
    // Nothing after the end of the game ran.
    for (const std::string& line : run.trace)
        EXPECT_TRUE(line.starts_with("0 ") || line.starts_with("100 ") || line.starts_with("200 "))
            << line;
    EXPECT_TRUE(LinesWith(run.trace, "elevator").empty());
    EXPECT_EQ(game.File("GameRunning.txt"), "Off\r\n");
    // The saved game is written as the game ends.
    EXPECT_TRUE(game.Has("userdata.txt"));
}

TEST(HeadlessGame, ASecondStartFindsTheSavedGameAndTheHelpFlags) {
    GameFolder game;
    const ProgramRun first =
        PlayHeadless(game, Script({"wait 100", Click(kIntroDoor), Click(kLeftDoor), "wait 600",
                                   Click(kScalpel), "wait 600"}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // After the first run, both the help flags file and the saved game name what happened, and the
    // second run reads them back.
    EXPECT_EQ(game.File("HelpSys.txt"), "True\r\nFalse\r\nTrue\r\nFalse\r\nTrue\r\n");
    EXPECT_NE(game.File("userdata.txt").find("scalpeltool"), std::string::npos);

    const ProgramRun second = PlayHeadless(
        game, Script({
                  "wait 100", Click(kIntroDoor), Click(kLeftDoor), "wait 600",
                  Click(kScalpel),  // picked up last time: hidden now
                  Click(Slot(4)),   // ... and in the tool bar, after the four tools it starts with
              }));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // At 700 the scalpel is taken from the tool bar. The click on its old place in the room
    // produced no tool line, as checked below.
    EXPECT_IN_ORDER(second.trace, {"100 screen floor1hall1", "100 screen floor1emptyroom",
                                   "700 message cursor_scalpel"});
    EXPECT_TRUE(LinesWith(second.trace, "helpmedicalbook").empty());
    EXPECT_TRUE(LinesWith(second.trace, "helptoolroom").empty());
    EXPECT_TRUE(LinesWith(second.trace, "tool_scalpel").empty());
}

// The first run only creates a saved game, and resetgame followed by exitgame removes it. The
// later cs_elevator message never runs because the game has already ended.
TEST(HeadlessGame, ResetGameThenExitGameLeavesNoSavedGame) {
    GameFolder game;
    ASSERT_EQ(PlayHeadless(game, Script({"wait 100", Click(kIntroDoor)})).exitCode, 0);
    ASSERT_TRUE(game.Has("userdata.txt"));

    const ProgramRun run =
        PlayHeadless(game, Script({"wait 100", Click(kIntroDoor), "message resetgame",
                                   "message exitgame", "message cs_elevator"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(game.Has("userdata.txt"));
    EXPECT_EQ(game.File("GameRunning.txt"), "Off\r\n");
    // After the reset, the help flags differ from those a played first run leaves.
    EXPECT_EQ(game.File("HelpSys.txt"), "True\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\n");
    EXPECT_TRUE(LinesWith(run.trace, "cs_elevator").empty());
}

// The bar starts with four tools (hand, medical book and two more); the scalpel, thermometer and
// bandage make seven. Six show at once, so the bar scrolls left back to the hand. Scrolling right
// stops once only the last three tools show: scalpel in slot 0 and an empty slot 3. No wait
// follows the first, so every cursor line is stamped 100.
TEST(HeadlessGame, TheToolBarScrollsPastSixTools) {
    GameFolder game;
    const ProgramRun run = PlayHeadless(
        game, Script({
                  "wait 100", Click(kIntroDoor), Click(kLeftDoor), Click(kScalpel),
                  Click(kThermometer),                  // six tools: all show, no scroll buttons
                  Click(kScrollRight), Click(Slot(0)),  // the button is hidden; slot 0 is the hand
                  Click(kBandage),                      // seven: the newest six show
                  Click(Slot(0)),                       // medical book
                  Click(kScrollLeft), Click(Slot(0)),   // hand
                  Click(kScrollRight), Click(kScrollRight), Click(kScrollRight),
                  Click(kScrollRight), Click(kScrollRight),
                  Click(Slot(0)),  // stops with the last three tools showing: scalpel
                  Click(Slot(3)),  // empty
              }));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Four cursor lines in all: the hidden scroll button and the empty slot add none.
    EXPECT_EQ(LinesWith(run.trace, "message cursor_"),
              (std::vector<std::string>{"100 message cursor_hand", "100 message cursor_medicalbook",
                                        "100 message cursor_hand", "100 message cursor_scalpel"}));
}

// Deactivating at 100 freezes the game through the 2000 ms wait. Activating at 2100 restarts the
// music, and the doctor's speaking state ends on the next frame, at 2200.
TEST(HeadlessGame, DeactivationFreezesAnimationAndRestartsTheMusic) {
    GameFolder game;
    const ProgramRun run = PlayHeadless(game, Script({"wait 100", Click(kIntroDoor), "deactivate",
                                                      "wait 2000", "activate", "wait 500"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string help = "\\Info\\Objects\\doctor\\sounds\\helpmedicalbook.wma";
    // The doctor's speech ended long before, but his state only ends with the
    // first frame after the activation.
    EXPECT_IN_ORDER(run.trace, {"100 sound " + help, "2100 sound \\info\\doodle.wma",
                                "2200 stopsound " + help});
    // front() is the first stopsound for the help, so none came while the game was deactivated.
    EXPECT_EQ(LinesWith(run.trace, "stopsound " + help).front(), "2200 stopsound " + help);
}

// Safe mode plays the easy script even though Hard is chosen, and the file still keeps Hard.
TEST(HeadlessGame, TheDifficultyChoosesTheIllnessScripts) {
    struct Case {
        const char* name;
        const char* difficulty;
        const char* gameMode;
        bool handHelps;  // the easier script: any click is a step forward
    };
    const Case cases[] = {
        {"normal", "Normal", "Normal", false},
        {"easy", "Easy", "Normal", true},
        {"safe mode plays easy", "Hard", "Safe", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder game;
        game.Write("DifficultyLevel.txt", std::string(c.difficulty) + "\r\n");
        game.Write("GameMode.txt", std::string(c.gameMode) + "\r\n");
        const ProgramRun run =
            PlayHeadless(game, Script({"wait 100", Click(kIntroDoor), Click(kMiddleDoor),
                                       Click(kLeftDoor), Click(kPatient)}));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(
            LinesWith(run.trace, " sound \\Info\\Objects\\patient\\sounds\\better.wma").size(),
            c.handHelps ? 1u : 0u);
        // The file keeps the player's choice.
        EXPECT_EQ(game.File("DifficultyLevel.txt"), std::string(c.difficulty) + "\r\n");
    }
}

TEST(HeadlessGame, AScreenshotThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
    GameFolder game;
    testing::TempFolder shots;
    // A folder in the screenshot's place.
    std::filesystem::create_directories(shots.path() / "intro.png");
    const ProgramRun run = PlayHeadless(
        game, Script({"wait 100", "screenshot intro.png", "wait 100"}), {"--output", shots.str()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(":2: cannot write the screenshot '" +
                           (shots.path() / "intro.png").string() + "'"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(std::filesystem::is_directory(shots.path() / "intro.png"));
    EXPECT_FALSE(run.trace.empty()) << "the game ran on after the failed screenshot";
}

TEST(HeadlessGame, ScreenshotsAreTheBackBufferAsPng) {
    GameFolder game;
    testing::TempFolder shots;
    // The output folder "new" does not exist beforehand; the run creates it.
    const ProgramRun run = PlayHeadless(game, Script({"wait 100", "screenshot intro.png"}),
                                        {"--output", (shots.path() / "new").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = shots.Read("new/intro.png");
    std::unique_ptr<platform::Surface> picture =
        platform::DecodePng(bytes, platform::PixelFormat::XRGB8888);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 800);
    EXPECT_EQ(picture->Height(), 600);
    std::uint8_t r = 0, g = 0, b = 0;
    // Reading an exact colour back requires the PNG to keep the back buffer's pixels as they were.
    picture->GetRGB(picture->GetPixel(400, 300), r, g, b);  // the intro screen's door
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{40, 60, 220}));
}

// Every case must end with status 2 before the game writes GameRunning.txt. The bad script is
// reported for all three faulty lines, not just the first, while the comment and blank lines pass.
TEST(HeadlessGame, BadArgumentsAndScriptsStopBeforeAnythingRuns) {
    GameFolder game;
    testing::TempFolder work;
    const std::string input =
        work.Write("input.txt", "wait 100\n# fine\n\njump 1 2\nwait -3\nclick 10\n").string();
    const std::string screenshot = work.Write("shot.txt", "wait 1\nscreenshot a.png\n").string();
    const std::string unsafe = work.Write("unsafe.txt", "screenshot ../a.png\n").string();
    const std::string fine = work.Write("fine.txt", "wait 1\n").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"bad script",
         {"--headless", "--program-folder", game.str(), "--input", input},
         {input + ":4: unknown command 'jump'", input + ":5: wait needs",
          input + ":6: click needs"}},
        {"screenshot without --output",
         {"--headless", "--program-folder", game.str(), "--input", screenshot},
         {screenshot + ":2: screenshot needs --output"}},
        {"screenshot outside the output folder",
         {"--headless", "--program-folder", game.str(), "--input", unsafe, "--output", work.str()},
         {unsafe + ":1: screenshot needs one plain file name"}},
        {"missing program folder",
         {"--headless", "--program-folder", (work.path() / "nowhere").string()},
         {"program folder '" + (work.path() / "nowhere").string() + "' not found"}},
        {"missing input",
         {"--headless", "--program-folder", game.str(), "--input", "/nonexistent/in.txt"},
         {"input file '/nonexistent/in.txt' not found"}},
        {"unknown argument", {"--headless", "--fast"}, {"unknown argument '--fast'"}},
        {"value missing", {"--headless", "--input"}, {"--input needs a value"}},
        {"window options headless",
         {"--headless", "--windowed", "--program-folder", game.str()},
         {"--windowed is for the game in a window"}},
        // A regular file where a folder should be: no one, root included, can
        // write below it.
        {"unwritable trace",
         {"--headless", "--program-folder", game.str(), "--input", fine, "--trace",
          input + "/trace.txt"},
         {"cannot write the trace file '" + input + "/trace.txt'"}},
        {"output folder that cannot be made",
         {"--headless", "--program-folder", game.str(), "--input", fine, "--output",
          input + "/shots"},
         {"cannot create the output folder '" + input + "/shots'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(c.args);
        EXPECT_EQ(run.exitCode, 2);
        for (const std::string& message : c.messages)
            EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_FALSE(game.Has("GameRunning.txt")) << "the game must not have started";
    }
}

TEST(HeadlessGame, TheProgramFolderIsTheFolderOfTheProgram) {
    GameFolder game;
    const std::filesystem::path binary = game.path() / "pimbley";
    std::error_code ec;
    // A hard link can fail, for example across file systems; a copy then serves the same purpose.
    std::filesystem::create_hard_link(PIMBLEY_BINARY, binary, ec);
    if (ec) std::filesystem::copy_file(PIMBLEY_BINARY, binary);
    testing::TempFolder work;
    const std::string trace = (work.path() / "trace.txt").string();
    // Without --program-folder, the run takes the folder holding the binary, which here is the
    // fixture game.
    const ProgramRun run = RunProgram({"--headless", "--trace", trace}, binary.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(work.Read("trace.txt").find("0 screen introscreen\n"), std::string::npos);
    EXPECT_EQ(game.File("GameRunning.txt"), "Off\r\n");
    EXPECT_EQ(game.File("GameMode.txt"), "Normal\r\n") << "created as the launcher does";
}

TEST(HeadlessGame, HelpDescribesTheRunner) {
    const ProgramRun run = RunProgram({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* text : {"--headless",
                             "--program-folder DIR",
                             "--input FILE",
                             "--trace FILE",
                             "--output DIR",
                             "wait MS",
                             "move X Y",
                             "click X Y",
                             "key escape",
                             "deactivate",
                             "activate",
                             "message TEXT",
                             "screenshot NAME",
                             "close",
                             "T screen NAME",
                             "T sound PATH",
                             "T progress P",
                             "T messagebox TEXT",
                             "T beep",
                             "Exit status",
                             "tree",
                             "T object PATH KIND X Y WIDTH HEIGHT VISIBLE STATE",
                             "--seed N",
                             "Random numbers"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
}

TEST(HeadlessGame, VersionNamesTheReleaseAndRunsNothing) {
    testing::TempFolder work;
    const ProgramRun run = RunProgram({"--version", "--program-folder", work.str()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // "pimbley MAJOR.MINOR.PATCH" and a line end.
    ASSERT_TRUE(run.out.starts_with("pimbley ") && run.out.ends_with("\n")) << run.out;
    // The 8 characters of "pimbley " and the final line break are cut off: "pimbley 1.2.3\n" has
    // 14 characters, and substr(8, 5) gives "1.2.3".
    const std::string version = run.out.substr(8, run.out.size() - 9);
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
    // An empty folder shows that --version wrote no game files there.
    EXPECT_TRUE(std::filesystem::is_empty(work.path())) << "the game did not start";
}

TEST(HeadlessGame, TreeWritesTheCurrentScreensObjectsDepthFirst) {
    GameFolder game;
    const ProgramRun run =
        PlayHeadless(game, Script({"wait 100", "tree", Click(kIntroDoor), "wait 100", "tree"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> objects;
    for (const std::string& line : LinesWith(run.trace, " object ")) {
        // 8 is the length of " object ", so what is kept starts at the object path.
        objects.push_back(line.substr(line.find(" object ") + 8));
    }
    // The intro screen (no picture: 800 x 600) with its door; then the hall,
    // its doors, the doctor and the quit hot spot, in children order.
    ASSERT_GE(objects.size(), 2u);
    EXPECT_EQ(objects[0], "introscreen hall 0 0 800 600 True default");
    EXPECT_EQ(objects[1], "introscreen/floor1hall1 button 380 280 40 40 True default");
    std::vector<std::string> hall(objects.begin() + 2, objects.end());
    ASSERT_GE(hall.size(), 5u);
    EXPECT_TRUE(hall[0].starts_with("floor1hall1 hall 0 0 800 600 True")) << hall[0];
    EXPECT_TRUE(hall[1].starts_with("floor1hall1/floor1emptyroom button 100 200 ")) << hall[1];
    EXPECT_TRUE(hall[2].starts_with("floor1hall1/floor1hall2 button 300 200 ")) << hall[2];
    EXPECT_TRUE(hall[3].starts_with("floor1hall1/doctor ")) << hall[3];
    EXPECT_TRUE(hall[4].starts_with("floor1hall1/quit1 ")) << hall[4];
    // Every line has its nine fields.
    for (const std::string& line : objects) {
        // Seven spaces separate PATH KIND X Y WIDTH HEIGHT VISIBLE STATE, the time and the word
        // "object" having been cut off; a blank inside any field would break this count.
        EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 7) << line;
    }
}

// Content may name a file no system can hold on Windows (a device name, a
// forbidden character, a trailing dot). It is a missing file named as the
// content spells it, on every system, and the game goes on.
TEST(HeadlessGame, ContentNamingAFileWindowsCannotHoldIsReportedAndTheGameGoesOn) {
    GameFolder game;
    const char* const names[] = {"CON.txt", "lpt1", "nul.bmp", "a|b.txt", "what?.txt", "dot."};
    std::string children = game.File("Info/Screens/introscreenchildren.txt");
    for (const char* name : names) {
        // Each added line names a door file under a name Windows cannot hold, placed at xpos_10
        // ypos_10 on the intro screen.
        children += std::string("\\Info\\Objects\\doors\\") + name + " xpos_10 ypos_10\r\n";
    }
    game.Write("Info/Screens/introscreenchildren.txt", children);
    const ProgramRun run =
        PlayHeadless(game, Script({"wait 100", Click(kIntroDoor), "wait 600", "tree"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* name : names) {
        const std::string text =
            " messagebox File " + game.str() + "\\Info\\Objects\\doors\\" + name + " not found";
        // Exactly one message box per name, with the path in backslash form as the content spells
        // it.
        EXPECT_EQ(LinesWith(run.trace, text).size(), 1u) << text;
    }
    EXPECT_EQ(LinesWith(run.trace, " screen floor1hall1").size(), 1u) << "the door still works";
}

TEST(HeadlessGame, TheSameSeedGivesTheSameRun) {
    // The fixture's reminder screens are chosen by one draw each.
    std::vector<std::string> script = {"wait 100"};
    // Six valuescreen messages, 60 ms apart, each lead to one reminder screen.
    for (int i = 0; i < 6; ++i) script.insert(script.end(), {"message valuescreen", "wait 60"});
    std::vector<std::vector<std::string>> screens;
    for (const char* seed : {"7", "7", "1"}) {
        // A fresh game folder for each seed, so no saved state from an earlier run changes the
        // draws.
        GameFolder game;
        const ProgramRun run = PlayHeadless(game, Script(script), {"--seed", seed});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        screens.push_back(LinesWith(run.trace, " message cs_reminderscreen"));
        ASSERT_EQ(screens.back().size(), 6u);
    }
    EXPECT_EQ(screens[0], screens[1]);
    EXPECT_NE(screens[0], screens[2]);
    // Seed 7's first draw (0.076) gives the third screen, seed 1's (0.417) the first.
    EXPECT_NE(screens[0][0].find("reminderscreen3"), std::string::npos);
    EXPECT_NE(screens[2][0].find("reminderscreen1"), std::string::npos);
}

}  // namespace
}  // namespace pimbley
