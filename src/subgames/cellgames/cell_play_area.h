#pragma once
// What the three cell games share: a play area is a game object kind that
// wraps an inner object and forwards to it, creates its moving pieces (the
// cells) as children of that inner object, drives them from a periodic tick
// timer, turns mouse input into hits and reports the end of the round to its
// parent. Each game derives from it and gives its cells, its tick and its
// mouse rule.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/forwarding_object.h"
#include "subgames/cellgames/cell_object.h"

namespace pimbley {

class CellPlayArea : public ForwardingGameObject,
                     public std::enable_shared_from_this<CellPlayArea> {
  public:
    // One current play area per kind (kept in the program state): only its
    // tick timer's ticks count.
    enum class Game { kBobbler, kBreaker, kShooter };

    explicit CellPlayArea(Game game);
    ~CellPlayArea() override;

    // ---- overridden members of the object interface ----
    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, MessageReceiver* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& children,
                    GameObject* derivedObject, const std::string& preferences,
                    SurfaceRef drawingSurfaceNew) override;
    void TurnOn() override;
    void TurnOff() override;
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;
    void AddChildObject(GameObjectRef newObject) override;
    // Also lets go of the objects added with AddChildObject and the cell list.
    void Release(bool finalRelease) override;
    std::string ProcessState(const std::string& state) override;
    void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) override;

    // ---- the play area's own members ----
    // One tick of the game's rules.
    virtual void UpdateGameData() = 0;
    // Ends the round: empties the cell list, stops, and tells the parent.
    void EndGame(bool won);
    void DecrementLife(std::int16_t amount);
    // An enemy's shot (the Shooter's); the others do nothing.
    virtual void EnemyFire(std::int16_t /*xpos*/, std::int16_t /*ypos*/) {}
    std::int32_t GameUpdateTimerID() const { return timerId_; }
    void SetGameUpdateTimerID(std::int32_t id) { timerId_ = id; }

    // The tick interval for a difficulty level ("Hard" or any other).
    std::int32_t TickIntervalMs(const std::string& difficultyLevel) const;
    // The current play area of a kind, or null.
    static CellPlayArea* Current(Game game);

    // What the game holds, for its rules and for tests.
    const std::vector<std::shared_ptr<CellObject>>& Cells() const { return cells_; }
    const std::vector<GameObjectRef>& OwnChildren() const { return ownChildren_; }
    bool Stopped() const { return stopped_; }
    std::int16_t RunState() const { return runState_; }
    std::int16_t Lives() const { return lives_; }
    const std::string& Selection() const { return selection_; }
    const std::string& SettingsText() const { return settingsText_; }
    std::int16_t SettingsNumber() const { return settingsNumber_; }
    bool SettingsFlag() const { return settingsFlag_; }
    const std::string& SettingsPath() const { return settingsPath_; }

  protected:
    // Creates the game's cells at TurnOn.
    virtual void CreateCells() = 0;
    virtual std::int16_t StartLives() const = 0;
    // After "showobj_Play1" has gone to the parent (the Shooter turns its
    // cells on here).
    virtual void AfterShowPlay() {}
    // The game's own click or move rule, with screen coordinates.
    virtual void OnMouse(std::int16_t x, std::int16_t y, const std::string& action) = 0;
    // A cell accepted by "acceptedcell" (the Shooter keeps it).
    virtual void OnAccepted(const std::shared_ptr<CellObject>& /*cell*/) {}
    // The file to blame when two cells of a round get one name.
    virtual std::string CellNamesFile() const { return dataFile_; }
    // The Bobbler and the Breaker have a run state (1 running, 2 waiting).
    bool HasRunState() const { return game_ != Game::kShooter; }

    // Creates one cell of class `Cell`: loads it from the content path
    // `dataFile`, appends it to the inner object's children (and to the cell
    // list when `listed`), places it, shows or hides it and turns it on. Null,
    // and the cell is absent, when its data file is missing.
    template <class Cell>
    std::shared_ptr<Cell> CreateCell(const std::string& kind, const std::string& name,
                                     const std::string& dataFile, std::int16_t x, std::int16_t y,
                                     bool visible, bool listed = true) {
        auto cell = std::make_shared<Cell>();
        if (!LoadCell(*cell, kind, name, dataFile)) return nullptr;
        AddCell(cell, x, y, visible, listed);
        return cell;
    }
    // "\info\" + the screen's name + `fileName` ("\cell1data.txt"): where the
    // Bobbler's and the Breaker's cells are loaded from.
    std::string CellDataPath(const std::string& fileName);
    bool LoadCell(CellObject& cell, const std::string& kind, const std::string& name,
                  const std::string& contentPath);
    void AddCell(const std::shared_ptr<CellObject>& cell, std::int16_t x, std::int16_t y,
                 bool visible, bool listed);
    // Removes a cell from the inner object's children.
    void RemoveFromInner(const std::shared_ptr<CellObject>& cell);
    // The cell list as it is now, for walks that may change it.
    std::vector<std::shared_ptr<CellObject>> CellsNow() const { return cells_; }
    std::vector<std::shared_ptr<CellObject>>& CellList() { return cells_; }

    void SetStopped(bool value) { stopped_ = value; }
    void SetRunState(std::int16_t value) { runState_ = value; }
    void SetLives(std::int16_t value) { lives_ = value; }
    // Whether a tick may run now.
    bool Running() const { return !stopped_ && (!HasRunState() || runState_ == 1); }

  private:
    void ReadSettingsFile(const std::string& dataFileName);
    void StopRound();
    void StartTimer();
    void KillTickTimer();
    void ShowPlay();
    void RemoveEarlierCells();

    Game game_;
    std::vector<GameObjectRef> ownChildren_;
    std::vector<std::shared_ptr<CellObject>> cells_;
    bool stopped_ = true;
    std::int16_t runState_ = 0;
    std::int16_t lives_ = 0;
    std::string selection_;
    std::int32_t timerId_ = 0;
    std::string settingsText_;
    std::int16_t settingsNumber_ = 0;
    bool settingsFlag_ = false;
    std::string settingsPath_;
    // Missing cell data files already reported in this play area's life.
    std::set<std::string> missingReported_;
    // The play area's own data file.
    std::string dataFile_;
    // Every cell drawn since the last TurnOn, listed or not: a play area
    // turned on again takes them away before it creates a fresh round.
    std::vector<std::shared_ptr<CellObject>> drawn_;
};

}  // namespace pimbley
