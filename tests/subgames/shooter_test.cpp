// The Shooter: its level file, shots, creation draws, and whole rounds on
// the virtual clock with a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/random_source.h"
#include "subgames/cell_game_support.h"

namespace pimbley {
namespace {

using testing::CellGameContent;
using testing::CellGameWorld;
using Strings = std::vector<std::string>;

TEST(Shooter, LevelFileParsing) {
    struct Case {
        const char* text;
        std::vector<std::size_t> pointsPerLevel;
        std::size_t problems;
    };
    const Case cases[] = {
        {"100 50 200 50 * 300 80 *", {2, 1}, 0},
        {"  100   50  * ", {1}, 0},
        {"1 2 * 3 4", {1}, 0},   // points after the last "*" belong to no level
        {"1 2 3 *", {1}, 1},     // an odd coordinate is dropped and reported
        {"", {}, 1},             // no points at all
        {"* *", {0, 0}, 1},      // levels, but no points
        {"1 x 2 *", {1}, 1},     // not a number
        {"1 2\n3 4 *", {2}, 1},  // data on two lines: read, and reported
    };
    for (const Case& c : cases) {
        const ShooterLevels parsed = ParseShooterLevels(c.text);
        ASSERT_EQ(parsed.levels.size(), c.pointsPerLevel.size()) << c.text;
        for (std::size_t i = 0; i < c.pointsPerLevel.size(); ++i)
            EXPECT_EQ(parsed.levels[i].size(), c.pointsPerLevel[i]) << c.text;
        EXPECT_EQ(parsed.problems.size(), c.problems) << c.text;
    }
    const ShooterLevels two = ParseShooterLevels("100 50 200 50 * 300 80 *");
    EXPECT_EQ(two.levels[0][1].X, 200);
    EXPECT_EQ(two.levels[0][1].Y, 50);
    EXPECT_EQ(two.levels[1][0].X, 300);
    EXPECT_EQ(two.levels[1][0].Y, 80);
}

TEST(Shooter, ShotLifeCounterAndFlight) {
    CellGameWorld world;
    auto area = world.Make<PlayAreaObject_Shtr>();
    area->TurnOn();
    CellObject_Shot& shot = *area->Shots()[0];

    // A player's shot from the cannon line leaves the top after 45 updates.
    shot.SetVisible(true);
    shot.SetGoal(400, 535);
    shot.Reset();
    EXPECT_EQ(shot.Life(), 100);
    EXPECT_EQ(shot.CurrentState(), "default");
    for (int update = 1; update <= 45; ++update) shot.Update();
    EXPECT_TRUE(shot.Visible());
    EXPECT_EQ(shot.ypos(), 535 - 44 * 12);
    shot.Update();
    EXPECT_FALSE(shot.Visible());

    // Destroyed: the "bad" state for two more updates, gone at the third.
    shot.SetVisible(true);
    shot.Reset();
    shot.SetGettingDestroyed(true);
    EXPECT_EQ(shot.Life(), 2);
    EXPECT_EQ(shot.CurrentState(), "bad");
    shot.Update();
    shot.Update();
    EXPECT_TRUE(shot.Visible());
    EXPECT_EQ(shot.Life(), 0);
    shot.Update();
    EXPECT_FALSE(shot.Visible());
    EXPECT_EQ(shot.Life(), 100);

    // An enemy's shot falls and is gone below 600.
    shot.SetVisible(true);
    shot.SetGoal(100, 590);
    shot.Reset();
    shot.SetGoodCell(false);
    shot.Update();
    EXPECT_EQ(shot.ypos(), 590);
    shot.Update();
    EXPECT_FALSE(shot.Visible());
    area->TurnOff();
}

TEST(Shooter, CreationDrawsLevelThenPerEnemyKAndSwayThenTheCannon) {
    CellGameWorld world({}, 1);
    auto area = world.Make<PlayAreaObject_Shtr>();
    area->TurnOn();
    RandomSource reference(1);
    // Two levels: round(0.417 + 1) = 1, the level of two points.
    EXPECT_EQ(area->ChosenLevel(), static_cast<int>(RoundHalfEven(reference.Draw() + 1)));
    EXPECT_EQ(area->ChosenLevel(), 1);
    ASSERT_EQ(area->Enemies().size(), 2u);
    const int homes[2][2] = {{100, 50}, {200, 50}};
    for (int i = 0; i < 2; ++i) {
        // Four lines in the cell list: K = round(u + 2), 2 or 3.
        const int k = static_cast<int>(RoundHalfEven(reference.Draw() + 2));
        const int sway = static_cast<int>(RoundHalfEven(reference.Draw() * 2 + 3));
        const auto& enemy = area->Enemies()[static_cast<std::size_t>(i)];
        EXPECT_EQ(enemy->ObjectType(), "cell" + std::to_string(k));
        EXPECT_EQ(enemy->ObjectName(), "cell" + std::to_string(k) + std::to_string(i + 1));
        EXPECT_EQ(enemy->SwaySpeed(), sway);
        EXPECT_EQ(enemy->XGoal(), homes[i][0]);
        EXPECT_EQ(enemy->YGoal(), homes[i][1]);
        EXPECT_FALSE(enemy->IsGoodCell());
    }
    // Seed 1: the first enemy is of kind 3 (0.720 + 2) with sway 3.
    EXPECT_EQ(area->Enemies()[0]->ObjectName(), "cell31");
    EXPECT_EQ(area->Enemies()[0]->SwaySpeed(), 3);
    ASSERT_NE(area->Cannon(), nullptr);
    EXPECT_EQ(area->Cannon()->SwaySpeed(),
              static_cast<int>(RoundHalfEven(reference.Draw() * 2 + 3)));
    EXPECT_EQ(area->Cannon()->ObjectName(), "cell111");
    EXPECT_EQ(world.program->random.Draw(), reference.Draw());

    // Enemies, ten shots, the cannon last; all hidden until "startgame".
    ASSERT_EQ(area->Cells().size(), 13u);
    EXPECT_EQ(area->Cells().back().get(), area->Cannon());
    for (const auto& cell : area->Cells()) EXPECT_FALSE(cell->Visible());
    EXPECT_EQ(area->Cannon()->XGoal(), 400);
    EXPECT_EQ(area->Cannon()->YGoal(), 535);
    area->HandleMessage("startgame", nullptr, false, false);
    for (const auto& cell : area->Cells()) EXPECT_TRUE(cell->Visible());
    // A shot shown at its start point hides itself by its second update.
    world.Advance(120);
    for (const auto& shot : area->Shots()) EXPECT_FALSE(shot->Visible());
    area->TurnOff();
}

TEST(Shooter, ClicksFireOnlyAfterTheCoolDown) {
    CellGameWorld world;
    auto area = world.Make<PlayAreaObject_Shtr>();
    area->TurnOn();
    area->HandleMessage("startgame", nullptr, false, false);
    world.Advance(120);  // the shots shown by "startgame" hide themselves
    world.TakeSounds();
    const auto flying = [&] {
        return std::count_if(area->Shots().begin(), area->Shots().end(), [](const auto& shot) {
            return shot->Visible() && shot->IsGoodCell();
        });
    };
    area->UpdateGameObject(650, 300, "mouseclick");
    EXPECT_EQ(flying(), 1);
    EXPECT_EQ(area->CoolDown(), 5);
    area->UpdateGameObject(650, 300, "mouseclick");
    EXPECT_EQ(flying(), 1);
    world.Advance(60 * 5);
    EXPECT_EQ(area->CoolDown(), 0);
    area->UpdateGameObject(660, 300, "mouseclick");
    EXPECT_EQ(flying(), 2);
    EXPECT_EQ(world.TakeSounds(), (Strings{"fire.wma", "fire.wma"}));
    area->TurnOff();
}

TEST(Shooter, ShootingTheOnlyEnemyWinsAfterItFades) {
    CellGameContent content;
    content.levels = "300 80 *";
    CellGameWorld world(content, 5);
    auto area = world.Make<PlayAreaObject_Shtr>();
    area->TurnOn();
    area->HandleMessage("startgame", nullptr, false, false);
    area->UpdateGameObject(700, 535, "mouseover");  // the cannon out of the enemy's way
    const auto& enemy = area->Enemies().at(0);
    int hitAt = -1;
    int tick = 0;
    for (; tick < 3000 && world.screen->messages.back() != "subgame_won"; ++tick) {
        if (area->CoolDown() == 0) area->UpdateGameObject(310, 300, "mouseclick");
        world.Advance(60);
        if (hitAt < 0 && enemy->CurrentState() == "bad") hitAt = tick;
    }
    ASSERT_GE(hitAt, 0);
    EXPECT_EQ(world.screen->messages.back(), "subgame_won");
    // 46 ticks of fading, then the win.
    EXPECT_GE(tick - hitAt, 46);
    EXPECT_EQ(area->Lives(), 2);
    const Strings sounds = world.TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "hit.wma"), 1);
    EXPECT_TRUE(area->Cells().empty());
    area->TurnOff();
}

