// The Shooter: its level file, shots, creation draws, and whole rounds on
// the virtual clock with a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/random_source.h"
#include "subgames/cell_game_support.h"

namespace pimbley {
namespace {

using testing::CellGameContent;
using testing::CellGameWorld;
using Strings = std::vector<std::string>;
using Points = std::vector<std::pair<int, int>>;

// A Shooter that notes where its enemies fire from.
class FireRecordingShooter : public PlayAreaObject_Shtr {
  public:
    void EnemyFire(std::int16_t xpos, std::int16_t ypos) override {
        fired.emplace_back(xpos, ypos);
        PlayAreaObject_Shtr::EnemyFire(xpos, ypos);
    }
    Points fired;
};

// The level file of a single enemy, at (300, 80).
CellGameContent OneEnemy() {
    CellGameContent content;
    content.levels = "300 80 *";
    return content;
}

// One enemy at (300, 80); the shots play the sound "owww" when they turn
// "bad", so the order of a hit can be heard. Started, with the shots that
// "startgame" shows already gone.
struct OneEnemyRound {
    explicit OneEnemyRound(std::uint32_t seed = 5) : world(OneEnemy(), seed) {
        world.folder.Write("Info/cellart/shotstates.txt",
                           "default\r\nnothing\r\ndefault\r\nnothing\r\n-\r\n-\r\n"
                           "bad\r\nowww\r\nbad\r\nnothing\r\n-\r\n-\r\n");
        world.folder.Write("Info/cellgame/balldata.txt",
                           "\\Info\\cellart\\shotstates.txt\r\n"
                           "\\Info\\cellart\\ballanim.txt\r\n"
                           "\\Info\\cellart\\sounds.txt\r\nnothing\r\nnothing\r\n");
        area = world.Start<PlayAreaObject_Shtr>();
        world.Advance(120);
        world.TakeSounds();
    }
    // Puts a player's shot where the enemy will stand in the next tick.
    void AimAtTheEnemy(std::size_t shot) {
        CellObject_Shot& s = *area->Shots().at(shot);
        const CellObject_Shooter& enemy = *area->Enemies().at(0);
        s.SetVisible(true);
        s.SetGoal(0, 535);
        s.Reset();
        s.SetGoodCell(true);
        s.Setxpos(static_cast<std::int16_t>(enemy.XGoal() + enemy.SwayOffset() + 5));
        s.Setypos(static_cast<std::int16_t>(enemy.YGoal() + 5));
    }
    void Tick() { world.Advance(60); }
    bool Won() const { return world.screen->messages.back() == "subgame_won"; }

