// The Breaker: brick layout, the ball's bounces, and whole rounds on the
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

TEST(Breaker, BrickLayoutForAAndD) {
    struct Case {
        int i, a, d;
        int x, y;
        const char* file;
    };
    const Case cases[] = {
        {1, 5, 5, 150, 0, "\\cell5data.txt"},
        {3, 5, 5, 250, 50, "\\cell4data.txt"},
        {5, 5, 5, 100, 50, "\\cell2data.txt"},
        {10, 5, 5, 100, 100, "\\cell2data.txt"},
        {6, 5, 5, 150, 50, "\\cell1data.txt"},
        {12, 5, 5, 200, 100, "\\cell1data.txt"},
        {30, 5, 5, 100, 300, "\\cell1data.txt"},
        {4, 5, 5, 300, 50, "\\cell3data.txt"},
        // Halves go to the even neighbour: 15 / 10 = 1.5 -> 2, 25 / 10 = 2.5 -> 2.
        {15, 11, 10, 300, 100, "\\cell2data.txt"},
        {25, 11, 10, 250, 100, "\\cell2data.txt"},
        {32, 11, 10, 600, 150, "\\cell3data.txt"},
    };
    for (const Case& c : cases) {
        const BrickPlace place = BrickLayout(c.i, c.a, c.d);
        EXPECT_EQ(place.x, c.x) << c.i;
        EXPECT_EQ(place.y, c.y) << c.i;
        EXPECT_EQ(place.file, c.file) << c.i;
    }
    for (int i : {18, 24}) EXPECT_EQ(BrickLayout(i, 5, 5).file, "\\cell1data.txt");

    struct Rows {
        double u1, u2;
        int a, d;
    };
    const Rows rows[] = {
        {0.125, 0.5, 5, 6},  // a = round(2.25) = 2 -> 5; b = round(5.5) = 6
        {0.75, 0.25, 8, 5},  // a = round(8.5) = 8; b = round(3.25) = 3 -> 5
        {0.25, 0.05, 4, 5},  // a = round(3.5) = 4; b = round(1.45) = 1 -> 5
        {0.999, 0.99, 11, 10},
    };
    for (const Rows& r : rows) {
        const BrickRows got = BrickRowsFor(r.u1, r.u2);
        EXPECT_EQ(got.a, r.a) << r.u1;
        EXPECT_EQ(got.d, r.d) << r.u2;
    }
}

TEST(Breaker, ChangeDirectionAnglesAndSteps) {
    struct Case {
        const char* what;
        int ballX, ballY, coX, coY;
        std::int16_t velocityX;
        int h, v;
    };
    const Case cases[] = {
        // dx = 0 above the paddle zone: 270 degrees, tan clamped to 2.
        {"under a brick", 100, 120, 100, 100, 1, 10, 20},
        // dx = 0 with dy > 0: 90 degrees; in the paddle zone both turn.
        {"straight on the paddle", 350, 540, 350, 550, 1, -10, -20},
        {"left of the paddle", 330, 540, 350, 550, 1, -10, -5},
        {"right of the paddle", 400, 540, 350, 550, 1, 10, -2},
        {"steep on the paddle", 351, 500, 350, 550, 1, 10, -20},
        // A zero vertical step becomes -1 (t <= 0); flat: horizontal turns.
        {"level with a brick", 400, 100, 300, 100, 1, -10, -1},
        // velocityX 0: the horizontal step turns on the left half, else the vertical.
        {"no velocity, left", 200, 100, 300, 100, 0, -10, 10},
        {"no velocity, right", 400, 100, 300, 100, 0, 10, -10},
    };
    for (const Case& c : cases) {
        const BallSteps steps = BounceSteps(c.ballX, c.ballY, c.coX, c.coY, 10, 10, c.velocityX);
        EXPECT_EQ(steps.h, c.h) << c.what;
        EXPECT_EQ(steps.v, c.v) << c.what;
        EXPECT_GE(steps.angle, 0.0) << c.what;
        EXPECT_LT(steps.angle, 360.0) << c.what;
    }
}

