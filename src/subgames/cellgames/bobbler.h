#pragma once
// The Bobbler game ("playareabobbler"): thirty cells, half good and half bad,
// drift and bounce off the screen's edges; the child clicks the bad ones to
// mark them and must not click the good ones. A miss costs a life and, early
// in the round, brings three more bad cells.
#include <cstdint>
#include <string>

#include "subgames/cellgames/cell_object.h"
#include "subgames/cellgames/cell_play_area.h"

namespace pimbley {

// A Bobbler cell: drifts at a slow random speed until it first meets an edge,
// then bounces at 10 by 8 pixels per tick.
class CellObject_Bobbler : public CellObject {
  public:
    // Draws its steps h, then v, from the game's random source.
    CellObject_Bobbler();
    void Update() override;
};

// What cell number n is made of: its kind ("good" or "bad") and its data file.
struct BobblerCellContent {
    std::string kind;
    std::string file;
};
// `firstThirty`: the cell is one of the thirty made when the play area is
// turned on (later cells are always bad).
BobblerCellContent BobblerCellFor(int n, bool firstThirty);

class PlayAreaObject_Bob : public CellPlayArea {
  public:
    PlayAreaObject_Bob() : CellPlayArea(Game::kBobbler) {}
    void UpdateGameData() override;
    std::int16_t CreatedCount() const { return created_; }

  protected:
    void CreateCells() override;
    std::int16_t StartLives() const override { return 5; }
    void OnMouse(std::int16_t x, std::int16_t y, const std::string& action) override;

  private:
    // Creates cell n (its steps drawn), then places it at a random point.
    void CreateBobblerCell(int n, bool firstThirty);
    std::int16_t created_ = 0;
};

}  // namespace pimbley
