// The mistakes a new author makes, each in its own copy of the demo tree: the
// checker must name each with the author's file (relative to the program
// folder) and the line to mend, and the clean demo must stay clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/check_content_tree.h"
#include "checker/content_references.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Reads a file as lines, dropping a '\r' before each newline so CRLF and LF files give the same
// text; a last line without a newline is still read.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Writes every line back ended by "\r\n", the last one too, after truncating whatever the file
// held.
void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
}

// Edits one file of the tree, lines numbered from 1 as an author counts them.
void Edit(const fs::path& info, const std::string& file,
          const std::function<void(std::vector<std::string>&)>& change) {
    // ASSERT_FALSE here returns only from Edit, not from the test, so callers check
    // HasFatalFailure; an empty read also covers a file that is not there.
    std::vector<std::string> lines = ReadLines(info / file);
    ASSERT_FALSE(lines.empty()) << file;
    change(lines);
    WriteLines(info / file, lines);
}

// The demo's content tree in `folder`: Info (named `info` there) and the easy
// game's boards beside it.
void CopyDemo(const fs::path& folder, const char* info = "Info") {
    // PIMBLEY_DEMO names the demo folder; Info may be copied under another spelling, while
    // InfoEasy always keeps its name.
    fs::copy(fs::path(PIMBLEY_DEMO) / "Info", folder / info, fs::copy_options::recursive);
    fs::copy(fs::path(PIMBLEY_DEMO) / "InfoEasy", folder / "InfoEasy", fs::copy_options::recursive);
}

// `number` counts from 1: SetLine(lines, 3, ...) replaces lines[2]. The line must exist and be
// non-empty, so an edit never lands on a blank or past the end.
void SetLine(std::vector<std::string>& lines, std::size_t number, const std::string& text) {
    ASSERT_GE(lines.size(), number);
    ASSERT_FALSE(lines[number - 1].empty());
    lines[number - 1] = text;
}

// One broken copy of the demo: `make` edits the copied Info folder and `what` labels any failure.
struct Mistake {
    const char* what;
    std::function<void(const fs::path& info)> make;
    // A line of the report that must be there, from its beginning.
    const char* expected;
};