    CellGameWorld world;
    std::shared_ptr<PlayAreaObject_Shtr> area;
};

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
    auto area = world.Start<PlayAreaObject_Shtr>();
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
    CellGameWorld world(OneEnemy(), 5);
    auto area = world.Start<PlayAreaObject_Shtr>();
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
    CellGameWorld world(OneEnemy(), 5);
    auto area = world.Start<PlayAreaObject_Shtr>();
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

TEST(Shooter, EnemiesSwayAboutTheirHomeAndFireOnTheExactDraw) {
    CellGameWorld world(OneEnemy(), 5);
    auto area = world.Make<FireRecordingShooter>();
    area->TurnOn();
    CellObject_Shooter& enemy = *area->Enemies().at(0);
    const int speed = enemy.SwaySpeed();
    ASSERT_GE(speed, 3);
    ASSERT_LE(speed, 5);
    // Right from the home point until the offset reaches 150, back until it
    // reaches 0; one draw per update, and a draw of round(u * 150) = 1 fires
    // from where the enemy now stands.
    world.program->random.Reseed(11);
    RandomSource reference(11);
    int offset = 0;
    bool right = true;
    int leftmost = 1000, rightmost = -1000;
    Points expected;
    for (int update = 0; update < 3000; ++update) {
        enemy.Update();
        ASSERT_EQ(enemy.xpos(), 300 + offset) << update;
        ASSERT_EQ(enemy.ypos(), 80);
        leftmost = std::min<int>(leftmost, enemy.xpos());
        rightmost = std::max<int>(rightmost, enemy.xpos());
        offset += right ? speed : -speed;
        if (offset >= 150 || offset <= 0) right = !right;
        if (RoundHalfEven(reference.Draw() * 150) == 1) expected.emplace_back(enemy.xpos(), 80);
    }
    EXPECT_EQ(leftmost, 300);
    // The first multiple of the speed that reaches 150: 150, 152 or 150.
    EXPECT_EQ(rightmost, speed == 4 ? 452 : 450);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(area->fired, expected);
    area->TurnOff();
}

TEST(Shooter, AHitSoundsOnTheEnemyBeforeTheShotBreaksAndFadesFortySixTicks) {
    OneEnemyRound round;
    const auto& enemy = round.area->Enemies().at(0);
    round.AimAtTheEnemy(0);
    round.Tick();
    EXPECT_EQ(enemy->CurrentState(), "bad");
    EXPECT_EQ(enemy->ExpiredTicks(), 1);
    EXPECT_TRUE(round.area->Shots()[0]->GettingDestroyed());
    // The enemy is hit first, then the shot is destroyed.
    EXPECT_EQ(round.world.TakeSounds(), (Strings{"hit.wma", "owww.wma"}));

    // A second shot on the fading enemy breaks, but hits nothing.
    round.AimAtTheEnemy(1);
    round.Tick();
    EXPECT_TRUE(round.area->Shots()[1]->GettingDestroyed());
    EXPECT_EQ(enemy->ExpiredTicks(), 2);
    EXPECT_EQ(round.world.TakeSounds(), Strings{"owww.wma"});

    // Visible in its "bad" state through the 45th tick after the hit; gone,
    // and the round won, at the 46th.
    for (int tick = 3; tick <= 45; ++tick) round.Tick();
    EXPECT_TRUE(enemy->Visible());
    EXPECT_FALSE(round.Won());
    round.Tick();
    EXPECT_FALSE(enemy->Visible());
    EXPECT_TRUE(round.Won());
    round.area->TurnOff();
}

TEST(Shooter, AnEnemyShotOnTheCannonCostsALifeUnlessItIsAlreadyBreaking) {
    for (const bool breaking : {false, true}) {
        OneEnemyRound round;
        round.area->EnemyFire(405, 520);
        CellObject_Shot* shot = nullptr;
        for (const auto& s : round.area->Shots())
            if (s->Visible() && !s->IsGoodCell()) shot = s.get();
        ASSERT_NE(shot, nullptr);
        // Its bottom edge on the cannon at (400, 535).
        shot->Setxpos(405);
        shot->Setypos(530);
        if (breaking) shot->SetGettingDestroyed(true);
        round.world.TakeSounds();
        round.Tick();
        EXPECT_EQ(round.area->Lives(), breaking ? 2 : 1) << breaking;
        const Strings sounds = round.world.TakeSounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "hit.wma"), breaking ? 0 : 1)
            << breaking;
        EXPECT_TRUE(shot->GettingDestroyed());
        round.area->TurnOff();
    }
}

// The tick tells the pieces apart by their place in the cell list: the first
// n places are the level's n enemies, the last the cannon, the rest shots.
// Without the enemy's data file the first shot stands in the enemy's place
// and counts as one while it is seen.
TEST(Shooter, TheTickTellsEnemiesFromShotsByTheirPlaceInTheList) {
    CellGameWorld world(OneEnemy(), 5);
    for (const char* file : {"cell2data.txt", "cell3data.txt"})
        std::filesystem::remove(world.folder.path() / "Info/cellgame" / file);
    auto area = world.Make<PlayAreaObject_Shtr>();
    area->TurnOn();
    ASSERT_TRUE(area->Enemies().empty());
    ASSERT_EQ(area->Cells().size(), 11u);
    area->HandleMessage("startgame", nullptr, false, false);
    world.Advance(60);
    EXPECT_NE(world.screen->messages.back(), "subgame_won");
    EXPECT_TRUE(area->Shots()[0]->Visible());
    world.Advance(60);  // the first shot leaves the top of the screen
    EXPECT_FALSE(area->Shots()[0]->Visible());
    EXPECT_NE(world.screen->messages.back(), "subgame_won");
    world.Advance(60);
    EXPECT_EQ(world.screen->messages.back(), "subgame_won");
    area->TurnOff();
}

