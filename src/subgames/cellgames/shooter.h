#pragma once
// The Shooter game ("playareashooter"): a row of enemy cells sways from side
// to side and drops shots at random; the child moves a cannon along the
// bottom and clicks to fire up at them. Two hits on the cannon lose the
// round; it is won when no enemy is left.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "subgames/cellgames/cell_object.h"
#include "subgames/cellgames/cell_play_area.h"
#include "subgames/cellgames/shooter_levels.h"

namespace pimbley {

// An enemy or (with the good-cell flag) the cannon.
class CellObject_Shooter : public CellObject {
  public:
    // Draws its sway speed (3, 4 or 5) from the game's random source.
    CellObject_Shooter();
    // The cannon moves to its goal; an enemy sways about its goal and may
    // fire (one draw per update).
    void Update() override;
    // Also sets the fire chance (150).
    void TurnOn(std::int16_t xMax, std::int16_t yMax);
    using CellObject::TurnOn;

    std::int16_t SwayOffset() const { return swayOffset_; }
    std::int16_t SwaySpeed() const { return swaySpeed_; }
    bool SwayingRight() const { return swayRight_; }

  private:
    std::int16_t swayOffset_ = 0;
    std::int16_t swaySpeed_ = 0;
    bool swayRight_ = true;
    std::int16_t fireChance_ = 0;
};

// A shot: flies up from where it was fired (the player's) or down (an
// enemy's) at 12 pixels per update.
class CellObject_Shot : public CellObject {
  public:
    void Update() override;
    void Reset();
    bool GettingDestroyed() const { return destroyed_; }
    // True shows its "bad" state; any assignment leaves it two more updates.
    void SetGettingDestroyed(bool value);
    std::int16_t Life() const { return life_; }
    std::int16_t Travelled() const { return travelled_; }

  private:
    std::int16_t travelled_ = 0;
    std::int16_t speed_ = 12;
    std::int16_t life_ = 100;
    std::int16_t lowerLimit_ = 600;
    bool destroyed_ = false;
};

class PlayAreaObject_Shtr : public CellPlayArea {
  public:
    PlayAreaObject_Shtr() : CellPlayArea(Game::kShooter) {}
    void UpdateGameData() override;
    void EnemyFire(std::int16_t xpos, std::int16_t ypos) override;
    void Release(bool finalRelease) override;

    const std::vector<ShooterLevel>& Levels() const { return levels_; }
    int ChosenLevel() const { return chosenLevel_; }
    std::int16_t CoolDown() const { return coolDown_; }
    CellObject_Shooter* Cannon() { return cannon_.get(); }
    const std::vector<std::shared_ptr<CellObject_Shooter>>& Enemies() const { return enemies_; }
    const std::vector<std::shared_ptr<CellObject_Shot>>& Shots() const { return shots_; }
    const std::vector<std::shared_ptr<CellObject>>& AcceptedCells() const { return accepted_; }

  protected:
    void CreateCells() override;
    std::int16_t StartLives() const override { return 2; }
    void AfterShowPlay() override;
    void OnMouse(std::int16_t x, std::int16_t y, const std::string& action) override;
    void OnAccepted(const std::shared_ptr<CellObject>& cell) override;
    std::string CellNamesFile() const override { return SettingsPath(); }

  private:
    // The cell list file's lines, as content paths.
    std::vector<std::string> ReadCellListFile();
    CellObject_Shot* FreeShot();
    // One shot's part of the tick; `cells` is the list as the tick found it.
    // True when the round ended.
    bool ShotTick(CellObject_Shot& shot, const std::vector<std::shared_ptr<CellObject>>& cells);

    std::vector<ShooterLevel> levels_;
    int chosenLevel_ = 0;  // from 1; 0: none
    // The chosen level's point count: the first this many places of the cell
    // list are the enemies' places, whatever stands in them.
    std::size_t enemyPlaces_ = 0;
    std::int16_t coolDown_ = 0;
    std::int16_t cannonY_ = 535;
    std::vector<std::shared_ptr<CellObject_Shooter>> enemies_;
    std::vector<ShooterLevel::value_type> homes_;  // enemy i's level point
    std::vector<std::shared_ptr<CellObject_Shot>> shots_;
    std::shared_ptr<CellObject_Shooter> cannon_;
    std::vector<std::shared_ptr<CellObject>> accepted_;
};

}  // namespace pimbley