// The demo's patient pip: states.txt starts "default / nothing / defaultidle /
// pipdefault / nothing / nothing", then "defaulttalk / defaulttalk /
// defaulttalking ..." from line 7.
const std::vector<Mistake>& Mistakes() {
    // Built once; its size also sets the range of test indices at the instantiation below, so
    // adding an entry adds a test.
    static const std::vector<Mistake> mistakes = {
        {"misspelt animation in a state",
         [](const fs::path& info) {
             // Replaces defaultidle, the first record's animation state.
             Edit(info, "Objects/pip/states.txt",
                  [](auto& lines) { SetLine(lines, 3, "defaultidel"); });
         },
         "\\Info\\Objects\\pip\\states.txt, line 3: expected an animation state named "
         "'defaultidel'"},
        {"misspelt script in a state",
         [](const fs::path& info) {
             Edit(info, "Objects/pip/states.txt",
                  [](auto& lines) { SetLine(lines, 4, "pipdefualt"); });
         },
         "\\Info\\Objects\\pip\\states.txt, line 4: expected a script named 'pipdefualt'"},
        {"misspelt sound in a state",
         [](const fs::path& info) {
             Edit(info, "Objects/pip/states.txt",
                  [](auto& lines) { SetLine(lines, 8, "defaultalk"); });
         },
         "\\Info\\Objects\\pip\\states.txt, line 8: expected a sound named 'defaultalk'"},
        {"no default state",
         [](const fs::path& info) {
             // Renaming the first record leaves no state called 'default'.
             Edit(info, "Objects/pip/states.txt",
                  [](auto& lines) { SetLine(lines, 1, "standing"); });
         },
         "\\Info\\Objects\\pip\\states.txt, line 1: expected a state named 'default'"},
        {"two children with one name",
         [](const fs::path& info) {
             Edit(info, "Screens/floor1door1room/children.txt", [](auto& lines) {
                 lines.push_back("\\Info\\Objects\\doors\\floor1hall1.txt xpos_100 ypos_265");
             });
         },
         "\\Info\\Screens\\floor1door1room\\children.txt, line 5: expected a child name not "
         "used before among the children of 'floor1door1room', not 'floor1hall1' again"},
        {"room missing from the screen list",
         [](const fs::path& info) {
             Edit(info, "screens.txt", [](auto& lines) {
                 ASSERT_EQ(lines[3], "\\Info\\Screens\\floor1door1room\\floor1door1room.txt");
                 lines.erase(lines.begin() + 3);
             });
         },
         "\\Info\\GlobalReferences\\scripts\\door.txt, line 3: expected a screen of "
         "\\Info\\screens.txt for the screen change, not 'floor1door1room'"},
        {"stray end at the top level of a script",
         [](const fs::path& info) {
             Edit(info, "Objects/pip/cured.txt", [](auto& lines) { lines.push_back("end"); });
         },
         "\\Info\\Objects\\pip\\cured.txt, line 21: expected nothing after the script's closing "
         "'end', not a stray 'end'"},
        {"unclosed block",
         [](const fs::path& info) {
             Edit(info, "Objects/pip/cured.txt", [](auto& lines) {
                 ASSERT_EQ(lines.back(), "end");
                 lines.pop_back();
             });
         },
         "\\Info\\Objects\\pip\\cured.txt, line 1: expected 'end' to close this 'begin', but "
         "the script ends"},
        {"missing doctor state for a hint",
         [](const fs::path& info) {
             Edit(info, "Objects/doctor/states.txt", [](auto& lines) {
                 ASSERT_EQ(lines[120], "better1pip");
                 lines.erase(lines.begin() + 120, lines.begin() + 126);
             });
         },
         "expected a state of object 'doctor', not 'better1pip' (message "
         "'toobj_doctor_runstate_better1pip')"},
        {"blank line that shifts the records",
         [](const fs::path& info) {
             Edit(info, "Objects/pip/states.txt",
                  [](auto& lines) { lines.insert(lines.begin() + 6, ""); });
         },
         "\\Info\\Objects\\pip\\states.txt, line 7: expected a state name, not a blank line"},
        {"state word of a children file naming no state",
         [](const fs::path& info) {
             Edit(info, "Screens/floor1door1room/children.txt", [](auto& lines) {
                 SetLine(lines, 1, "\\Info\\Objects\\pip\\pipobj.txt xpos_408 ypos_206 state_sad");
             });
         },
         "\\Info\\Screens\\floor1door1room\\children.txt, line 1: expected a state of object "
         "'pip', not 'sad'"},
        // What the game would show wrong.
        {"frame cut from outside its picture",
         [](const fs::path& info) {
             // pip.bmp is 1440 x 368; the second frame (line 10) is 184 high.
             Edit(info, "Objects/pip/frames.txt", [](auto& lines) {
                 ASSERT_EQ(lines[9], "defaultblink");
                 SetLine(lines, 15, "300");
             });
         },
         "\\Info\\Objects\\pip\\frames.txt, line 14: expected a frame cut from inside its "
         "picture '\\Info\\Objects\\pip\\pip.bmp' (1440 x 368 pixels), not frame 'defaultblink' "
         "cut from (144, 300) to (288, 484)"},
        {"door placed over the patient",
         [](const fs::path& info) {
             Edit(info, "Screens/floor1door1room/children.txt", [](auto& lines) {
                 // Moves the door onto pip's chest hot spot; both are clickable, so their click
                 // areas overlap.
                 SetLine(lines, 2, "\\Info\\Objects\\doors\\floor1hall1.txt xpos_450 ypos_250");
             });
         },
         "\\Info\\Screens\\floor1door1room\\children.txt, line 2: expected clickable objects whose "
         "hot spots do not overlap, not 'pip' (hot spot 'chest') and 'floor1hall1' (frame "
         "'normal') both answering a click from (450, 307) to (512, 380) on screen "
         "'floor1door1room'"},
        {"missing picture named with the file that uses it",
         [](const fs::path& info) { fs::remove(info / "Objects/pip/pip.bmp"); },
         "\\Info\\Objects\\pip\\anim.txt, line 1: File \\Info\\Objects\\pip\\pip.bmp not found\n"},
        {"doctor state named by a tool's script through its root name",
         [](const fs::path& info) {
             // The thermometer is a global object: its script's message reaches
             // the doctor from whichever screen it stands on.
             Edit(info, "Objects/doctor/states.txt", [](auto& lines) {
                 ASSERT_EQ(lines[90], "thermometerinfo");
                 lines.erase(lines.begin() + 90, lines.begin() + 96);
             });
         },
         "\\Info\\GlobalReferences\\scripts\\bartool.txt, line 4: expected a state of object "
         "'doctor', not 'thermometerinfo' (message 'toobj_doctor_runstate_thermometerinfo')"},
        {"progress state without its number",
         [](const fs::path& info) {
             Edit(info, "Objects/pip/states.txt", [](auto& lines) {
                 ASSERT_EQ(lines[18], "better1");
                 SetLine(lines, 19, "betterx");
             });
         },
         "\\Info\\GlobalReferences\\scripts\\SolidFactoryBlinkerpatientsecondtolastillnessstate."
         "txt, "
         "line 4: expected a progress state 'better' followed by a whole number for "
         "<incrementstate>, not 'betterx'"},
        {"illness script variant naming a state the patient lacks",
         [](const fs::path& info) {
             // The game copies this variant over AirBobblerpatientillnessstate.txt
             // at start; the mistake is the variant's, and so is the report.
             Edit(info, "GlobalReferences/scripts/AirBobblerpatientillnessstatenormalmode.txt",
                  [](auto& lines) {
                      ASSERT_EQ(lines[6], "runstate <currentstate>talk");
                      SetLine(lines, 7, "runstate <currentstate>tlak");
                  });
         },
         "\\Info\\GlobalReferences\\scripts\\AirBobblerpatientillnessstatenormalmode.txt, line 7: "
         "expected a state of object 'pip', not 'defaulttlak'"},
        // The sub-games' own files, read only while playing.
        {"Shooter cell list naming a data file that is not there",
         [](const fs::path& info) {
             Edit(info, "shootergame/celllist.txt",
                  [](auto& lines) { SetLine(lines, 2, "\\Info\\shootergame\\enemy9data.txt"); });
         },
         "\\Info\\shootergame\\celllist.txt, line 2: expected a cell data file that exists, not "
         "'\\Info\\shootergame\\enemy9data.txt'"},
        {"Shooter cell list too short",
         [](const fs::path& info) {
             Edit(info, "shootergame/celllist.txt", [](auto& lines) { lines.resize(2); });
         },
         "\\Info\\shootergame\\celllist.txt, line 3: expected at least three lines"},
        {"Shooter settings number that is no number",
         [](const fs::path& info) {
             // Only the start "expected " is fixed; the rest of the message is not checked.
             Edit(info, "shootergame/settings.txt", [](auto& lines) { SetLine(lines, 2, "many"); });
         },
         "\\Info\\shootergame\\settings.txt, line 2: expected "},
        {"Shooter level file with a stray word",
         [](const fs::path& info) {
             // 'three' stands where only a number or "*" is read.
             Edit(info, "shooterdata.txt", [](auto& lines) { lines[0] = "100 80 three 80 *"; });
         },
         "\\Info\\shooterdata.txt, line 1: expected a number or \"*\", not 'three'"},
        {"Shooter level file without a level",
         [](const fs::path& info) {
             Edit(info, "shooterdata.txt", [](auto& lines) { lines[0] = "100 80 300 80"; });
         },
         "\\Info\\shooterdata.txt, line 1: expected at least one level"},
        {"Bobbler cell data file gone",
         [](const fs::path& info) { fs::remove(info / "bobblergame/cell3data.txt"); },
         "\\Info\\Screens\\bobblergame\\playarea.txt, line 1: expected a cell data file "
         "'\\Info\\bobblergame\\cell3data.txt'"},
        {"Bobbler germ state naming a sound it does not have",
         [](const fs::path& info) {
             Edit(info, "bobblergame/germ1states.txt",
                  [](auto& lines) { SetLine(lines, 8, "splat"); });
         },
         "\\Info\\bobblergame\\germ1states.txt, line 8: expected a sound named 'splat'"},
        {"Breaker paddle data file gone",
         [](const fs::path& info) { fs::remove(info / "breakergame/paddledata.txt"); },
         "expected a cell data file '\\Info\\breakergame\\paddledata.txt'"},
        {"puzzle board without its easy twin",
         [](const fs::path& info) {
             // info.parent_path() is the copy's root, where CopyDemo put InfoEasy beside Info.
             fs::remove(info.parent_path() / "InfoEasy/Puzzles/Puzzle2.txt");
         },
         "\\Info\\Objects\\puzzle\\data.txt, line 6: expected a puzzle board for the \"Easy\" "
         "game, not found: '\\InfoEasy\\Puzzles\\Puzzle2.txt'"},
        {"easy puzzle board with a piece kind the pieces have no state for",
         [](const fs::path& info) {
             // Edit joins the file to the InfoEasy root, so the easy game's Puzzle1.txt is the one
             // changed.
             Edit(info.parent_path() / "InfoEasy", "Puzzles/Puzzle1.txt", [](auto& lines) {
                 ASSERT_EQ(lines[8], "light");
                 // lines[8] held 'light'; 'lamp' is a kind piecedata.txt has no state for.
                 SetLine(lines, 9, "lamp");
             });
         },
         "\\InfoEasy\\Puzzles\\Puzzle1.txt, line 9: expected a piece kind that the pieces' data "
         "file '\\Info\\GlobalReferences\\PuzzlePieces\\piecedata.txt' has a state for, not "
         "'lamp'"},
        {"easy puzzle board with a number that is no number",
         [](const fs::path& info) {
             // As in the Shooter settings case, only "expected " after the location is fixed.
             Edit(info.parent_path() / "InfoEasy", "Puzzles/Puzzle1.txt",
                  [](auto& lines) { SetLine(lines, 10, "ten"); });
         },
         "\\InfoEasy\\Puzzles\\Puzzle1.txt, line 10: expected "},
    };
    return mistakes;
}

