/*
 * Runs the Bobbler round on the cell play area. CreateCells makes cells 1 to 30, and
 * BobblerCellFor picks each cell's kind and data file. Every tick, UpdateGameData moves all cells
 * and ends the round: as a win once no visible unmarked bad cell remains, or as a loss once no
 * visible good cell remains. A click marks bad cells; a click on any other visible cell costs a
 * life and may add three bad cells.
 */
#include "subgames/cellgames/bobbler.h"

#include <memory>
#include <vector>

#include "base/random_source.h"
#include "base/text_compare.h"
#include "program/game_random.h"

namespace pimbley {

namespace {

std::int16_t RoundedDraw(double scale, double offset) {
    // The draw is scaled, shifted and rounded half to even. A draw of 0.3 with scale 8 and offset
    // -4 gives 2.4 - 4 = -1.6, which rounds to -2.
    return static_cast<std::int16_t>(RoundHalfEven(GameRandom().Draw() * scale + offset));
}

// An unmarked bad cell: kind "bad" and still in its "default" state (names
// compare exactly).
bool UnmarkedBad(GameObject& cell) {
    return cell.ObjectType() == "bad" && cell.CurrentState() == "default";
}

}  // namespace

CellObject_Bobbler::CellObject_Bobbler() {
    h_ = RoundedDraw(8, -4);
    v_ = RoundedDraw(10, -5);
}

void CellObject_Bobbler::Update() {
    const int x = xpos();
    const int y = ypos();
    // The x > 0 test means a cell at the left edge is only pushed right. Until a cell meets an
    // edge of the 800 by 600 area, it keeps its drawn steps.
    if (x > 0 && x + width() >= 800) h_ = -10;
    if (x <= 0) h_ = 10;
    if (y > 0 && y + height() >= 600) v_ = -8;
    if (y <= 0) v_ = 8;
    Setxpos(Add16(x, h_));
    Setypos(Add16(y, v_));
}

BobblerCellContent BobblerCellFor(int n, bool firstThirty) {
    // Among the first thirty, odd n are good. Even n and all later cells go through the chain,
    // checked from 12 down so that the first divisor wins: 24 gives cell1, 20 cell2, 16 cell3, 18
    // cell4, 28 cell5 and 2 cell6.
    if (firstThirty && n % 2 != 0) return {"good", "\\gooddata.txt"};
    const char* file = "\\cell6data.txt";
    if (n % 12 == 0) {
        file = "\\cell1data.txt";
    } else if (n % 10 == 0) {
        file = "\\cell2data.txt";
    } else if (n % 8 == 0) {
        file = "\\cell3data.txt";
    } else if (n % 6 == 0) {
        file = "\\cell4data.txt";
    } else if (n % 4 == 0) {
        file = "\\cell5data.txt";
    }
    return {"bad", file};
}

void PlayAreaObject_Bob::CreateBobblerCell(int n, bool firstThirty) {
    const BobblerCellContent content = BobblerCellFor(n, firstThirty);
    auto cell = std::make_shared<CellObject_Bobbler>();  // draws h, v
    // The position is drawn after the constructor's draws, so each cell takes h, v, x, y from the
    // shared random source in that order.
    const std::int16_t x = RoundedDraw(800, 0);
    const std::int16_t y = RoundedDraw(600, 0);
    // A cell whose data does not load is dropped, but its four draws are still used.
    if (!LoadCell(*cell, content.kind, "cell" + std::to_string(n), CellDataPath(content.file)))
        return;
    AddCell(cell, x, y, true, true);
}

void PlayAreaObject_Bob::CreateCells() {
    for (int n = 1; n <= 30; ++n) CreateBobblerCell(n, true);
    created_ = 30;
}

void PlayAreaObject_Bob::UpdateGameData() {
    if (!Running()) return;
    bool unmarkedBad = false;
    bool good = false;
    for (const auto& cell : CellsNow()) {
        if (cell->Visible()) {
            if (UnmarkedBad(*cell)) unmarkedBad = true;
            if (cell->ObjectType() == "good") good = true;
        }
        cell->Update();
    }
    // The win is checked first, so a tick with neither kind visible counts as a win.
    if (!unmarkedBad) {
        EndGame(true);
    } else if (!good) {
        EndGame(false);
    }
}

void PlayAreaObject_Bob::OnMouse(std::int16_t x, std::int16_t y, const std::string& action) {
    if (!ContainsIgnoreCase(action, "mouseclick")) return;
    for (const auto& cell : CellsNow()) {
        // The loop goes on after a hit, so one click handles every visible cell under the point.
        if (!cell->Visible() || !cell->AreWeOnTheObject(x, y)) continue;
        if (UnmarkedBad(*cell)) {
            cell->ChangeState("bad");
            cell->HandleMessage("specialeffect_flowerfireworks", nullptr, false, false);
            cell->Interpret("runsound hit", false, false);
            continue;
        }
        DecrementLife(1);
        cell->Interpret("runsound owww", false, false);
        if (Lives() <= 0) {
            EndGame(false);
            return;
        }
        // Cells are added only while fewer than 40 have been made. From 30, misses add cells
        // 31–33, 34–36, 37–39 and then 40–42; after that created_ is 42 and no more come.
        if (created_ < 40) {
            for (int n = created_ + 1; n <= created_ + 3; ++n) CreateBobblerCell(n, false);
            created_ = Add16(created_, 3);
        }
    }
}

}  // namespace pimbley