TEST(Breaker, TurnOnDrawsTwiceAndPlacesTheBricksBallAndPaddle) {
    CellGameWorld world({}, 1);
    auto area = world.Make<PlayAreaObject_Bkr>();
    area->TurnOn();
    EXPECT_EQ(area->Lives(), 3);
    RandomSource reference(1);
    const double u1 = reference.Draw(), u2 = reference.Draw();
    const BrickRows rows = BrickRowsFor(u1, u2);
    // Seed 1: a = round(5.17) = 5; b = round(7.48) = 7, so d = 7.
    EXPECT_EQ(rows.a, 5);
    EXPECT_EQ(rows.d, 7);
    // Brick i at x = (i mod 5) * 50 + 100, y = round(i / 7) * 50.
    const int places[32][2] = {
        {150, 0},   {200, 0},   {250, 0},   {300, 50},  {100, 50},  {150, 50},  {200, 50},
        {250, 50},  {300, 50},  {100, 50},  {150, 100}, {200, 100}, {250, 100}, {300, 100},
        {100, 100}, {150, 100}, {200, 100}, {250, 150}, {300, 150}, {100, 150}, {150, 150},
        {200, 150}, {250, 150}, {300, 150}, {100, 200}, {150, 200}, {200, 200}, {250, 200},
        {300, 200}, {100, 200}, {150, 200}, {200, 250}};
    ASSERT_EQ(area->Cells().size(), 32u);
    for (int i = 1; i <= 32; ++i) {
        const auto& brick = area->Cells()[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(brick->ObjectName(), "cell" + std::to_string(i));
        EXPECT_EQ(brick->xpos(), places[i - 1][0]) << i;
        EXPECT_EQ(brick->ypos(), places[i - 1][1]) << i;
    }
    EXPECT_EQ(world.program->random.Draw(), reference.Draw());
    ASSERT_NE(area->Ball(), nullptr);
    ASSERT_NE(area->Paddle(), nullptr);
    EXPECT_EQ(area->Ball()->xpos(), 300);
    EXPECT_EQ(area->Paddle()->xpos(), 350);
    EXPECT_EQ(area->Paddle()->ypos(), 550);
    // Ball and paddle are drawn but not in the cell list.
    EXPECT_EQ(area->Children().Size(), 34u);
    area->TurnOff();
}

TEST(Breaker, BallBouncesOffThreeEdgesAndFallsIntoTheGutter) {
    CellGameWorld world;
    auto area = world.Make<PlayAreaObject_Bkr>();
    area->TurnOn();
    CellObject_BBall& ball = *area->Ball();
    world.TakeSounds();
    ball.Setxpos(0);
    ball.Setypos(200);
    ball.SetHDisposition(-10);
    ball.Update();
    EXPECT_EQ(ball.GetHDisposition(), 10);
    EXPECT_EQ(ball.xpos(), 10);
    EXPECT_EQ(world.TakeSounds(), Strings{"bounce.wma"});
    ball.Setypos(590);  // 10 high: its bottom at 600
    ball.Update();
    EXPECT_TRUE(ball.DidWeHitTheGutter());
    EXPECT_EQ(ball.GetVDisposition(), -10);
    EXPECT_TRUE(world.TakeSounds().empty());
    ball.ResetBall();
    EXPECT_FALSE(ball.DidWeHitTheGutter());
    EXPECT_EQ(ball.xpos(), 300);
    EXPECT_EQ(ball.GetHDisposition(), 10);
    area->TurnOff();
}

TEST(Breaker, HittingEveryBrickWinsAfterTheyFade) {
    CellGameWorld world;
    auto area = world.Start<PlayAreaObject_Bkr>();
    world.TakeSounds();
    CellObject_BBall& ball = *area->Ball();
    // Steer the ball onto each brick in turn; the tick finds it there.
    std::size_t ticks = 0;
    for (const auto& brick : area->Cells()) {
        if (brick->CurrentState() == "bad") continue;
        ball.Setxpos(static_cast<std::int16_t>(brick->xpos() + 5));
        ball.Setypos(static_cast<std::int16_t>(brick->ypos() + 5));
        world.Advance(75);
        ++ticks;
        EXPECT_EQ(brick->CurrentState(), "bad") << brick->ObjectName();
    }
    for (const auto& brick : area->Cells()) EXPECT_EQ(brick->CurrentState(), "bad");
    const Strings sounds = world.TakeSounds();
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "bounce.wma"), 32);
    // Park the ball on the paddle's far side, away from the bricks.
    area->HandleMessage("stopgame", nullptr, false, false);
    EXPECT_EQ(world.screen->messages.back(), "showobj_Play1");
    // Bricks fade for 46 ticks after their hit, then the next tick wins.
    area->HandleMessage("startgame", nullptr, false, false);
    bool won = false;
    for (int tick = 0; tick < 200 && !won; ++tick) {
        ball.Setxpos(700);
        ball.Setypos(400);
        world.Advance(75);
        won = world.screen->messages.back() == "subgame_won";
    }
    EXPECT_TRUE(won);
    EXPECT_TRUE(area->Stopped());
    EXPECT_TRUE(area->Cells().empty());
    EXPECT_EQ(area->Lives(), 3);
    area->TurnOff();
}

TEST(Breaker, ThreeLostBallsLoseTheRoundWithAReplayBetween) {
    CellGameWorld world;
    auto area = world.Start<PlayAreaObject_Bkr>();
    CellObject_BBall& ball = *area->Ball();
    area->UpdateGameObject(0, 550, "mouseover");  // the paddle goes to the far left
    for (int lost = 1; lost <= 3; ++lost) {
        // Drop the ball straight down the right-hand side.
        ball.Setxpos(700);
        ball.Setypos(560);
        ball.SetHDisposition(0);
        ball.SetVDisposition(10);
        world.Advance(75 * 4);
        if (lost < 3) {
            EXPECT_EQ(area->Lives(), 3 - lost);
            EXPECT_EQ(area->RunState(), 2);
            EXPECT_EQ(world.screen->messages.back(), "showobj_replay");
            EXPECT_EQ(ball.xpos(), 300);
            // Waiting for the replay: ticks do nothing.
            world.Advance(500);
            EXPECT_EQ(ball.xpos(), 300);
            area->HandleMessage("restartgame", nullptr, false, false);
            EXPECT_EQ(area->RunState(), 1);
        }
    }
    EXPECT_EQ(area->Lives(), 0);
    EXPECT_EQ(world.screen->messages.back(), "subgame_lost");
    EXPECT_EQ(
        std::count(world.screen->messages.begin(), world.screen->messages.end(), "showobj_replay"),
        2);
    EXPECT_EQ(area->Paddle()->xpos(), 0);
    area->TurnOff();
}