// The parameter is an index into Mistakes(), with one fresh demo copy per test.
class ContentCheckMistakes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ContentCheckMistakes, NamedWithFileAndLine) {
    const Mistake& mistake = Mistakes()[GetParam()];
    TempFolder folder;
    CopyDemo(folder.path());
    // make receives the copied Info folder, not the root.
    mistake.make(folder.path() / "Info");
    // A failed ASSERT in Edit or SetLine stops only that helper; this stops the test before it
    // checks a tree that was not broken as meant.
    if (::testing::Test::HasFatalFailure()) return;

    std::ostringstream out;
    // Every mistake must make the check end with kCheckProblems, not only appear in the text.
    EXPECT_EQ(CheckContentTree(folder.str(), out), kCheckProblems) << mistake.what;
    const std::string report = out.str();
    EXPECT_NE(report.find(mistake.expected), std::string::npos) << mistake.what << "\n" << report;
    // Only the author's tree is named, never the copy the game ran on.
    EXPECT_EQ(report.find("pimbley_check_"), std::string::npos) << report;
    // Paths in the report start at \Info, so the temp folder's own path never appears.
    EXPECT_EQ(report.find(folder.str()), std::string::npos) << report;
}

// Range is half open: indices 0 to size - 1.
INSTANTIATE_TEST_SUITE_P(Demo, ContentCheckMistakes,
                         ::testing::Range<std::size_t>(0, Mistakes().size()));

