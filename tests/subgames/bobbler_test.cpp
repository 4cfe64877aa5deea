// The Bobbler: its cells' files, steps and bounces, and whole rounds on the
// virtual clock with a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/random_source.h"
#include "subgames/cell_game_support.h"

namespace pimbley {
namespace {

using testing::CellGameWorld;
using Strings = std::vector<std::string>;

// BobblerCellFor maps a cell number to its kind and data file; among the first thirty, 1 and 29
// come out good with gooddata.txt, and each listed even number is bad with one of six cell files.
TEST(Bobbler, CellNumberChoosesKindAndFile) {
    struct Case {
        int n;
        bool firstThirty;
        const char* kind;
        const char* file;
    };
    const Case cases[] = {
        {1, true, "good", "\\gooddata.txt"},
        {29, true, "good", "\\gooddata.txt"},
        {12, true, "bad", "\\cell1data.txt"},
        {24, true, "bad", "\\cell1data.txt"},
        {10, true, "bad", "\\cell2data.txt"},
        {20, true, "bad", "\\cell2data.txt"},
        {30, true, "bad", "\\cell2data.txt"},
        {8, true, "bad", "\\cell3data.txt"},
        {16, true, "bad", "\\cell3data.txt"},
        {6, true, "bad", "\\cell4data.txt"},
        {18, true, "bad", "\\cell4data.txt"},
        {4, true, "bad", "\\cell5data.txt"},
        {28, true, "bad", "\\cell5data.txt"},
        {2, true, "bad", "\\cell6data.txt"},
        {14, true, "bad", "\\cell6data.txt"},
        {26, true, "bad", "\\cell6data.txt"},
        // Cells added after misses are always bad, odd numbers too.
        {31, false, "bad", "\\cell6data.txt"},
        {32, false, "bad", "\\cell3data.txt"},
        {36, false, "bad", "\\cell1data.txt"},
        {40, false, "bad", "\\cell2data.txt"},
        {42, false, "bad", "\\cell4data.txt"},
        {33, false, "bad", "\\cell6data.txt"},
    };
    int good = 0;
    // Exactly 15 of cells 1 to 30 must come out good.
    for (int n = 1; n <= 30; ++n) good += BobblerCellFor(n, true).kind == "good";
    EXPECT_EQ(good, 15);
    for (const Case& c : cases) {
        const BobblerCellContent content = BobblerCellFor(c.n, c.firstThirty);
        EXPECT_EQ(content.kind, c.kind) << c.n;
        EXPECT_EQ(content.file, c.file) << c.n;
    }
}

// The play area draws four values per cell in cell order, h, v, x then y, and maps them to a step
// of -4 to 4, a step of -5 to 5 and a position within 0 to 800 by 0 to 600, rounding half to even.
TEST(Bobbler, EachCellTakesFourDrawsHVXYInCellOrder) {
    CellGameWorld world({}, 1);
    auto area = world.Make<PlayAreaObject_Bob>();
    area->TurnOn();
    ASSERT_EQ(area->Cells().size(), 30u);
    // Seed 1: 0.417022..., 0.720324..., 0.000114374...: h = round(-0.66) = -1,
    // v = round(2.20) = 2, x = round(0.09) = 0.
    const CellObject& first = *area->Cells()[0];
    EXPECT_EQ(first.GetHDisposition(), -1);
    EXPECT_EQ(first.GetVDisposition(), 2);
    EXPECT_EQ(area->Cells()[0]->xpos(), 0);

    // A second source with the same seed 1 replays the sequence independently.
    RandomSource reference(1);
    for (const auto& cell : area->Cells()) {
        const double h = reference.Draw(), v = reference.Draw();
        const double x = reference.Draw(), y = reference.Draw();
        EXPECT_EQ(cell->GetHDisposition(), RoundHalfEven(h * 8 - 4)) << cell->ObjectName();
        EXPECT_EQ(cell->GetVDisposition(), RoundHalfEven(v * 10 - 5)) << cell->ObjectName();
        EXPECT_EQ(cell->xpos(), RoundHalfEven(x * 800)) << cell->ObjectName();
        EXPECT_EQ(cell->ypos(), RoundHalfEven(y * 600)) << cell->ObjectName();
    }
    // Nothing else drew.
    EXPECT_EQ(world.program->random.Draw(), reference.Draw());
    area->TurnOff();
}

TEST(Bobbler, CellsBounceOffTheEdges) {
    struct Case {
        int x, y;  // before
        int h, v;  // steps after the update
    };
    // Cells are 20 x 20; starting steps (3, 2).
    const Case cases[] = {
        {0, 100, 10, 2}, {-4, 100, 10, 2},  {780, 100, -10, 2}, {779, 100, 3, 2},
        {100, 0, 3, 8},  {100, 580, 3, -8}, {100, 579, 3, 2},
    };
    CellGameWorld world;
    auto area = world.Make<PlayAreaObject_Bob>();
    area->TurnOn();
    CellObject& cell = *area->Cells()[0];
    for (const Case& c : cases) {
        // Positions are 16-bit, hence the casts.
        cell.Setxpos(static_cast<std::int16_t>(c.x));
        cell.Setypos(static_cast<std::int16_t>(c.y));
        cell.SetHDisposition(3);
        cell.SetVDisposition(2);
        cell.Update();
        EXPECT_EQ(cell.GetHDisposition(), c.h) << c.x << "," << c.y;
        EXPECT_EQ(cell.GetVDisposition(), c.v) << c.x << "," << c.y;
        EXPECT_EQ(cell.xpos(), c.x + c.h);
        EXPECT_EQ(cell.ypos(), c.y + c.v);
    }
    area->TurnOff();
}

// Lays the cells out apart (bad ones in a row at y = 100, good ones at
// y = 400), so that each click hits exactly the cell it aims at.
void LayOut(CellPlayArea& area) {
    int bad = 0, good = 0;
    for (const auto& cell : area.Cells()) {
        const bool isBad = cell->ObjectType() == "bad";
        int& k = isBad ? bad : good;
        // k counts cells of the same kind, so each kind sits in a row 25 pixels apart, leaving 5
        // pixels between the 20-pixel cells; the 15 bad cells span x = 20 to 390.
        cell->Setxpos(static_cast<std::int16_t>(20 + 25 * k++));
        cell->Setypos(isBad ? 100 : 400);
    }
}

TEST(Bobbler, MarkingEveryBadCellWinsAtTheNextTick) {
    CellGameWorld world;
    auto area = world.Start<PlayAreaObject_Bob>();
    LayOut(*area);
    // Drops the sounds made while starting the round, so only the clicks' sounds are counted.
    world.TakeSounds();
    // Two bad cells on top of each other: one click marks both.
    auto cells = area->Cells();
    // cells[1] and cells[3] are both bad; moving one onto the other makes one click mark both, so
    // the second is skipped as no longer default and 14 clicks give 15 hits.
    cells[1]->Setxpos(cells[3]->xpos());
    for (const auto& cell : cells) {
        if (cell->ObjectType() != "bad" || cell->CurrentState() != "default") continue;
        area->UpdateGameObject(static_cast<std::int16_t>(cell->xpos() + 10),
                               static_cast<std::int16_t>(cell->ypos() + 10), "mouseclick");
    }
    const Strings sounds = world.TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "hit.wma"), 15);
    // Hitting bad cells costs no lives.
    EXPECT_EQ(area->Lives(), 5);
    for (const auto& cell : cells) {
        if (cell->ObjectType() == "bad") {
            EXPECT_EQ(cell->CurrentState(), "bad");
        }
    }
    EXPECT_EQ(world.screen->messages.back(), "showobj_Play1");
    // The win is noticed at the next tick, not on the last click.
    world.Advance(100);
    // Won: the cells leave the drawing, the round stops, the screen is told.
    EXPECT_EQ(world.screen->messages, (Strings{"showobj_Play1", "showobj_Play1", "subgame_won"}));
    EXPECT_TRUE(area->Cells().empty());
    EXPECT_TRUE(area->Stopped());
    EXPECT_EQ(area->Children().Size(), 0u);
    area->TurnOff();
}

