/*
 * Tests for the puzzle subgame. The first tests cover the piece record: adding and removing
 * layers, copying it, and matching a traveller's layers against a goal. The next tests check how
 * the board file is read and how each fault in it is reported once, with the file name and line.
 * The rest build a PuzzleWorld with a board on a grid of 48-pixel cells and drive the puzzle
 * through UpdateGameData, 100 ms clock ticks, text messages and mouse input. They then check piece
 * positions, records, beeps, highlights, the parent's messages and the drawn pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/text_file.h"
#include "engine/puzzle_piece_memento.h"
#include "engine/registries.h"
#include "platform/video/surface.h"
#include "subgames/puzzle/puzzle_file.h"
#include "subgames/puzzle/puzzle_objects.h"
#include "subgames/puzzle_support.h"

namespace pimbley {
namespace {

using testing::PieceSpec;
using testing::PuzzleWorld;

// Collects each layer's name in order, so a test can compare a record's whole layer list with a
// single vector comparison.
std::vector<std::string> LayerNames(const PuzzlePieceMemento& record) {
    std::vector<std::string> names;
    for (const variable& layer : *record.m_ptrLayers) names.push_back(layer.m_strName);
    return names;
}

// Builds a record by calling AddLayer in the given order, so any name AddLayer refuses is left out
// here too. The sub argument becomes the subtype, which PuzzleLayersMatch reads from the goal's
// side.
PuzzlePieceMemento WithLayers(const std::vector<std::string>& names, const std::string& sub = "") {
    PuzzlePieceMemento record;
    for (const std::string& name : names) record.AddLayer(name);
    record.m_strSubType = sub;
    return record;
}

// ---- the piece record ----

TEST(PuzzlePieceMementoTest, AddLayerComparesOnlyTheLastLayer) {
    // AddLayer refuses a name only when it equals the current last layer, ignoring case. "SALT"
    // after "salt" returns false. "salt" after "water" is accepted even though "salt" is already
    // the first layer.
    PuzzlePieceMemento record;
    EXPECT_TRUE(record.AddLayer("salt"));
    EXPECT_FALSE(record.AddLayer("SALT"));
    EXPECT_TRUE(record.AddLayer("water"));
    EXPECT_TRUE(record.AddLayer("salt"));  // only an earlier layer has it
    EXPECT_EQ(LayerNames(record), (std::vector<std::string>{"salt", "water", "salt"}));
    // AddLayer stores the name as the layer's value as well as its name, as this first entry
    // shows.
    EXPECT_EQ((*record.m_ptrLayers)[0].m_pValue, "salt");
}

TEST(PuzzlePieceMementoTest, RemoveLayerTakesTheFirstOfItsNameIgnoringCase) {
    PuzzlePieceMemento record = WithLayers({"salt", "water", "salt"});
    // RemoveLayer matches ignoring case and drops only the first match, so the trailing "salt"
    // stays. A name that is not present returns false and leaves the list unchanged.
    EXPECT_TRUE(record.RemoveLayer("Salt"));
    EXPECT_EQ(LayerNames(record), (std::vector<std::string>{"water", "salt"}));
    EXPECT_FALSE(record.RemoveLayer("sugar"));
    EXPECT_EQ(LayerNames(record), (std::vector<std::string>{"water", "salt"}));
}

TEST(PuzzlePieceMementoTest, CopyValGivesTheCopyLayersOfItsOwn) {
    // Each field gets its own value, so a field that CopyVal skipped would show up as a default in
    // the checks below.
    PuzzlePieceMemento source = WithLayers({"salt", "water"}, "ordered");
    source.m_nVelocityX = 10;
    source.m_nVelocityY = -10;
    source.m_nAccelerationX = 1;
    source.m_nAccelerationY = 2;
    source.m_nMass = 3;
    source.m_bMovable = true;
    source.m_nXPos = 123;
    source.m_nYPos = 90;
    source.m_nTemperature = 20;
    source.m_strState = "solid";
    source.m_bVisible = false;
    source.m_strName = "puzzlepiece4";
    source.m_nGridPosX = 1;
    source.m_nGridPosY = 2;
    source.m_strType = "matter";
    source.m_strTag = "tag";
    PuzzlePieceMemento copy;
    source.CopyVal(copy);
    EXPECT_EQ(copy.m_nVelocityX, 10);
    EXPECT_EQ(copy.m_nVelocityY, -10);
    EXPECT_EQ(copy.m_nAccelerationX, 1);
    EXPECT_EQ(copy.m_nAccelerationY, 2);
    EXPECT_EQ(copy.m_nMass, 3);
    EXPECT_TRUE(copy.m_bMovable);
    EXPECT_EQ(copy.m_nXPos, 123);
    EXPECT_EQ(copy.m_nYPos, 90);
    EXPECT_EQ(copy.m_nTemperature, 20);
    EXPECT_EQ(copy.m_strState, "solid");
    EXPECT_FALSE(copy.m_bVisible);
    EXPECT_EQ(copy.m_strName, "puzzlepiece4");
    EXPECT_EQ(copy.m_nGridPosX, 1);
    EXPECT_EQ(copy.m_nGridPosY, 2);
    EXPECT_EQ(copy.m_strType, "matter");
    EXPECT_EQ(copy.m_strSubType, "ordered");
    EXPECT_EQ(copy.m_strTag, "tag");
    EXPECT_EQ(LayerNames(copy), (std::vector<std::string>{"salt", "water"}));
    // The copy must get a layer list of its own, not share the source's pointer. Adding "sugar" to
    // the copy while the source keeps two layers proves the lists are separate.
    EXPECT_NE(copy.m_ptrLayers, source.m_ptrLayers);
    copy.AddLayer("sugar");
    EXPECT_EQ(source.m_ptrLayers->size(), 2u);
}

// ---- the goal's layer test ----

struct LayerCase {
    // Layers of the moving piece, which are compared against the goal's layers.
    std::vector<std::string> traveller;
    std::vector<std::string> goal;
    // Subtype given to the goal's record; the third case shows it is read ignoring case.
    const char* subType;
    bool match;
};

class PuzzleLayerTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(PuzzleLayerTest, Matches) {
    const LayerCase& c = GetParam();
    // The traveller is the first argument and the goal, which carries the subtype, is the second.
    EXPECT_EQ(PuzzleLayersMatch(WithLayers(c.traveller), WithLayers(c.goal, c.subType)), c.match);
}

// "ordered" needs the same names in the same order, so water,salt fails against salt,water, while
// "unordered" accepts it. Names compare ignoring case. An extra third layer fails under both
// "ordered" and "nothing". Two empty lists match. An empty traveller, or a different name, fails
// under an empty subtype.
INSTANTIATE_TEST_SUITE_P(
    Goals, PuzzleLayerTest,
    ::testing::Values(LayerCase{{"water", "salt"}, {"salt", "water"}, "ordered", false},
                      LayerCase{{"water", "salt"}, {"salt", "water"}, "unordered", true},
                      LayerCase{{"SALT", "water"}, {"salt", "Water"}, "Ordered", true},
                      LayerCase{{"salt", "water", "salt"}, {"salt", "water"}, "ordered", false},
                      LayerCase{{"salt", "water", "salt"}, {"salt", "water"}, "nothing", false},
                      LayerCase{{}, {}, "ordered", true}, LayerCase{{}, {"salt"}, "", false},
                      LayerCase{{"sugar"}, {"salt"}, "", false}));

// ---- the puzzle file ----

TEST(PuzzleFileTest, ReadsHeaderRecordsAndRoundsPositionsAfterAddingTheOrigin) {
    // The scoped program state collects content errors; the last check expects that list to stay
    // empty.
    ScopedProgramState program;
    // One light piece on cell (0, 0) with x velocity 10, not movable, state "blue", layers salt
    // and water, and subtype "ordered". The shared board helper writes the text.
    std::string text = testing::BoardText(
        {PieceSpec{"light", 0, 0, 10, 0, false, "blue", {"salt", "water"}, "ordered"}});
    // The position lines: 2.5 + 75 rounds to 78 (half to even), 1.5 + 90 to 92.
    text.replace(text.find("\r\n48\r\n0\r\n"), 9, "\r\n2.5\r\n1.5\r\n");
    TextStream file("board.txt", TextStream::kRead, text);
    // 75 and 90 are the board origin, which the reader adds to each piece's position lines before
    // rounding.
    const PuzzleFileContents contents = ReadPuzzleFile(file, 75, 90);
    // Header entries 2 and 3 hold the board's size as text; 8 by 12 matches the 96 regions built
    // later.
    EXPECT_EQ(contents.header[2], "8");
    EXPECT_EQ(contents.header[3], "12");
    ASSERT_EQ(contents.pieces.size(), 1u);
    const PuzzlePieceMemento& r = contents.pieces[0].record;
    EXPECT_EQ(contents.pieces[0].kind, "light");
    EXPECT_EQ(r.m_nVelocityX, 10);
    // Mass 1, temperature 20, visibility true, angle 0 and tag "tag" are not in the spec, so these
    // values come from what the board helper writes.
    EXPECT_EQ(r.m_nMass, 1);
    EXPECT_FALSE(r.m_bMovable);
    EXPECT_EQ(r.m_nXPos, 78);
    EXPECT_EQ(r.m_nYPos, 92);
    EXPECT_EQ(r.m_nTemperature, 20);
    EXPECT_EQ(r.m_strState, "blue");
    EXPECT_TRUE(r.m_bVisible);
    EXPECT_EQ(r.m_strSubType, "ordered");
    EXPECT_EQ(r.m_nAngle, 0);
    EXPECT_EQ(r.m_strTag, "tag");
    EXPECT_EQ(LayerNames(r), (std::vector<std::string>{"salt", "water"}));
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

// Describes one way to break a valid two-piece board. It also holds the number of pieces the
// reader must still return and the text its single error must contain.
struct BadFileCase {
    const char* name;
    std::string from;  // replaced in a board of two pieces
    std::string to;
    std::size_t piecesKept;
    const char* errorPart;  // the one report must contain this
};

class PuzzleBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(PuzzleBadFileTest, ReportsOnceWithFileAndLineAndKeepsWhatWasRead) {
    const BadFileCase& c = GetParam();
    ScopedProgramState program;
    std::string text =
        testing::BoardText({PieceSpec{"light", 0, 0, 10, 0, false, "blue", {"salt", "water"}},
                            PieceSpec{"goal", 5, 0}});
    // Asserting that the substring exists makes a change to the board helper show up as a setup
    // failure, not as a misleading result.
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    // "<cut>" truncates the text at the match instead of replacing it, so the file simply ends
    // early.
    if (c.to == "<cut>") {
        text.resize(at);
    } else {
        text.replace(at, c.from.size(), c.to);
    }
    TextStream file("board.txt", TextStream::kRead, text);
    const PuzzleFileContents contents = ReadPuzzleFile(file, 75, 90);
    EXPECT_EQ(contents.pieces.size(), c.piecesKept);
    // Exactly one error is allowed. The reader must stop reporting after the first fault, not
    // report again for each line that follows it.
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 1u);
    // Each report names the file and a line number, so whoever edits the content can find the
    // fault.
    EXPECT_NE(program->diagnostics.contentErrors[0].find("board.txt, line "), std::string::npos)
        << program->diagnostics.contentErrors[0];
    EXPECT_NE(program->diagnostics.contentErrors[0].find(c.errorPart), std::string::npos)
        << program->diagnostics.contentErrors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PuzzleBadFileTest,
    ::testing::Values(
        // Cut after the first piece's closing line: the first piece stays.
        BadFileCase{"EndsEarly", "piece 2", "<cut>", 1,
                    "line 32: expected the line \"endobjectdefinitions\""},
        BadFileCase{"NotANumber", "light\r\n10\r\n", "light\r\nten\r\n", 1,
                    "line 10: expected a whole number"},
        BadFileCase{"NotAFlag", "1\r\nFalse\r\n", "1\r\nmaybe\r\n", 1,
                    "line 15: expected \"True\""},
        BadFileCase{"RepeatedLayer", "water\r\n", "SALT\r\n", 2, "line 29: expected a layer name"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST(PuzzleFileTest, AMissingFileIsReportedOnceAgainstTheDataFileAndLeavesAnEmptyBoard) {
    PuzzleWorld world;
    // Load reads the data file for "Puzzle1", whose board path names a file that does not exist.
    auto puzzle = world.Load("Puzzle1", "\\Info\\Boards\\none.txt");
    EXPECT_TRUE(puzzle->Pieces().empty());
    // Even without a board, all 96 cell regions are still built.
    EXPECT_EQ(puzzle->Regions().size(), 96u);
    ASSERT_EQ(world.program->diagnostics.contentErrors.size(), 1u);
    EXPECT_NE(world.program->diagnostics.contentErrors[0].find("data.txt, line 6"),
              std::string::npos);
    EXPECT_NE(world.program->diagnostics.contentErrors[0].find("none.txt not found"),
              std::string::npos);
}

TEST(PuzzleFileTest, AMissingDataFileIsShownOnce) {
    PuzzleWorld world;
    auto puzzle = std::make_shared<PuzzleObject>();
    std::int16_t width = 0, height = 0;
    // The data file path does not exist, so LoadObject has no data to read at all.
    puzzle->LoadObject("puzzle", "Puzzle1",
                       world.program->settings.AppPath + "\\Info\\none\\data.txt", 0, &world.parent,
                       width, height, "nothing", puzzle.get(), "", nullptr);
    int boxes = 0;
    // Counts the message boxes in the world's trace; a missing data file must show exactly one.
    for (const auto& [kind, text] : world.trace) boxes += kind == "messagebox";
    EXPECT_EQ(boxes, 1);
    // The regions are built even when the data file is missing.
    EXPECT_EQ(puzzle->Regions().size(), 96u);
}

// ---- loading the board ----

TEST(PuzzleLoadTest, PlacesPiecesOnTheirCellsAndKeepsTheirRecords) {
    PuzzleWorld world;
    // A light on cell (0, 0) and a goal on cell (11, 7) with subtype "ordered".
    auto puzzle =
        world.LoadBoard({PieceSpec{"light", 0, 0, 10, 0, false, "blue", {"salt"}},
                         PieceSpec{"goal", 11, 7, 0, 0, false, "nothing", {}, "ordered"}});
    ASSERT_EQ(puzzle->Pieces().size(), 2u);
    EXPECT_TRUE(world.program->diagnostics.contentErrors.empty())
        << world.program->diagnostics.contentErrors[0];
    // The origin 75, 90 is the same one the file tests pass to ReadPuzzleFile.
    EXPECT_EQ(puzzle->OriginX(), 75);
    EXPECT_EQ(puzzle->OriginY(), 90);
    const GameObjectRef& light = puzzle->Pieces()[0];
    const GameObjectRef& goal = puzzle->Pieces()[1];
    EXPECT_EQ(light->ObjectName(), "puzzlepiece1");
    EXPECT_EQ(goal->ObjectName(), "puzzlepiece2");
    EXPECT_EQ(light->ObjectType(), "light");
    // A cell's x is origin x + 48 × (column + 1) and its y is origin y + 48 × row. Cell (0, 0)
    // gives 75 + 48 = 123 and 90. Cell (11, 7) gives 75 + 48 × 12 = 651 and 90 + 48 × 7 = 426.
    EXPECT_EQ(light->xpos(), 123);
    EXPECT_EQ(light->ypos(), 90);
    EXPECT_EQ(goal->xpos(), 651);
    EXPECT_EQ(goal->ypos(), 426);
    // The piece shows a state named after its kind, while its record keeps the state "blue" from
    // the file.
    EXPECT_EQ(light->CurrentState(), "light");
    EXPECT_EQ(light->width(), 48);

    // The record list keeps the defined values; each piece has its own copy.
    ASSERT_EQ(puzzle->Records().size(), 2u);
    const PuzzlePieceMemento& defined = *puzzle->Records()[0];
    EXPECT_EQ(defined.m_strName, "puzzlepiece1");
    EXPECT_EQ(defined.m_strType, "light");
    EXPECT_EQ(defined.m_strState, "blue");
    ASSERT_NE(light->PuzzlePieceInfo(), nullptr);
    // The piece's record is a separate object from the puzzle's record list, so ticks that change
    // the piece's record leave the loaded values alone.
    EXPECT_NE(light->PuzzlePieceInfo(), puzzle->Records()[0]);
    EXPECT_EQ(light->PuzzlePieceInfo()->m_strName, "puzzlepiece1");
    EXPECT_EQ(LayerNames(*light->PuzzlePieceInfo()), std::vector<std::string>{"salt"});
    EXPECT_EQ(goal->PuzzlePieceInfo()->m_strSubType, "ordered");

    // With 12 cells per row, index 13 is row 1, column 1. That gives X1 = 75 + 48 × 2 = 171 and Y1
    // = 90 + 48 = 138, and each region spans 48 pixels each way.
    const Region& r13 = puzzle->Regions()[13];
    EXPECT_EQ(r13.X1, 171);
    EXPECT_EQ(r13.Y1, 138);
    EXPECT_EQ(r13.X2, 219);
    EXPECT_EQ(r13.Y2, 186);
}

TEST(PuzzleLoadTest, NothingOnTheSixthLineLoadsNoBoardAndBuildsRegionsFromZero) {
    PuzzleWorld world;
    // The data file's board entry names no board, so no pieces are loaded and the origin stays at
    // 0.
    auto puzzle = world.Load("Puzzle1", "Unused");
    EXPECT_TRUE(puzzle->Pieces().empty());
    EXPECT_EQ(puzzle->OriginX(), 0);
    ASSERT_EQ(puzzle->Regions().size(), 96u);
    // With origin 0, region 0 starts at x 48 and y 0, which is the same one-cell x offset the
    // pieces get.
    EXPECT_EQ(puzzle->Regions()[0].X1, 48);
    EXPECT_EQ(puzzle->Regions()[0].Y1, 0);
    EXPECT_TRUE(world.program->diagnostics.contentErrors.empty());
}

TEST(PuzzleLoadTest, AFiveLineDataFileLoadsNoBoardAndIsNoFault) {
    PuzzleWorld world;
    // The data file has only five lines, so there is no sixth line naming a board.
    world.Write("Info/Objects/board/five.txt",
                "nothing\r\nnothing\r\nnothing\r\nnothing\r\nnothing\r\n");
    auto puzzle = std::make_shared<PuzzleObject>();
    std::int16_t width = 0, height = 0;
    puzzle->LoadObject("puzzle", "Puzzle1",
                       world.program->settings.AppPath + "\\Info\\Objects\\board\\five.txt", 0,
                       &world.parent, width, height, "nothing", puzzle.get(), "", nullptr);
    EXPECT_TRUE(puzzle->Pieces().empty());
    EXPECT_EQ(puzzle->OriginX(), 0);
    // The message is streamed only when the check fails, and it then shows the first error.
    EXPECT_TRUE(world.program->diagnostics.contentErrors.empty())
        << world.program->diagnostics.contentErrors[0];
}

TEST(PuzzleLoadTest, EasyReadsTheFirstInfoFolderAsInfoEasy) {
    PuzzleWorld world;
    // On "easy" the path's first Info folder is read as InfoEasy, so the two-piece board is loaded
    // in place of the one-piece board.
    world.program->settings.DifficultyLevel = "easy";
    world.Write("Info/Boards/Infoboard.txt", testing::BoardText({PieceSpec{"goal", 1, 1}}));
    world.Write("InfoEasy/Boards/Infoboard.txt",
                testing::BoardText({PieceSpec{"goal", 1, 1}, PieceSpec{"lpipe", 2, 1}}));
    auto puzzle = world.Load("Puzzle1", "\\Info\\Boards\\Infoboard.txt");
    EXPECT_EQ(puzzle->Pieces().size(), 2u);
    EXPECT_TRUE(world.program->diagnostics.contentErrors.empty());

    world.program->settings.DifficultyLevel = "normal";
    // On "normal" the path is read as given, which loads the one-piece board.
    EXPECT_EQ(world.Load("Puzzle1", "\\Info\\Boards\\Infoboard.txt")->Pieces().size(), 1u);
}

// ---- the simulation rows ----

// A traveller on cell (0, 0) moving right by 10 meets a piece on cell (1, 0)
// in the first tick: its area then holds that piece's corner plus 5.
struct RowCase {
    // Case name, used to name each instantiated test.
    const char* name;
    const char* traveller;
    const char* state;
    const char* piece;
    // Number of 100 ms clock ticks to run after the start message.
    int ticks;
    // Expected position of the traveller and the velocity in its record after the ticks.
    int x, y, vx, vy;
    const char* stateAfter;
    // Expected count of beeps; a stop or a hold beeps once for each tick it applies.
    int beeps;
    // Expected count of highlights, which turning pieces, factories, filters and goals produce in
    // these cases.
    int highlights;
    // Whether the update timer is still set after the ticks.
    bool running;
    // The traveller's starting layers, empty unless a case gives them.
    std::vector<std::string> layers = {};
    std::vector<std::string> layersAfter = {};
};

class PuzzleRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(PuzzleRowTest, AppliesTheFirstMatchingRow) {
    // FactoryAddsOnce runs three ticks from 123 to 153. It gets one highlight and "salt" only
    // once, because AddLayer refuses "salt" again while it is still the last layer.
    // FilterWithNothingToRemove runs two ticks to 143 with no highlight.
    const RowCase& c = GetParam();
    PuzzleWorld world;
    // The traveller starts on cell (0, 0), at 123, 90, and the other piece is on cell (1, 0), at
    // 171, 90.
    auto puzzle = world.LoadBoard(
        {PieceSpec{c.traveller, 0, 0, 10, 0, false, c.state, c.layers}, PieceSpec{c.piece, 1, 0}});
    ASSERT_TRUE(world.program->diagnostics.contentErrors.empty())
        << world.program->diagnostics.contentErrors[0];
    puzzle->HandleMessage("startpuzzle", nullptr, false, false);
    // Each tick is 100 ms, so this runs exactly c.ticks ticks.
    world.Clock().Advance(100 * c.ticks);

    const GameObjectRef& a = puzzle->Pieces()[0];
    const PuzzlePieceMemento& r = *a->PuzzlePieceInfo();
    // A goal stops the traveller on the goal's own corner, 171, 90, with zero velocity, one beep,
    // one highlight and the timer cleared.
    EXPECT_EQ(a->xpos(), c.x);
    EXPECT_EQ(a->ypos(), c.y);
    EXPECT_EQ(r.m_nVelocityX, c.vx);
    EXPECT_EQ(r.m_nVelocityY, c.vy);
    EXPECT_EQ(r.m_strState, c.stateAfter);
    EXPECT_EQ(world.Beeps(), c.beeps);
    EXPECT_EQ(world.Highlights(), c.highlights);
    // A timer ID of zero means the puzzle has stopped ticking.
    EXPECT_EQ(puzzle->PuzzleUpdateTimerID() != 0, c.running);
    EXPECT_EQ(LayerNames(r), c.layersAfter);
}

// One tick moves the traveller from 123 to 133, where it meets the piece at 171. A turning piece
// sends it past the piece in the new direction plus one step: lpipe gives 171 + 48 + 10 = 229,
// reverselpipe gives y 90 + 48 + 10 = 148 at x 171, and spipe gives 90 − 48 − 10 = 32. A stop
// leaves the traveller at 133 with zero velocity, one beep and the timer cleared. A hold also
// zeroes the velocity but keeps the timer running. Kind names match ignoring case.
INSTANTIATE_TEST_SUITE_P(
    Rows, PuzzleRowTest,
    ::testing::Values(
        RowCase{"Lpipe", "light", "blue", "lpipe", 1, 229, 90, 10, 0, "blue", 0, 1, true},
        RowCase{"ReverseLpipe", "light", "blue", "reverselpipe", 1, 171, 148, 0, 10, "blue", 0, 1,
                true},
        RowCase{"Spipe", "light", "blue", "SPIPE", 1, 171, 32, 0, -10, "blue", 0, 1, true},
        RowCase{"LeftMirror", "light", "red", "leftmirror", 1, 229, 90, 10, 0, "red", 0, 1, true},
        RowCase{"RightMirror", "light", "red", "rightmirror", 1, 171, 148, 0, 10, "red", 0, 1,
                true},
        RowCase{"SolidMelts", "matter", "solid", "solidtoliquidpipe", 1, 229, 90, 10, 0, "liquid",
                0, 0, true},
        RowCase{"LiquidAtMeltPipeStops", "matter", "liquid", "solidtoliquidpipe", 1, 133, 90, 0, 0,
                "liquid", 1, 0, false},
        RowCase{"SolidObstacleStopsSolid", "matter", "solid", "solidobstacle", 1, 133, 90, 0, 0,
                "solid", 1, 0, false},
        RowCase{"SolidObstacleLetsLiquidBy", "matter", "liquid", "solidobstacle", 1, 133, 90, 10, 0,
                "liquid", 0, 0, true},
        RowCase{"SolidLiquidObstacleStopsLiquid", "matter", "liquid", "solidliquidobstacle", 1, 133,
                90, 0, 0, "liquid", 1, 0, false},
        RowCase{"SolidLiquidObstacleLetsGasBy", "matter", "gas", "solidliquidobstacle", 1, 133, 90,
                10, 0, "gas", 0, 0, true},
        RowCase{"AllObstacle", "light", "blue", "allobstacle", 1, 133, 90, 0, 0, "blue", 1, 0,
                false},
        RowCase{"LiquidBoils", "matter", "liquid", "liquidtogaspipe", 1, 229, 90, 10, 0, "gas", 0,
                0, true},
        RowCase{"SolidAtBoilPipeStops", "matter", "solid", "liquidtogaspipe", 1, 133, 90, 0, 0,
                "solid", 1, 0, false},
        // Condensed in place, then held by the same pipe, beeping every tick.
        RowCase{"GasCondensesThenIsHeld", "matter", "gas", "gastoliquidpipe", 3, 143, 90, 0, 0,
                "liquid", 2, 0, true},
        RowCase{"LiquidFreezesThenIsHeld", "matter", "liquid", "liquidtosolidpipe", 2, 143, 90, 0,
                0, "solid", 1, 0, true},
        RowCase{"BlueLightPassesBlueBlocker", "light", "blue", "BlueBlocker", 1, 133, 90, 10, 0,
                "blue", 0, 0, true},
        RowCase{"RedLightHeldByBlueBlocker", "light", "red", "blueblocker", 2, 133, 90, 0, 0, "red",
                2, 0, true},
        RowCase{"YellowBlocker", "light", "blue", "YellowBlocker", 1, 133, 90, 0, 0, "blue", 1, 0,
                true},
        RowCase{"RedLightPassesRedBlocker", "light", "red", "RedBlocker", 1, 133, 90, 10, 0, "red",
                0, 0, true},
        RowCase{"AllBlocker", "light", "red", "AllBlocker", 1, 133, 90, 0, 0, "red", 1, 0, true},
        RowCase{"Obstacle", "matter", "gas", "obstacle", 1, 133, 90, 0, 0, "gas", 1, 0, true},
        RowCase{"ObstacleRock", "matter", "gas", "obstaclerock", 1, 133, 90, 0, 0, "gas", 1, 0,
                true},
        RowCase{"AdderDoesNothing", "light", "blue", "BlueAdder", 1, 133, 90, 10, 0, "blue", 0, 0,
                true},
        RowCase{"SubtractorDoesNothing", "light", "red", "RedSubtractor", 1, 133, 90, 10, 0, "red",
                0, 0, true},
        RowCase{"UnknownKindDoesNothing", "light", "red", "wall", 1, 133, 90, 10, 0, "red", 0, 0,
                true},
        RowCase{"GoalStopsAndTakesTheTraveller", "light", "blue", "goal", 1, 171, 90, 0, 0, "blue",
                1, 1, false},
        // The factory adds its layer once: the last layer is then the same.
        RowCase{"FactoryAddsOnce",
                "matter",
                "solid",
                "saltfactory",
                3,
                153,
                90,
                10,
                0,
                "solid",
                0,
                1,
                true,
                {"water"},
                {"water", "salt"}},
        RowCase{"FilterRemoves",
                "matter",
                "solid",
                "saltfilter",
                1,
                133,
                90,
                10,
                0,
                "solid",
                0,
                1,
                true,
                {"salt", "water"},
                {"water"}},
        RowCase{"FilterWithNothingToRemove",
                "matter",
                "solid",
                "saltfilter",
                2,
                143,
                90,
                10,
                0,
                "solid",
                0,
                0,
                true,
                {"water"},
                {"water"}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(PuzzleTickTest, OnlyPiecesThatAreNotMovableTravel) {
    PuzzleWorld world;
    auto puzzle =
        world.LoadBoard({PieceSpec{"light", 0, 0, 10, 0, true, "blue"}, PieceSpec{"lpipe", 1, 0}});
    // UpdateGameData runs one tick directly, without the start message or the clock.
    puzzle->UpdateGameData();
    EXPECT_EQ(puzzle->Pieces()[0]->xpos(), 133);  // moved by its velocity, but met nothing
    // The movable light still moved 10 pixels, but no row was applied to it, so there is no
    // highlight.
    EXPECT_EQ(world.Highlights(), 0);
}

TEST(PuzzleTickTest, AStopLetsTheTickFinishButAnEndingRowEndsIt) {
    {
        PuzzleWorld world;
        // A solid matter piece heads for a solid obstacle on row 0, and a light heads for an lpipe
        // on row 2.
        auto puzzle = world.LoadBoard(
            {PieceSpec{"matter", 0, 0, 10, 0, false, "solid"}, PieceSpec{"solidobstacle", 1, 0},
             PieceSpec{"light", 0, 2, 10, 0, false, "blue"}, PieceSpec{"lpipe", 1, 2}});
        puzzle->HandleMessage("startpuzzle", nullptr, false, false);
        world.Clock().Advance(100);
        // The obstacle stopped the puzzle within the first tick.
        EXPECT_EQ(puzzle->PuzzleUpdateTimerID(), 0);
        EXPECT_EQ(puzzle->Pieces()[2]->xpos(), 229);  // the light still met its pipe
        world.Clock().Advance(500);
        EXPECT_EQ(puzzle->Pieces()[2]->xpos(), 229);  // and no tick ran after the stop
    }
    {
        PuzzleWorld world;
        auto puzzle = world.LoadBoard(
            {PieceSpec{"matter", 0, 0, 10, 0, false, "solid"}, PieceSpec{"saltfactory", 1, 0},
             PieceSpec{"light", 0, 2, 10, 0, false, "blue"}, PieceSpec{"lpipe", 1, 2}});
        // The same layout, with a salt factory on row 0 in place of the obstacle.
        puzzle->UpdateGameData();
        // The factory added "salt" to the traveller's empty layer list.
        EXPECT_EQ(LayerNames(*puzzle->Pieces()[0]->PuzzlePieceInfo()),
                  std::vector<std::string>{"salt"});
        EXPECT_EQ(puzzle->Pieces()[2]->xpos(), 133);  // the factory ended the tick
    }
}

TEST(PuzzleTickTest, EveryTickOverAFilterRemovesOneMoreLayerOfItsKind) {
    PuzzleWorld world;
    auto puzzle =
        world.LoadBoard({PieceSpec{"matter", 0, 0, 10, 0, false, "solid", {"salt", "water"}},
                         PieceSpec{"saltfilter", 1, 0}});
    // The list becomes salt, water, salt; AddLayer accepts the third layer because the last layer
    // is "water".
    puzzle->Pieces()[0]->PuzzlePieceInfo()->AddLayer("salt");
    // The first tick removes only the first "salt" in the list.
    puzzle->UpdateGameData();
    EXPECT_EQ(LayerNames(*puzzle->Pieces()[0]->PuzzlePieceInfo()),
              (std::vector<std::string>{"water", "salt"}));
    puzzle->UpdateGameData();
    EXPECT_EQ(LayerNames(*puzzle->Pieces()[0]->PuzzlePieceInfo()),
              std::vector<std::string>{"water"});
    // Each removal gives one highlight.
    EXPECT_EQ(world.Highlights(), 2);
}

// ---- success ----

TEST(PuzzleSuccessTest, TellsTheScreenInOrderAndCountsTheStepOncePerTurningOn) {
    PuzzleWorld world;
    // The board is loaded as "Puzzle3", and the success messages below name invention3.
    auto puzzle = world.LoadBoard(
        {PieceSpec{"light", 0, 0, 10, 0, false, "blue"}, PieceSpec{"goal", 1, 0}}, "Puzzle3");
    // One tick moves the light onto the goal, and the puzzle succeeds.
    puzzle->UpdateGameData();
    const std::vector<std::string> first = {"totype_patient_incrementstate",
                                            "totype_patient_rundoctorstate",
                                            "showobj_invention3",
                                            "showobj_invention3",
                                            "hideobj_start",
                                            "toobj_invention3_specialeffect_fireworks"};
    EXPECT_EQ(world.parent.messages, first);
    // Success hides the puzzle and marks the success as reported.
    EXPECT_FALSE(puzzle->Visible());
    EXPECT_TRUE(puzzle->SuccessReported());
    EXPECT_EQ(world.Highlights(), 1);

    world.parent.messages.clear();
    // resetpuzzle puts the light back at its loaded position, 123.
    puzzle->HandleMessage("resetpuzzle", nullptr, false, false);
    EXPECT_EQ(puzzle->Pieces()[0]->xpos(), 123);
    puzzle->UpdateGameData();
    ASSERT_FALSE(world.parent.messages.empty());
    // A second success while the puzzle stays on skips the increment message and starts with the
    // doctor state.
    EXPECT_EQ(world.parent.messages.front(), "totype_patient_rundoctorstate");

    puzzle->TurnOff();
    // Turning the puzzle off and on again allows the increment message once more on the next
    // success.
    puzzle->TurnOn();
    world.parent.messages.clear();
    puzzle->HandleMessage("resetpuzzle", nullptr, false, false);
    puzzle->UpdateGameData();
    ASSERT_FALSE(world.parent.messages.empty());
    EXPECT_EQ(world.parent.messages.front(), "totype_patient_incrementstate");
}

TEST(PuzzleSuccessTest, WrongLayersStopThePuzzleWithoutAMessage) {
    PuzzleWorld world;
    auto puzzle = world.LoadBoard(
        {PieceSpec{"matter", 0, 0, 10, 0, false, "solid", {"water", "salt"}},
         PieceSpec{"goal", 1, 0, 0, 0, false, "nothing", {"salt", "water"}, "ordered"}});
    // The traveller's water,salt meets an "ordered" goal that wants salt,water.
    puzzle->HandleMessage("startpuzzle", nullptr, false, false);
    world.Clock().Advance(100);
    // A failed match sends the parent nothing, stops the timer with one beep and leaves the puzzle
    // visible.
    EXPECT_TRUE(world.parent.messages.empty());
    EXPECT_EQ(puzzle->PuzzleUpdateTimerID(), 0);
    EXPECT_EQ(world.Beeps(), 1);
    EXPECT_TRUE(puzzle->Visible());
}

// ---- messages and the timer ----

TEST(PuzzleTimerTest, StartStopAndResetDriveTheHundredMillisecondTick) {
    PuzzleWorld world;
    // Matter with "water" starts on cell 0. A salt factory is on cell 1 and a melt pipe on cell 3,
    // at x 75 + 48 × 4 = 267.
    auto puzzle =
        world.LoadBoard({PieceSpec{"matter", 0, 0, 10, 0, false, "solid", {"water"}},
                         PieceSpec{"saltfactory", 1, 0}, PieceSpec{"solidtoliquidpipe", 3, 0}});
    const GameObjectRef& matter = puzzle->Pieces()[0];
    // A message that carries an object prefix and a mixed-case "StartPuzzle" still starts the
    // puzzle and makes it current.
    puzzle->HandleMessage("toobj_x_StartPuzzle", nullptr, false, false);
    EXPECT_EQ(PuzzleObject::CurrentPuzzle(), puzzle.get());
    // After 99 ms no tick has run; the 100th ms runs the first one.
    world.Clock().Advance(99);
    EXPECT_EQ(matter->xpos(), 123);
    world.Clock().Advance(1);
    EXPECT_EQ(matter->xpos(), 133);
    // Ten more ticks carry the matter across the factory to the melt pipe.
    world.Clock().Advance(1000);
    EXPECT_EQ(matter->PuzzlePieceInfo()->m_strState, "liquid");

    puzzle->HandleMessage("stoppuzzle", nullptr, false, false);
    EXPECT_EQ(PuzzleObject::CurrentPuzzle(), nullptr);
    const std::int16_t stoppedAt = matter->xpos();
    world.Clock().Advance(500);
    EXPECT_EQ(matter->xpos(), stoppedAt);

    // Reset restores the position, state, layers and velocity from the loaded record. This undoes
    // the added salt, the melting and the movement.
    puzzle->HandleMessage("resetpuzzle", nullptr, false, false);
    EXPECT_EQ(matter->xpos(), 123);
    EXPECT_EQ(matter->ypos(), 90);
    EXPECT_EQ(matter->PuzzlePieceInfo()->m_strState, "solid");
    EXPECT_EQ(LayerNames(*matter->PuzzlePieceInfo()), std::vector<std::string>{"water"});
    EXPECT_EQ(matter->PuzzlePieceInfo()->m_nVelocityX, 10);
}

TEST(PuzzleTimerTest, TheLastStartedPuzzleIsTheOneThatTicks) {
    PuzzleWorld world;
    auto first = world.LoadBoard({PieceSpec{"light", 0, 0, 10, 0, false, "blue"}}, "Puzzle1");
    // Two puzzles are loaded in the same world, each with one light.
    auto second = world.LoadBoard({PieceSpec{"light", 0, 0, 10, 0, false, "blue"}}, "Puzzle2");
    first->HandleMessage("startpuzzle", nullptr, false, false);
    // Starting the second puzzle makes it the current one, so only it ticks.
    second->HandleMessage("startpuzzle", nullptr, false, false);
    world.Clock().Advance(300);
    EXPECT_EQ(first->Pieces()[0]->xpos(), 123);
    // Three ticks move the second light by 3 × 10, from 123 to 153, while the first light stays
    // where it was.
    EXPECT_EQ(second->Pieces()[0]->xpos(), 153);
    second.reset();  // a puzzle that goes away leaves no tick behind
    world.Clock().Advance(300);
    EXPECT_EQ(first->Pieces()[0]->xpos(), 123);
    // Destroying the current puzzle clears the current puzzle and leaves no tick running.
    EXPECT_EQ(PuzzleObject::CurrentPuzzle(), nullptr);
}

// The current puzzle belongs to the program state, not to the process.
TEST(PuzzleTimerTest, TheCurrentPuzzleBelongsToItsProgramState) {
    PuzzleWorld world;
    auto puzzle = world.LoadBoard({PieceSpec{"light", 0, 0, 10, 0, false, "blue"}});
    puzzle->HandleMessage("startpuzzle", nullptr, false, false);
    EXPECT_EQ(PuzzleObject::CurrentPuzzle(), puzzle.get());
    {
        // A fresh program state starts with no current puzzle; leaving its scope brings the first
        // state's puzzle back.
        ScopedProgramState other;
        EXPECT_EQ(PuzzleObject::CurrentPuzzle(), nullptr);
    }
    EXPECT_EQ(PuzzleObject::CurrentPuzzle(), puzzle.get());
    // Stopping the puzzle leaves no timer behind in the program state.
    puzzle->HandleMessage("stoppuzzle", nullptr, false, false);
}

// ---- the player's mouse ----

class RecordingDoctor : public ForwardingGameObject {
  public:
    // Records every message it gets and ignores the sender and the flags.
    void HandleMessage(const std::string& message, GameObject*, bool, bool) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

TEST(PuzzleMouseTest, DragAndDropSnapToTheLastCellThePointerWasOver) {
    PuzzleWorld world;
    // A movable lpipe is on cell (2, 1), at 219, 138, and a goal that cannot be moved is on cell
    // (4, 1), at 315, 138.
    auto puzzle = world.LoadBoard({PieceSpec{"lpipe", 2, 1, 0, 0, true}, PieceSpec{"goal", 4, 1}});
    const GameObjectRef& pipe = puzzle->Pieces()[0];       // at (219, 138)
    // 230, 150 lies inside the pipe's cell, 219 to 266 by 138 to 185, so the click picks the pipe
    // up.
    puzzle->UpdateGameObject(230, 150, "mouseclickhand");  // case d
    EXPECT_TRUE(puzzle->Dragging());
    EXPECT_EQ(puzzle->CurrentPiece(), pipe);
    // While a piece is dragged it follows the pointer exactly, with no snapping.
    puzzle->UpdateGameObject(300, 250, "mouseoverhand");  // case a
    EXPECT_EQ(pipe->xpos(), 300);
    EXPECT_EQ(pipe->ypos(), 250);
    // 790, 590 is off the board, so the last cell the pointer was over stays the one from the
    // previous move.
    puzzle->UpdateGameObject(790, 590, "mouseoverhand");   // off the board
    puzzle->UpdateGameObject(790, 590, "mouseclickhand");  // case f
    EXPECT_FALSE(puzzle->Dragging());
    EXPECT_EQ(puzzle->CurrentPiece(), nullptr);
    // 300, 250 lies in column 3, starting at 75 + 48 × 4 = 267, and in row 3, starting at 90 + 48
    // × 3 = 234.
    EXPECT_EQ(pipe->xpos(), 267);  // cell (3, 3): the last one under the pointer
    EXPECT_EQ(pipe->ypos(), 234);

    // A piece that is not movable is not picked up.
    puzzle->UpdateGameObject(320, 150, "mouseclickhand");
    EXPECT_FALSE(puzzle->Dragging());
}

TEST(PuzzleMouseTest, TheMedicalBookAsksTheDoctorAboutEachPieceUnderThePointer) {
    PuzzleWorld world;
    auto doctor = std::make_shared<RecordingDoctor>();
    // The doctor is registered under the global name "doctor"; the test removes it at the end.
    world.program->registries().globalObjects.Set("doctor", doctor);
    auto puzzle = world.LoadBoard({PieceSpec{"saltfactory", 2, 1}});
    // Clicking on the factory with the medical book sends the parent a hand cursor and the doctor
    // an info state named after the piece's kind.
    puzzle->UpdateGameObject(230, 150, "mouseclickmedicalbook");  // case b
    EXPECT_EQ(world.parent.messages, std::vector<std::string>{"cursor_hand"});
    EXPECT_EQ(doctor->messages, std::vector<std::string>{"runstate_infosaltfactory"});
    EXPECT_FALSE(puzzle->Dragging());
    EXPECT_FALSE(puzzle->Placing());
    world.program->registries().globalObjects.Remove("doctor");
}

TEST(PuzzleMouseTest, APieceOnTheCursorIsPlacedOnTheCellUnderIt) {
    PuzzleWorld world;
    auto puzzle = world.LoadBoard({PieceSpec{"goal", 5, 5}});
    // A hand over the board does not start placing.
    puzzle->UpdateGameObject(100, 100, "mouseoverhand");
    EXPECT_FALSE(puzzle->Placing());
    // A cursor whose name holds a piece kind starts placing.
    puzzle->UpdateGameObject(230, 150, "mouseoverlpipecursor");  // case c
    EXPECT_TRUE(puzzle->Placing());
    puzzle->UpdateGameObject(230, 150, "mouseclicklpipecursor");  // case e
    EXPECT_FALSE(puzzle->Placing());
    ASSERT_EQ(puzzle->Pieces().size(), 2u);
    const GameObjectRef& placed = puzzle->Pieces()[1];
    EXPECT_EQ(placed->ObjectType(), "lpipe");
    EXPECT_EQ(placed->ObjectName(), "puzzlepiece2");
    // The piece is placed at cell (2, 1), the cell under 230, 150.
    EXPECT_EQ(placed->xpos(), 219);
    EXPECT_EQ(placed->ypos(), 138);
    EXPECT_TRUE(placed->Visible());
    EXPECT_TRUE(placed->ObjectOn());
    EXPECT_EQ(placed->CurrentState(), "");            // not switched to its kind's state
    EXPECT_TRUE(placed->AreWeOnTheObject(240, 160));  // but shown, so it can be moved
    const PuzzlePieceMemento& record = *placed->PuzzlePieceInfo();
    EXPECT_TRUE(record.m_bMovable);
    EXPECT_EQ(record.m_strName, "puzzlepiece2");
    EXPECT_EQ(record.m_nXPos, 219);
    // The grid fields hold the same pixel values as the position, 219 and 138.
    EXPECT_EQ(record.m_nGridPosX, 219);
    EXPECT_EQ(record.m_nGridPosY, 138);
    EXPECT_EQ(puzzle->Records().size(), 2u);
    // After placing, the parent is told to remove the current tool.
    EXPECT_EQ(world.parent.messages, std::vector<std::string>{"removeobj_currenttool"});

    // The placed piece is the player's: it can be dragged on.
    puzzle->UpdateGameObject(240, 160, "mouseclickhand");
    EXPECT_EQ(puzzle->CurrentPiece(), placed);
}

// A piece tool that only passed over the board and was put back: the hand
// that comes next places nothing and takes no tool away.
TEST(PuzzleMouseTest, TheHandOnTheCursorEndsPlacing) {
    PuzzleWorld world;
    auto puzzle = world.LoadBoard({PieceSpec{"goal", 5, 5}});
    puzzle->UpdateGameObject(230, 150, "mouseoverlpipecursor");
    EXPECT_TRUE(puzzle->Placing());
    // Once the hand comes back, placing ends, so the next click adds no piece and sends no
    // message.
    puzzle->UpdateGameObject(230, 150, "mouseoverhand");
    EXPECT_FALSE(puzzle->Placing());
    puzzle->UpdateGameObject(230, 150, "mouseclickhand");
    EXPECT_EQ(puzzle->Pieces().size(), 1u);
    EXPECT_TRUE(world.parent.messages.empty());

    // The medical book is no piece either: it asks the doctor, it places nothing.
    puzzle->UpdateGameObject(230, 150, "mouseoverlpipecursor");
    // Moving from a piece cursor to the medical book also ends placing.
    puzzle->UpdateGameObject(230, 150, "mouseovermedicalbook");
    EXPECT_FALSE(puzzle->Placing());
    puzzle->UpdateGameObject(230, 150, "mouseclickmedicalbook");
    EXPECT_EQ(puzzle->Pieces().size(), 1u);
}

TEST(PuzzleMouseTest, OtherInputGoesToThePuzzleItself) {
    PuzzleWorld world;
    auto puzzle = world.LoadBoard({PieceSpec{"goal", 5, 5}});
    // -1, -1 is off the board, so no hover region is set and no placing or dragging starts.
    puzzle->UpdateGameObject(-1, -1, "mouseoverhand");  // case g
    EXPECT_FALSE(puzzle->Placing());
    EXPECT_FALSE(puzzle->Dragging());
    EXPECT_EQ(puzzle->HoverRegion(), nullptr);
}

// ---- drawing ----

TEST(PuzzleDrawingTest, PiecesAreDrawnInTheirCellsAndNothingElse) {
    PuzzleWorld world;
    auto puzzle = world.LoadBoard({PieceSpec{"lpipe", 0, 0}, PieceSpec{"goal", 11, 7}});
    // The target is an 800 by 600 surface, filled with black before drawing.
    platform::Surface target(800, 600, platform::PixelFormat::XRGB8888);
    const std::uint32_t empty = target.MapRGB(0, 0, 0);
    target.Fill(empty);
    puzzle->Refresh(&target, 0, 0);
    // The colour this world's pieces are drawn with.
    const std::uint32_t piece = target.MapRGB(0x33, 0x66, 0xCC);
    EXPECT_EQ(target.GetPixel(123, 90), piece);
    // 170, 137 is the last pixel of cell (0, 0): 123 + 47 and 90 + 47.
    EXPECT_EQ(target.GetPixel(170, 137), piece);
    // The goal's cell ends 47 pixels past its corner at 651, 426.
    EXPECT_EQ(target.GetPixel(651 + 47, 426 + 47), piece);
    EXPECT_EQ(target.GetPixel(171, 90), empty);  // no grid, no mark between pieces
    EXPECT_EQ(target.GetPixel(400, 300), empty);

    // A hidden puzzle draws none of its pieces.
    puzzle->SetVisible(false);
    platform::Surface hidden(800, 600, platform::PixelFormat::XRGB8888);
    hidden.Fill(empty);
    puzzle->Refresh(&hidden, 0, 0);
    EXPECT_EQ(hidden.GetPixel(123, 90), empty);
}

}  // namespace
}  // namespace pimbley