TEST(ContentCheckOutput, JsonListsEachProblemWithFileAndLine) {
    TempFolder folder;
    CopyDemo(folder.path());
    Edit(folder.path() / "Info", "Objects/pip/states.txt",
         [](auto& lines) { SetLine(lines, 3, "defaultidel"); });
    std::ostringstream out;
    CheckOptions options;
    options.format = CheckFormat::kJson;
    EXPECT_EQ(CheckContentTree(folder.str(), out, options), kCheckProblems);
    const std::string json = out.str();
    // In JSON each backslash of the path is doubled, and the C++ literal doubles it again.
    EXPECT_NE(json.find("{\"file\": \"\\\\Info\\\\Objects\\\\pip\\\\states.txt\", \"line\": 3, "
                        "\"message\": \"expected an animation state named 'defaultidel'\"}"),
              std::string::npos)
        << json;
    // count must be the last member, followed only by a newline and the closing brace.
    EXPECT_NE(json.find("\"count\": 1\n}"), std::string::npos) << json;
    EXPECT_EQ(json.front(), '{');
}

TEST(ContentCheckOutput, CleanDemoInJsonHasNoProblems) {
    std::ostringstream out;
    CheckOptions options;
    options.format = CheckFormat::kJson;
    // The untouched demo, read in place, yields kCheckClean, an empty problems array and a count
    // of 0.
    EXPECT_EQ(CheckContentTree(PIMBLEY_DEMO, out, options), kCheckClean) << out.str();
    EXPECT_NE(out.str().find("\"problems\": [],"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"count\": 0"), std::string::npos) << out.str();
}

TEST(ContentCheckOutput, FindsTheTreeIgnoringCase) {
    TempFolder folder;
    // Info copied as "info" must still be found.
    CopyDemo(folder.path(), "info");
    std::ostringstream out;
    EXPECT_EQ(CheckContentTree(folder.str(), out), kCheckClean) << out.str();
}