TEST(Bobbler, FiveMissesLoseTheRoundAndEarlyMissesBringThreeBadCells) {
    CellGameWorld world;
    auto area = world.Start<PlayAreaObject_Bob>();
    LayOut(*area);
    const auto good = area->Cells()[0];  // cell1 is good
    ASSERT_EQ(good->ObjectType(), "good");
    // A marked bad cell costs a life as well.
    const auto bad = area->Cells()[1];
    bad->ChangeState("bad");
    // Cell counts after misses 1 to 4: each of those misses adds three bad cells to the 30; the
    // fifth entry is never read, because the fifth miss ends the round.
    const std::size_t sizes[] = {33, 36, 39, 42, 42};
    for (int miss = 1; miss <= 5; ++miss) {
        // The first miss clicks the already marked bad cell, the other four the good cell.
        const auto& target = miss == 1 ? bad : good;
        // Both cells go back to fixed spots 200 pixels apart before each click, so the click hits
        // only its target.
        good->Setxpos(300);
        good->Setypos(250);
        bad->Setxpos(500);
        bad->Setypos(250);
        area->UpdateGameObject(static_cast<std::int16_t>(target->xpos() + 10),
                               static_cast<std::int16_t>(target->ypos() + 10), "mouseclick");
        if (miss < 5) {
            EXPECT_EQ(area->Lives(), 5 - miss);
            EXPECT_EQ(area->Cells().size(), sizes[miss - 1]) << miss;
            EXPECT_EQ(area->CreatedCount(), static_cast<int>(sizes[miss - 1])) << miss;
            // Keep the new cells away from the next click.
            for (const auto& cell : area->Cells()) {
                if (cell != good && cell != bad) cell->Setypos(100);
            }
        }
    }
    EXPECT_EQ(area->Lives(), 0);
    EXPECT_EQ(world.screen->messages.back(), "subgame_lost");
    const Strings sounds = world.TakeSounds();
    // Each miss plays owww.wma once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "owww.wma"), 5);
    EXPECT_TRUE(area->Cells().empty());
    EXPECT_TRUE(area->Stopped());
    area->TurnOff();
}

}  // namespace
}  // namespace pimbley
