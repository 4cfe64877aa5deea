#pragma once
// The Breaker game ("playareablinker"): a ball bounces round the screen, the
// child steers a paddle along the bottom, and every brick the ball hits turns
// "bad" and vanishes a little later. A lost ball costs a life and waits for a
// replay.
#include <cstdint>
#include <memory>
#include <string>

#include "subgames/cellgames/cell_object.h"
#include "subgames/cellgames/cell_play_area.h"

namespace pimbley {

// The ball.
class CellObject_BBall : public CellObject {
  public:
    CellObject_BBall();
    void Update() override;
    // Whether a corner of the ball lies on `co` or a corner of `co` on the ball.
    bool DidWeHitCell(GameObject& co);
    // Bounces off `co`: the new steps from the angle between the two.
    void ChangeDirection(GameObject& co, std::int16_t velocityX);
    bool DidWeHitTheGutter() const { return gutter_; }
    void ResetBall();

  private:
    bool gutter_ = false;
};

// A brick, or (with the good-cell flag) the paddle, which moves to its goal.
class CellObject_Blinker : public CellObject {
  public:
    void Update() override;
};

// The new steps of ChangeDirection, computed from the two positions (the
// ball's and the other object's) and the steps before.
struct BallSteps {
    std::int16_t h = 0;
    std::int16_t v = 0;
    double angle = 0;  // degrees, in [0, 360)
};
BallSteps BounceSteps(int ballX, int ballY, int coX, int coY, std::int16_t h, std::int16_t v,
                      std::int16_t velocityX);

// Where brick i goes and which data file it uses, for the layout values a and d.
struct BrickPlace {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::string file;
};
BrickPlace BrickLayout(int i, int a, int d);
// a and d from two draws u1, u2 in [0, 1).
struct BrickRows {
    int a = 0;
    int d = 0;
};
BrickRows BrickRowsFor(double u1, double u2);

class PlayAreaObject_Bkr : public CellPlayArea {
  public:
    PlayAreaObject_Bkr() : CellPlayArea(Game::kBreaker) {}
    void UpdateGameData() override;
    CellObject_BBall* Ball() { return ball_.get(); }
    CellObject_Blinker* Paddle() { return paddle_.get(); }
    void Release(bool finalRelease) override;

  protected:
    void CreateCells() override;
    std::int16_t StartLives() const override { return 3; }
    void OnMouse(std::int16_t x, std::int16_t y, const std::string& action) override;

  private:
    std::shared_ptr<CellObject_BBall> ball_;
    std::shared_ptr<CellObject_Blinker> paddle_;
};

}  // namespace pimbley