// The hook for kinds with files of their own: the check runs once per object
// file of its kind and parent, reads through the game's file layer and reports
// like the rest.
TEST(ContentCheckOutput, KindFileChecksReportThroughTheChecker) {
    std::set<std::string> files;
    std::set<std::pair<std::string, std::string>> places;
    // Set when the same file and parent reach the check twice; each pair must be visited once.
    bool placeAgain = false;
    CheckOptions options;
    // Registered for kind "Patient"; the callback receives each object file of that kind with its
    // parent's name.
    options.kindChecks.Register("Patient", [&](const KindFileContext& object) {
        files.insert(object.objectFile);
        if (!places.insert({object.objectFile, object.parentName}).second) placeAgain = true;
        std::vector<std::string> lines;
        // A file that cannot be read or has fewer than two lines is left unreported.
        if (!object.readFile(object.objectFile, lines) || lines.size() < 2) return;
        // A second line naming pip is turned into a problem, so only pip's file is reported.
        if (lines[1] == "pip") object.report(object.objectFile, 2, "a level file for " + lines[1]);
    });
    std::ostringstream out;
    const int status = CheckContentTree(PIMBLEY_DEMO, out, options);
    // The reported line alone makes the demo, clean in the JSON test above, fail.
    EXPECT_EQ(status, kCheckProblems);
    EXPECT_FALSE(placeAgain);
    // pip, lulu, the labs' cheers and the figure beside the launcher
    const std::set<std::string> expected = {
        "\\Info\\Objects\\lulu\\luluobj.txt",        "\\Info\\Objects\\pip\\pipobj.txt",
        "\\Info\\Screens\\puzzlescreen1\\cheer.txt", "\\Info\\Screens\\puzzlescreen2\\cheer.txt",
        "\\Info\\Screens\\puzzlescreen3\\cheer.txt", "\\Info\\rolemodel\\patientobj.txt"};
    // The check ran on exactly these six files, across objects, screens and the rolemodel folder.
    EXPECT_EQ(files, expected);
    EXPECT_NE(out.str().find("\\Info\\Objects\\pip\\pipobj.txt, line 2: expected a level "
                             "file for pip\n"),
              std::string::npos)
        << out.str();
}

// The checks belong to whoever runs a check: what one run adds or removes
// never reaches another.
TEST(ContentCheckOutput, EachCheckRunHasItsOwnKindFileChecks) {
    KindFileChecks mine = KindFileChecks::OfTheSubGames();
    mine.Register("Patient", [](const KindFileContext&) {});
    // Registering nullptr removes the kind: Find then gives nullptr.
    mine.Register("puzzle", nullptr);
    // Kind names are looked up without regard to case.
    EXPECT_NE(mine.Find("PATIENT"), nullptr);
    EXPECT_EQ(mine.Find("Puzzle"), nullptr);
    // OfTheSubGames builds a new set on each call, so the changes made to mine are absent here and
    // the sub-game kinds remain.
    const KindFileChecks fresh = KindFileChecks::OfTheSubGames();
    EXPECT_EQ(fresh.Find("patient"), nullptr);
    for (const char* kind : {"PlayAreaBobbler", "playareablinker", "PLAYAREASHOOTER", "Puzzle"})
        EXPECT_NE(fresh.Find(kind), nullptr) << kind;
}

// Only what the child can click clashes: a hidden door over the patient is
// no mistake.
TEST(ContentCheckOutput, HiddenObjectOverAnotherIsNoClash) {
    TempFolder folder;
    CopyDemo(folder.path());
    Edit(folder.path() / "Info", "Screens/floor1door1room/children.txt", [](auto& lines) {
        // visible_off hides the door, so it answers no click and overlaps nothing.
        SetLine(lines, 2, "\\Info\\Objects\\doors\\floor1hall1.txt xpos_450 ypos_250 visible_off");
    });
    std::ostringstream out;
    EXPECT_EQ(CheckContentTree(folder.str(), out), kCheckClean) << out.str();
}

// A line left out of the first record of a state file shifts every record
// after it. The checker names the first line that does not fit, says a line
// appears to be missing, and reports nothing that only follows from it.
TEST(ContentCheckOutput, MissingStateLineIsReportedOnceWhereItShows) {
    TempFolder folder;
    CopyDemo(folder.path());
    // pip's first state: default / nothing / defaultidle / pipdefault / ...
    Edit(folder.path() / "Info", "Objects/pip/states.txt", [](auto& lines) {
        ASSERT_EQ(lines[2], "defaultidle");
        lines.erase(lines.begin() + 2);
    });
    std::ostringstream out;
    EXPECT_EQ(CheckContentTree(folder.str(), out), kCheckProblems);
    EXPECT_EQ(out.str(),
              "\\Info\\Objects\\pip\\states.txt, line 3: expected an animation state named "
              "'pipdefault' for state 'default'; a line appears to be missing at or above this one "
              "(the lines after it fit one line further on)\n"
              "1 problem found\n");
}

}  // namespace
}  // namespace pimbley
