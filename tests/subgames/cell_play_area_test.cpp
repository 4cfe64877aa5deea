// The framework the three cell games share, seen through the Bobbler's and the
// Breaker's play areas on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subgames/cell_game_support.h"

namespace pimbley {
namespace {

using testing::CellGameContent;
using testing::CellGameWorld;
using Strings = std::vector<std::string>;

std::vector<std::pair<int, int>> Positions(const CellPlayArea& area) {
    std::vector<std::pair<int, int>> positions;
    for (const auto& cell : area.Cells()) positions.emplace_back(cell->xpos(), cell->ypos());
    return positions;
}

TEST(CellPlayArea, LifecycleFromTurnOnThroughStartAndStopToTurnOff) {
    CellGameWorld world;
    auto area = world.Make<PlayAreaObject_Bob>();
    EXPECT_EQ(area->SettingsText(), "cells");
    EXPECT_EQ(area->SettingsNumber(), 3);
    EXPECT_TRUE(area->SettingsFlag());
    EXPECT_EQ(area->SettingsPath(), world.folder.str() + "\\Info\\cellgame\\cells.txt");

    area->TurnOn();
    EXPECT_TRUE(area->Stopped());
    EXPECT_EQ(area->Lives(), 5);
    EXPECT_EQ(area->RunState(), 1);
    ASSERT_EQ(area->Cells().size(), 30u);
    EXPECT_EQ(world.screen->messages, Strings{"showobj_Play1"});
    EXPECT_NE(area->GameUpdateTimerID(), 0);
    EXPECT_EQ(CellPlayArea::Current(CellPlayArea::Game::kBobbler), area.get());
    // Every cell is drawn as a child of the inner object.
    EXPECT_EQ(area->Children().Size(), 30u);

    // Ticks while stopped change nothing; "stopgame" while stopped neither.
    const auto before = Positions(*area);
    world.Advance(1000);
    EXPECT_EQ(Positions(*area), before);
    area->HandleMessage("stopgame", nullptr, false, false);
    EXPECT_EQ(world.screen->messages.size(), 1u);

    area->HandleMessage("startgame", nullptr, false, false);
    EXPECT_FALSE(area->Stopped());
    world.Advance(100);
    EXPECT_NE(Positions(*area), before);
    // "startgame" while running changes nothing.
    area->HandleMessage("startgame", nullptr, false, false);
    EXPECT_FALSE(area->Stopped());

    area->HandleMessage("toobj_x_stopgame", nullptr, false, false);
    EXPECT_TRUE(area->Stopped());
    EXPECT_EQ(world.screen->messages, (Strings{"showobj_Play1", "showobj_Play1"}));
    for (const auto& cell : area->Cells()) EXPECT_FALSE(cell->Visible());
    const auto stopped = Positions(*area);
    world.Advance(500);
    EXPECT_EQ(Positions(*area), stopped);
    // Mouse input is ignored while stopped.
    area->UpdateGameObject(stopped[1].first + 5, stopped[1].second + 5, "mouseclick");
    EXPECT_EQ(area->Lives(), 5);

    area->TurnOff();
    EXPECT_EQ(area->GameUpdateTimerID(), 0);
}

TEST(CellPlayArea, TickIntervalFollowsTheDifficultyAndOnlyTheCurrentAreaTicks) {
    struct Case {
        CellPlayArea::Game game;
        int hard;
        int other;
    };
    const Case cases[] = {{CellPlayArea::Game::kBobbler, 75, 100},
                          {CellPlayArea::Game::kBreaker, 50, 75},
                          {CellPlayArea::Game::kShooter, 50, 60}};
    PlayAreaObject_Bob bob;
    PlayAreaObject_Bkr bkr;
    PlayAreaObject_Shtr shtr;
    const CellPlayArea* areas[] = {&bob, &bkr, &shtr};
    for (const Case& c : cases) {
        const CellPlayArea& area = *areas[static_cast<int>(c.game)];
        EXPECT_EQ(area.TickIntervalMs("Hard"), c.hard);
        EXPECT_EQ(area.TickIntervalMs("hard"), c.hard);
        EXPECT_EQ(area.TickIntervalMs("Normal"), c.other);
        EXPECT_EQ(area.TickIntervalMs("Easy"), c.other);
    }

    // On "Hard" the Bobbler ticks every 75 ms.
    CellGameWorld world;
    world.program->settings.DifficultyLevel = "Hard";
    auto older = world.Start<PlayAreaObject_Bob>();
    const auto start = Positions(*older);
    world.Advance(74);
    EXPECT_EQ(Positions(*older), start);
    world.Advance(1);
    const auto moved = Positions(*older);
    EXPECT_NE(moved, start);

    // A second Bobbler turned on takes the ticks; the older one's are ignored.
    auto newer = world.Start<PlayAreaObject_Bob>();
    const auto newerStart = Positions(*newer);
    world.Advance(300);
    EXPECT_EQ(Positions(*older), moved);
    EXPECT_NE(Positions(*newer), newerStart);
    newer->TurnOff();
    older->TurnOff();
}

// The current play area belongs to the program state: another program state
// (another test, another game in the same process) has none of its own.
TEST(CellPlayArea, TheCurrentPlayAreaBelongsToItsProgramState) {
    CellGameWorld world;
    auto area = world.Make<PlayAreaObject_Shtr>();
    area->TurnOn();
    EXPECT_EQ(CellPlayArea::Current(CellPlayArea::Game::kShooter), area.get());
    {
        ScopedProgramState other;
        EXPECT_EQ(CellPlayArea::Current(CellPlayArea::Game::kShooter), nullptr);
    }
    EXPECT_EQ(CellPlayArea::Current(CellPlayArea::Game::kShooter), area.get());
    area->TurnOff();
    area.reset();  // a play area that goes away is current no more
    EXPECT_EQ(CellPlayArea::Current(CellPlayArea::Game::kShooter), nullptr);
}

TEST(CellPlayArea, SelectResetsTheOldSelectionAndAcceptedCellTakesItAway) {
    CellGameWorld world;
    auto area = world.Make<PlayAreaObject_Bob>();
    area->TurnOn();
    auto cell = [&](int n) { return area->Cells()[static_cast<std::size_t>(n - 1)]; };

    // No old selection: no reset; the text is the message without "select".
    cell(3)->ChangeState("bad");
    area->HandleMessage("cell3-select", nullptr, false, false);
    EXPECT_EQ(area->Selection(), "cell3-");
    EXPECT_EQ(cell(3)->CurrentState(), "bad");
    // The next selection resets the cells of the old one.
    area->HandleMessage("cell5-select", nullptr, false, false);
    EXPECT_EQ(area->Selection(), "cell5-");
    EXPECT_EQ(cell(3)->CurrentState(), "default");

    // A selection naming no cell: only the text changes.
    area->HandleMessage("nocell-select", nullptr, false, false);
    area->HandleMessage("acceptedcell", nullptr, false, false);
    EXPECT_EQ(area->Selection(), "nocell");
    EXPECT_EQ(area->Children().Size(), 30u);

    area->HandleMessage("cell5-select", nullptr, false, false);
    area->HandleMessage("acceptedcell", nullptr, false, false);
    EXPECT_EQ(area->Selection(), "");
    EXPECT_EQ(area->Children().Find("cell5"), nullptr);
    EXPECT_FALSE(cell(5)->ObjectOn());
    // The cell list is not empty: no "subgamedone".
    EXPECT_EQ(world.screen->messages, Strings{"showobj_Play1"});
    area->TurnOff();
}

TEST(CellPlayArea, SettingsFlagIsOnlyTheDigitOneAndShortFilesAreReported) {
    struct Case {
        const char* settings;
        bool flag;
        const char* error;  // "" for none
    };
    const Case cases[] = {
        {"t\r\n5\r\n1\r\nx\r\n-\r\n-\r\n", true, ""},
        {"t\r\n5\r\ntrue\r\nx\r\n-\r\n-\r\n", false, ""},
        {"t\r\n5\r\n", false, "settings.txt, line 3: expected the settings flag"},
        {"t\r\nmany\r\n1\r\nx\r\n-\r\n-\r\n", true, "settings.txt, line 2: expected"},
    };
    for (const Case& c : cases) {
        CellGameWorld world;
        world.folder.Write("Info/cellgame/settings.txt", c.settings);
        auto area = world.Make<PlayAreaObject_Bob>();
        EXPECT_EQ(area->SettingsFlag(), c.flag) << c.settings;
        const auto& errors = world.program->diagnostics.contentErrors;
        if (*c.error == '\0') {
            EXPECT_TRUE(errors.empty()) << c.settings << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.settings;
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
}

TEST(CellPlayArea, AMissingCellFileLeavesThatCellOutAndTheRoundPlays) {
    CellGameWorld world;
    std::filesystem::remove(world.folder.path() / "Info/cellgame/gooddata.txt");
    auto area = world.Make<PlayAreaObject_Bob>();
    area->TurnOn();
    // Only the fifteen bad cells; the good ones are absent.
    ASSERT_EQ(area->Cells().size(), 15u);
    for (const auto& cell : area->Cells()) EXPECT_EQ(cell->ObjectType(), "bad");
    area->HandleMessage("startgame", nullptr, false, false);
    // With no good cell on screen the round is lost at the first tick.
    world.Advance(100);
    EXPECT_EQ(world.screen->messages.back(), "subgame_lost");
    EXPECT_TRUE(area->Cells().empty());
    area->TurnOff();
}

}  // namespace
}  // namespace pimbley
