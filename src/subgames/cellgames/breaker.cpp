/*
 * Runs the Breaker round: 32 bricks placed by BrickRowsFor and BrickLayout, a ball that bounces
 * off walls, bricks and a paddle, and a paddle that follows the pointer. Each tick, UpdateGameData
 * ages hit bricks until they vanish, and marks any brick the ball overlaps as "bad" while
 * BounceSteps turns the ball. It then moves the ball and paddle and takes a life when the ball has
 * reached the bottom. The ball and paddle are held as members from CreateCells until Release.
 */
#include "subgames/cellgames/breaker.h"

#include <algorithm>
#include <cmath>

#include "base/random_source.h"
#include "base/text_compare.h"
#include "program/game_random.h"

namespace pimbley {

namespace {

constexpr std::int16_t kStep = 10;
constexpr double kDegreesPerRadian = 57.295827908797776;  // 180 / 3.14159
constexpr double kPi = 3.14159;

}  // namespace

// ---- the ball ----

CellObject_BBall::CellObject_BBall() {
    // The ball starts moving right and down at 10 pixels per tick.
    h_ = kStep;
    v_ = kStep;
}

void CellObject_BBall::Update() {
    const int x = xpos();
    const int y = ypos();
    bool bounced = false;
    // The bottom edge sets gutter_ and turns the ball upward but plays no bounce sound. The play
    // area reads the flag afterwards through DidWeHitTheGutter.
    if (x > 0 && x + width() >= 800) {
        h_ = -kStep;
        bounced = true;
    }
    if (x <= 0) {
        h_ = kStep;
        bounced = true;
    }
    if (y > 0 && y + height() >= 600) {
        gutter_ = true;
        v_ = -kStep;
    }
    if (y <= 0) {
        v_ = kStep;
        bounced = true;
    }
    Setxpos(Add16(x, h_));
    Setypos(Add16(y, v_));
    if (bounced) Interpret("runsound bounce", false, false);
}

bool CellObject_BBall::DidWeHitCell(GameObject& co) {
    // Overlap is tested with corners both ways. The second test catches a target smaller than the
    // ball, which holds none of the ball's corners.
    const int x = xpos(), y = ypos(), w = width(), h = height();
    const auto on = [](GameObject& target, int px, int py) {
        return target.AreWeOnTheObject(static_cast<std::int16_t>(px),
                                       static_cast<std::int16_t>(py));
    };
    if (on(co, x, y) || on(co, x + w, y) || on(co, x, y + h) || on(co, x + w, y + h)) return true;
    const int cx = co.xpos(), cy = co.ypos(), cw = co.width(), ch = co.height();
    return on(*this, cx, cy) || on(*this, cx + cw, cy) || on(*this, cx, cy + ch) ||
           on(*this, cx + cw, cy + ch);
}

BallSteps BounceSteps(int ballX, int ballY, int coX, int coY, std::int16_t h, std::int16_t v,
                      std::int16_t velocityX) {
    // Computes the ball's angle from the target's position in degrees, with y pointing upward (dy
    // is reversed), kept in 0..360. A ball 20 to the right and 20 above gives 45; one 20 to the
    // left and 20 above gives -45 + 180 = 135; one to the right and below gives -45 + 360 = 315.
    const int dx = ballX - coX;
    const int dy = coY - ballY;
    double a = 0;
    if (dx != 0) {
        a = std::atan(static_cast<double>(dy) / dx) * kDegreesPerRadian;
        if (dx >= 0) {
            if (a < 0) a += 360;
        } else {
            a += 180;
        }
    } else {
        // When the ball is straight above or below, the angle is 270 for a ball below a target at
        // y 400 or higher up; every other case gives 90.
        a = (dy < 0 && coY <= 400) ? 270 : 90;
    }
    // steep means the angle is not within 45 degrees of straight right; leftHalf means it is
    // within 45 degrees of straight left, so leftHalf implies steep.
    const bool steep = a > 45 && a < 315;
    const bool leftHalf = a >= 135 && a < 225;
    BallSteps steps{h, v, a};
    // With a nonzero velocityX (every call here passes 1), the steps come from the angle. v is the
    // tangent clamped to ±2, times 10 and rounded, and never 0; h is ±10. At 135 degrees, the
    // tangent is about -1, giving v = -10, and leftHalf gives h = -10, so the ball leaves up and
    // to the left.
    if (velocityX != 0) {
        const double t = std::clamp(std::tan(a / 180 * kPi), -2.0, 2.0);
        auto vertical = static_cast<std::int16_t>(RoundHalfEven(t * 10));
        if (vertical == 0) vertical = t <= 0 ? -1 : 1;
        std::int16_t horizontal = kStep;
        // Low targets (y 400 or more, where the paddle sits at 550) use their own signs. For a
        // ball at 60 degrees, the tangent is about 1.73, so v is 17 and is flipped to -17, and h
        // stays +10: the ball goes up and to the right.
        if (coY >= 400) {
            if (a <= 90) vertical = static_cast<std::int16_t>(-vertical);
            if (a >= 90) horizontal = static_cast<std::int16_t>(-horizontal);
        } else if (!steep || leftHalf) {
            horizontal = static_cast<std::int16_t>(-horizontal);
        }
        steps.h = horizontal;
        steps.v = vertical;
    } else if (steep && leftHalf) {
        steps.h = static_cast<std::int16_t>(-h);
    } else {
        steps.v = static_cast<std::int16_t>(-v);
    }
    return steps;
}

void CellObject_BBall::ChangeDirection(GameObject& co, std::int16_t velocityX) {
    const BallSteps steps = BounceSteps(xpos(), ypos(), co.xpos(), co.ypos(), h_, v_, velocityX);
    h_ = steps.h;
    v_ = steps.v;
    Interpret("runsound bounce", false, false);
}

void CellObject_BBall::ResetBall() {
    // Clearing gutter_ stops the next tick from taking another life for the same fall.
    gutter_ = false;
    h_ = kStep;
    v_ = kStep;
    Setxpos(300);
    Setypos(300);
}

void CellObject_Blinker::Update() {
    // Only cells marked good move, and each jumps straight to its goal every tick; CreateCells
    // marks the paddle.
    if (!IsGoodCell()) return;
    Setxpos(XGoal());
    Setypos(YGoal());
}

// ---- the layout ----

BrickRows BrickRowsFor(double u1, double u2) {
    // For example, u1 = 0.05 gives round(1.5) = 2, which is raised to 5. u2 = 0.2 gives round(2.8)
    // = 3, which becomes 5; u2 = 0.5 gives round(5.5) = 6, which is kept.
    int a = static_cast<int>(RoundHalfEven(u1 * 10 + 1));
    if (a < 3) a = 5;
    const int b = static_cast<int>(RoundHalfEven(u2 * 9 + 1));
    return {a, b > 4 ? b : 5};
}

BrickPlace BrickLayout(int i, int a, int d) {
    BrickPlace place;
    // The column i % a steps 50 pixels from 100, and the row is i / d rounded half to even, times
    // 50. With i = 7 and a = d = 5, that gives x = 200 and y = round(1.4) * 50 = 50. The data file
    // goes to the first divisor, checked from 6 down.
    place.x = static_cast<std::int16_t>((i % a) * 50 + 100);
    place.y = static_cast<std::int16_t>(RoundHalfEven(static_cast<double>(i) / d) * 50);
    if (i % 6 == 0) {
        place.file = "\\cell1data.txt";
    } else if (i % 5 == 0) {
        place.file = "\\cell2data.txt";
    } else if (i % 4 == 0) {
        place.file = "\\cell3data.txt";
    } else if (i % 3 == 0) {
        place.file = "\\cell4data.txt";
    } else {
        place.file = "\\cell5data.txt";
    }
    return place;
}

// ---- the play area ----

void PlayAreaObject_Bkr::CreateCells() {
    // The two draws are taken in the order u1, then u2, before any brick is made.
    const double u1 = GameRandom().Draw();
    const double u2 = GameRandom().Draw();
    const BrickRows rows = BrickRowsFor(u1, u2);
    for (int i = 1; i <= 32; ++i) {
        const BrickPlace place = BrickLayout(i, rows.a, rows.d);
        CreateCell<CellObject_Blinker>("cell1", "cell" + std::to_string(i),
                                       CellDataPath(place.file), place.x, place.y, true);
    }
    // The ball and paddle are created after the 32 bricks and kept for direct use each tick.
    ball_ = CreateCell<CellObject_BBall>("shot", "shot1", CellDataPath("\\balldata.txt"), 300, 300,
                                         true, false);
    paddle_ = CreateCell<CellObject_Blinker>("paddle", "paddle1", CellDataPath("\\paddledata.txt"),
                                             350, 550, true, false);
    if (paddle_) {
        paddle_->SetGoodCell(true);
        paddle_->SetGoal(350, 550);  // it stays where it starts until the pointer moves
    }
}

void PlayAreaObject_Bkr::UpdateGameData() {
    if (!Running()) return;
    bool sawBrick = false;
    for (const auto& brick : CellsNow()) {
        if (!brick->Visible()) continue;
        sawBrick = true;
        // A hit brick stays visible for 45 more ticks and is hidden on the 46th. Until then it
        // counts as present, so the round is won only after the last hit brick has faded.
        if (brick->CurrentState() == "bad") {
            brick->SetExpiredTicks(Add16(brick->ExpiredTicks(), 1));
            if (brick->ExpiredTicks() > 45) brick->SetVisible(false);
        } else if (ball_ && ball_->DidWeHitCell(*brick)) {
            brick->ChangeState("bad");
            brick->Interpret("runsound bounce", false, false);
            // Every brick the ball overlaps in one tick is hit and turns the ball again, each turn
            // starting from the steps the one before left.
            ball_->ChangeDirection(*brick, 1);
            ball_->HandleMessage("specialeffect_flowerfireworks", nullptr, false, false);
        }
    }
    if (!sawBrick) {
        EndGame(true);
        return;
    }
    if (!ball_) return;  // no ball to play with (its data file is missing)
    // The paddle turns the ball before the move, so the new steps are used on this same tick.
    if (paddle_ && ball_->DidWeHitCell(*paddle_)) ball_->ChangeDirection(*paddle_, 1);
    ball_->Update();
    if (paddle_) paddle_->Update();
    // The gutter costs a life: with none left the round is lost, and otherwise the play area sends
    // itself "replaygame".
    if (ball_->DidWeHitTheGutter()) {
        ball_->Interpret("runsound hit", false, false);
        ball_->ResetBall();
        DecrementLife(1);
        if (Lives() <= 0) {
            EndGame(false);
        } else {
            HandleMessage("replaygame", nullptr, false, false);
        }
    }
}

void PlayAreaObject_Bkr::OnMouse(std::int16_t x, std::int16_t /*y*/, const std::string& action) {
    // Only x follows the pointer; the paddle's height stays at 550.
    if (paddle_ && ContainsIgnoreCase(action, "mouseover")) paddle_->SetGoal(x, 550);
}

void PlayAreaObject_Bkr::Release(bool finalRelease) {
    // The ball and paddle are dropped before the base class releases the cells.
    ball_.reset();
    paddle_.reset();
    CellPlayArea::Release(finalRelease);
}

}  // namespace pimbley
