#pragma once
// What every cell of the cell games shares: a game object kind that wraps an
// inner object (its core) and adds a goal point, a hit counter, a two-value
// cell state, the good-cell flag, the area it may move in, a velocity and a
// count of ticks since it was hit. Each game's cells derive from it and give
// their own Update.
#include <cstdint>
#include <string>

#include "engine/forwarding_object.h"

namespace pimbley {

class CellObject : public ForwardingGameObject {
  public:
    // One tick of the cell's own movement.
    virtual void Update() {}

    std::int16_t XGoal() const { return xGoal_; }
    void SetXGoal(std::int16_t value) { xGoal_ = value; }
    std::int16_t YGoal() const { return yGoal_; }
    void SetYGoal(std::int16_t value) { yGoal_ = value; }
    void SetGoal(std::int16_t x, std::int16_t y) {
        xGoal_ = x;
        yGoal_ = y;
    }

    std::int16_t HitRecently() const { return hitRecently_; }
    void SetHitRecently(std::int16_t value) { hitRecently_ = value; }

    // 0 = "default", 1 = "bad". (The interface's CurrentState is the inner
    // object's state name.)
    std::int16_t CellState() const { return cellState_; }
    // Toggles the cell state and puts the inner object in the matching state.
    void SwitchState();

    bool IsGoodCell() const { return goodCell_; }
    void SetGoodCell(bool value) { goodCell_ = value; }

    void UpdateValidMoveArea(std::int16_t width, std::int16_t height) {
        moveWidth_ = width;
        moveHeight_ = height;
    }
    std::int16_t MoveWidth() const { return moveWidth_; }
    std::int16_t MoveHeight() const { return moveHeight_; }
    // Sets the move area, clears the hit counter and the cell state, and turns
    // the inner object on. (TurnOn() without arguments only turns it on.)
    void TurnOn(std::int16_t xMax, std::int16_t yMax);
    using ForwardingGameObject::TurnOn;

    // Velocity in pixels per tick (the Bobbler's cells and the ball).
    void SetHDisposition(std::int16_t value) { h_ = value; }
    void SetVDisposition(std::int16_t value) { v_ = value; }
    std::int16_t GetHDisposition() const { return h_; }
    std::int16_t GetVDisposition() const { return v_; }

    // Ticks since the cell was hit (bricks and enemies).
    std::int16_t ExpiredTicks() const { return expiredTicks_; }
    void SetExpiredTicks(std::int16_t value) { expiredTicks_ = value; }

    // The data file name is a content path: the program folder goes before it,
    // and the preferences are not used.
    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, MessageReceiver* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& children,
                    GameObject* derivedObject, const std::string& preferences,
                    SurfaceRef drawingSurfaceNew) override;
    // "reset" puts the inner object back in its "default" state; anything else
    // goes to the inner object.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;

    // Puts the inner object in the state `name`.
    void ChangeState(const std::string& name) { core_->ProcessState(name); }

  protected:
    std::int16_t h_ = 0;
    std::int16_t v_ = 0;

  private:
    std::int16_t xGoal_ = 0;
    std::int16_t yGoal_ = 0;
    std::int16_t hitRecently_ = 0;
    std::int16_t cellState_ = 0;
    bool goodCell_ = false;
    std::int16_t moveWidth_ = 0;
    std::int16_t moveHeight_ = 0;
    std::int16_t expiredTicks_ = 0;
};

// Sums and differences of 16-bit game values wrap as 16-bit numbers do.
inline std::int16_t Add16(int a, int b) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(a + b));
}

}  // namespace pimbley