TEST(Shooter, TwoEnemyHitsOnTheCannonLoseTheRound) {
    CellGameContent content;
    content.levels = "300 80 *";
    CellGameWorld world(content, 5);
    auto area = world.Make<PlayAreaObject_Shtr>();
    area->TurnOn();
    area->HandleMessage("startgame", nullptr, false, false);
    // Stand under the lowest falling enemy shot.
    for (int tick = 0; tick < 20000 && world.screen->messages.back() != "subgame_lost"; ++tick) {
        CellObject_Shot* lowest = nullptr;
        for (const auto& shot : area->Shots()) {
            if (!shot->Visible() || shot->IsGoodCell() || shot->GettingDestroyed()) continue;
            if (lowest == nullptr || shot->ypos() > lowest->ypos()) lowest = shot.get();
        }
        if (lowest != nullptr)
            area->UpdateGameObject(static_cast<std::int16_t>(lowest->xpos() - 5), 535, "mouseover");
        world.Advance(60);
    }
    EXPECT_EQ(world.screen->messages.back(), "subgame_lost");
    EXPECT_EQ(area->Lives(), 0);
    const Strings sounds = world.TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "hit.wma"), 2);
    area->TurnOff();
}

TEST(Shooter, NoPointsInTheLevelFileIsReportedAndWonAtTheFirstTick) {
    CellGameContent content;
    content.levels = "";
    CellGameWorld world(content);
    auto area = world.Make<PlayAreaObject_Shtr>();
    area->TurnOn();
    EXPECT_TRUE(area->Enemies().empty());
    ASSERT_EQ(world.program->diagnostics.contentErrors.size(), 1u);
    EXPECT_NE(world.program->diagnostics.contentErrors[0].find("shooterdata.txt"),
              std::string::npos);
    area->HandleMessage("startgame", nullptr, false, false);
    world.Advance(60);
    EXPECT_EQ(world.screen->messages.back(), "subgame_won");
    area->TurnOff();
}

}  // namespace
}  // namespace pimbley