// Accepting every cell of the list tells the screen the game is done.
TEST(Shooter, AcceptingTheLastCellSendsSubgameDone) {
    CellGameContent content;
    content.levels = "100 50 200 50 *";
    CellGameWorld world(content, 5);
    // No cannon and no shots: the list holds the two enemies only.
    for (const char* file : {"cell1data.txt", "balldata.txt"})
        std::filesystem::remove(world.folder.path() / "Info/cellgame" / file);
    auto area = world.Make<PlayAreaObject_Shtr>();
    area->TurnOn();
    ASSERT_EQ(area->Cells().size(), 2u);
    const std::string first = area->Cells()[0]->ObjectName();
    const std::string second = area->Cells()[1]->ObjectName();
    area->HandleMessage(first + "-select", nullptr, false, false);
    area->HandleMessage("acceptedcell", nullptr, false, false);
    EXPECT_EQ(area->Cells().size(), 1u);
    EXPECT_EQ(world.screen->messages.back(), "showobj_Play1");
    area->HandleMessage(second + "-select", nullptr, false, false);
    area->HandleMessage("acceptedcell", nullptr, false, false);
    EXPECT_TRUE(area->Cells().empty());
    EXPECT_EQ(world.screen->messages.back(), "subgamedone");
    EXPECT_EQ(area->AcceptedCells().size(), 2u);
    area->TurnOff();
}

// Enemy "cell11" + "1" is named as the cannon "cell111" is: both stay on
// screen and in play, and the clash is reported once against the cell list.
TEST(Shooter, AnEnemyNamedAsTheCannonIsReportedAndBothPlay) {
    // A seed whose first enemy draws K = 11 from a list of twelve lines.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        RandomSource reference(seed);
        reference.Draw();  // the level
        if (RoundHalfEven(reference.Draw() * 9 + 2) == 11) break;
    }
    CellGameWorld world(OneEnemy(), seed);
    std::string lines = "<CurrentDirectory>\\cell1data.txt\r\n";
    for (int line = 2; line <= 11; ++line) lines += "<CurrentDirectory>\\cell2data.txt\r\n";
    world.folder.Write("Info/cellgame/cells.txt", lines + "<CurrentDirectory>\\balldata.txt\r\n");
    auto area = world.Make<PlayAreaObject_Shtr>();
    for (int turn = 1; turn <= 2; ++turn) {
        world.program->random.Reseed(seed);
        area->TurnOn();
        ASSERT_EQ(area->Enemies().size(), 1u);
        const auto enemy = area->Enemies()[0];
        ASSERT_EQ(enemy->ObjectName(), "cell111");
        ASSERT_NE(area->Cannon(), nullptr);
        EXPECT_EQ(area->Cannon()->ObjectName(), "cell111");
        ASSERT_EQ(world.program->diagnostics.contentErrors.size(), 1u);
        EXPECT_NE(world.program->diagnostics.contentErrors[0].find("cells.txt"), std::string::npos)
            << world.program->diagnostics.contentErrors[0];
        // Both are drawn.
        bool enemyDrawn = false, cannonDrawn = false;
        for (const auto& entry : area->Children()) {
            enemyDrawn = enemyDrawn || entry.value == enemy;
            cannonDrawn = cannonDrawn || entry.value.get() == area->Cannon();
        }
        EXPECT_TRUE(enemyDrawn);
        EXPECT_TRUE(cannonDrawn);
        EXPECT_EQ(area->Children().Size(), 12u);
        area->TurnOff();
    }
}

}  // namespace
}  // namespace pimbley