// Seed 1 puts bricks 4 and 9 both at (300, 50).
TEST(Breaker, ABallOnTwoBricksHitsBothAndTurnsTwiceInOneTick) {
    CellGameWorld world({}, 1);
    auto area = world.Start<PlayAreaObject_Bkr>();
    const auto& four = area->Cells()[3];
    const auto& nine = area->Cells()[8];
    ASSERT_EQ(four->xpos(), 300);
    ASSERT_EQ(nine->xpos(), 300);
    ASSERT_EQ(four->ypos(), 50);
    ASSERT_EQ(nine->ypos(), 50);
    CellObject_BBall& ball = *area->Ball();
    ball.Setxpos(305);
    ball.Setypos(55);
    world.TakeSounds();
    world.Advance(75);
    EXPECT_EQ(four->CurrentState(), "bad");
    EXPECT_EQ(nine->CurrentState(), "bad");
    // Each brick bounces, and the ball turns (and bounces) once per brick.
    EXPECT_EQ(world.TakeSounds(), Strings(4, "bounce.wma"));
    // Both turns see the brick at a little under 315 degrees (180 / 3.14159 is
    // a little more than 180 / pi): steep, so the ball goes up and on right.
    EXPECT_EQ(ball.GetHDisposition(), 10);
    EXPECT_EQ(ball.GetVDisposition(), -10);
    area->TurnOff();
}

TEST(Breaker, AHitBrickFadesFortySixTicksAndTheNextTickWins) {
    CellGameWorld world({}, 1);
    auto area = world.Start<PlayAreaObject_Bkr>();
    // One brick left in play: brick 1 at (150, 0).
    for (std::size_t i = 1; i < area->Cells().size(); ++i) area->Cells()[i]->SetVisible(false);
    const auto& brick = area->Cells()[0];
    CellObject_BBall& ball = *area->Ball();
    ball.Setxpos(155);
    ball.Setypos(5);
    world.Advance(75);
    ASSERT_EQ(brick->CurrentState(), "bad");
    // Parked still, out of everyone's way.
    const auto park = [&] {
        ball.Setxpos(700);
        ball.Setypos(400);
        ball.SetHDisposition(0);
        ball.SetVDisposition(0);
    };
    const auto won = [&] { return world.screen->messages.back() == "subgame_won"; };
    park();
    for (int tick = 1; tick <= 45; ++tick) world.Advance(75);
    EXPECT_TRUE(brick->Visible());
    EXPECT_EQ(brick->ExpiredTicks(), 45);
    world.Advance(75);
    EXPECT_FALSE(brick->Visible());
    EXPECT_FALSE(won());
    world.Advance(75);
    EXPECT_TRUE(won());
    area->TurnOff();
}

// Leaving the screen and coming back turns the play area on again: a fresh
// round, whose bricks are the ones on screen, and which can be won.
TEST(Breaker, APlayAreaTurnedOnAgainPlaysAFreshRound) {
    CellGameWorld world({}, 1);
    auto area = world.Start<PlayAreaObject_Bkr>();
    world.Advance(75 * 3);
    area->TurnOff();
    area->TurnOn();
    area->HandleMessage("startgame", nullptr, false, false);
    EXPECT_EQ(area->Cells().size(), 32u);
    EXPECT_EQ(area->Children().Size(), 34u);
    EXPECT_EQ(area->Lives(), 3);

    // Hit every brick on screen, then wait for them to fade.
    CellObject_BBall& ball = *area->Ball();
    std::vector<GameObjectRef> drawn;
    for (const auto& entry : area->Children())
        if (entry.value->ObjectType() == "cell1") drawn.push_back(entry.value);
    ASSERT_EQ(drawn.size(), 32u);
    for (const GameObjectRef& brick : drawn) {
        if (brick->CurrentState() == "bad") continue;
        ball.Setxpos(static_cast<std::int16_t>(brick->xpos() + 5));
        ball.Setypos(static_cast<std::int16_t>(brick->ypos() + 5));
        world.Advance(75);
    }
    bool won = false;
    for (int tick = 0; tick < 100 && !won; ++tick) {
        ball.Setxpos(700);
        ball.Setypos(400);
        world.Advance(75);
        won = world.screen->messages.back() == "subgame_won";
    }
    EXPECT_TRUE(won);
    area->TurnOff();
}

}  // namespace
}  // namespace pimbley
