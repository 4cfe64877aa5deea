/*
 * Runs the Shooter. Enemies sway to and fro beside the home points of a randomly chosen level and
 * now and then fire downwards, the cannon follows the mouse along a fixed row, and a click sends
 * up one shot from a fixed pool. CreateCells reads the level and the list of data files,
 * AfterShowPlay gives each piece its role and goal, and each tick UpdateGameData walks the cell
 * list by position, moving the pieces and letting ShotTick test for hits. The round is won once no
 * enemy place holds a visible cell, and lost when the cannon runs out of lives.
 */
#include "subgames/cellgames/shooter.h"

#include <algorithm>

#include "base/random_source.h"
#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/text_file.h"
#include "program/game_random.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

// The sway offset turns back on reaching this value or 0.
constexpr std::int16_t kSwayRange = 150;
constexpr std::int16_t kFireChance = 150;
// The size of the shot pool shared by the enemies and the cannon.
constexpr std::int16_t kShotCount = 10;
// The number of ticks after a player shot before the next click can fire.
constexpr std::int16_t kCoolDown = 5;

}  // namespace

// ---- enemies and the cannon ----

CellObject_Shooter::CellObject_Shooter() {
    // The draw is doubled, 3 is added and the result is rounded half to even; a draw of 0.6 gives
    // 4.2, so a speed of 4.
    swaySpeed_ = static_cast<std::int16_t>(RoundHalfEven(GameRandom().Draw() * 2 + 3));
}

void CellObject_Shooter::TurnOn(std::int16_t xMax, std::int16_t yMax) {
    CellObject::TurnOn(xMax, yMax);
    fireChance_ = kFireChance;
}

void CellObject_Shooter::Update() {
    // The cannon is the good cell: it jumps straight to its goal and neither sways nor fires.
    if (IsGoodCell()) {
        Setxpos(XGoal());
        Setypos(YGoal());
        return;
    }
    if (HitRecently() > 0) SetHitRecently(static_cast<std::int16_t>(HitRecently() - 1));
    Setxpos(Add16(XGoal(), swayOffset_));
    Setypos(YGoal());
    swayOffset_ = Add16(swayOffset_, swayRight_ ? swaySpeed_ : -swaySpeed_);
    // For example, at speed 4 moving right, an offset of 148 becomes 152, which is at least 150,
    // so the direction flips; moving left, 4 becomes 0 and it flips back.
    if (swayOffset_ >= kSwayRange || swayOffset_ <= 0) swayRight_ = !swayRight_;
    // About one update in 150 fires.
    if (RoundHalfEven(GameRandom().Draw() * fireChance_) == 1) {
        MessageReceiver* parent = Parent();
        GameObject* object = parent != nullptr ? parent->AsGameObject() : nullptr;
        if (auto* area = dynamic_cast<CellPlayArea*>(object)) area->EnemyFire(xpos(), ypos());
    }
}

// ---- shots ----

void CellObject_Shot::Reset() {
    travelled_ = 0;
    destroyed_ = false;
    speed_ = 12;
    // life_ counts down only once the shot is being destroyed.
    life_ = 100;
    ChangeState("default");
    lowerLimit_ = 600;
}

void CellObject_Shot::SetGettingDestroyed(bool value) {
    destroyed_ = value;
    if (value) ChangeState("bad");
    // life_ becomes 2 either way, so a destroyed shot moves for two more ticks and is hidden on
    // the third.
    life_ = 2;
}

void CellObject_Shot::Update() {
    if (life_ == 0) {
        SetVisible(false);
        life_ = 100;
        return;
    }
    if (destroyed_) --life_;
    Setxpos(XGoal());
    bool gone = false;
    if (IsGoodCell()) {
        // A player shot rises from its goal; with a goal y of 535 and speed 12, travelled_ passes
        // 535 after 45 steps and the shot is hidden.
        Setypos(Add16(YGoal(), -travelled_));
        gone = YGoal() < travelled_;
    } else {
        Setypos(Add16(YGoal(), travelled_));
        // An enemy shot falls until its top passes lowerLimit_.
        gone = ypos() > lowerLimit_;
    }
    if (gone) {
        SetVisible(false);
    } else {
        travelled_ = Add16(travelled_, speed_);
    }
}

// ---- the play area ----

std::vector<std::string> PlayAreaObject_Shtr::ReadCellListFile() {
    std::vector<std::string> lines;
    if (SettingsPath().empty()) return lines;  // no settings file: reported there
    std::unique_ptr<TextStream> file = OpenTextFile(SettingsPath(), TextStream::kRead, false);
    if (!file) return lines;
    while (!file->AtEndOfStream()) lines.push_back(core_->LoadCurrentDirectory(file->ReadLine()));
    if (lines.size() < 3) {
        ReportContentError(SettingsPath(), static_cast<std::int32_t>(lines.size()) + 1,
                           "at least three lines: the cannon's data file, the enemies' data "
                           "files, the shots' data file");
    }
    return lines;
}

void PlayAreaObject_Shtr::CreateCells() {
    enemies_.clear();
    homes_.clear();
    shots_.clear();
    cannon_.reset();
    accepted_.clear();
    coolDown_ = 0;

    levels_ = ReadShooterLevels(Program().settings.AppPath + "\\info\\shooterdata.txt");
    const double u = GameRandom().Draw();
    const int count = static_cast<int>(levels_.size());
    // For example, 3 levels and a draw of 0.5 give 0.5*2+1 = 2, so level 2; with no levels the
    // check below fails and the level stays empty.
    chosenLevel_ = static_cast<int>(RoundHalfEven(u * (count - 1) + 1));
    ShooterLevel level;
    if (chosenLevel_ >= 1 && chosenLevel_ <= count) level = levels_[chosenLevel_ - 1];
    // This is the number of the level's points, not of enemies loaded, and UpdateGameData treats
    // it as a count of list places.
    enemyPlaces_ = level.size();

    const std::vector<std::string> lines = ReadCellListFile();
    const int lineCount = static_cast<int>(lines.size());
    if (lineCount >= 3) {
        for (std::size_t i = 1; i <= level.size(); ++i) {
            const int k =
                static_cast<int>(RoundHalfEven(GameRandom().Draw() * (lineCount - 3) + 2));
            auto enemy = std::make_shared<CellObject_Shooter>();  // draws its sway speed
            const std::string kind = "cell" + std::to_string(k);
            // An enemy whose file fails is skipped, but i still advances, so names and homes keep
            // their point numbers.
            if (!LoadCell(*enemy, kind, kind + std::to_string(i), lines[k - 1])) continue;
            AddCell(enemy, level[i - 1].X, level[i - 1].Y, false, true);
            enemies_.push_back(enemy);
            homes_.push_back(level[i - 1]);
        }
    }
    // The shots and the cannon need only one line, so they load even when fewer than three lines
    // left the enemies out.
    if (lineCount == 0) return;
    for (int i = 1; i <= kShotCount; ++i) {
        if (auto shot = CreateCell<CellObject_Shot>("shot", "shot" + std::to_string(i),
                                                    lines.back(), 0, 0, false))
            shots_.push_back(shot);
    }
    auto cannon = std::make_shared<CellObject_Shooter>();  // draws its sway speed
    if (LoadCell(*cannon, "cell1", "cell111", lines.front())) {
        // Added last, the cannon takes the last place in the cell list, which UpdateGameData and
        // ShotTick read as the cannon.
        AddCell(cannon, 400, cannonY_, false, true);
        cannon_ = cannon;
    }
}

void PlayAreaObject_Shtr::AfterShowPlay() {
    // Every listed cell is turned on and hidden; the cells appear only at "startgame".
    for (const auto& cell : CellsNow()) {
        static_cast<GameObject&>(*cell).TurnOn();
        cell->SetVisible(false);
    }
    if (cannon_) {
        cannon_->TurnOn(800, 600);
        // CreateCells placed the cannon with the value cannonY_ held before this line.
        cannonY_ = 535;
        cannon_->SetGoal(400, cannonY_);
        cannon_->SetGoodCell(true);
    }
    for (const auto& shot : shots_) {
        shot->TurnOn(800, 600);
        // Unfired shots wait at (0, 0) as good cells, and are hidden so FreeShot can pick them.
        shot->SetGoal(0, 0);
        shot->SetGoodCell(true);
    }
    for (std::size_t i = 0; i < enemies_.size(); ++i) {
        enemies_[i]->TurnOn(800, 600);
        enemies_[i]->SetGoal(homes_[i].X, homes_[i].Y);
        enemies_[i]->SetGoodCell(false);
    }
}

CellObject_Shot* PlayAreaObject_Shtr::FreeShot() {
    for (const auto& shot : shots_) {
        // Any hidden shot is free; with none free, nullptr makes the caller skip the shot.
        if (!shot->Visible()) return shot.get();
    }
    return nullptr;
}

void PlayAreaObject_Shtr::EnemyFire(std::int16_t xpos, std::int16_t ypos) {
    CellObject_Shot* shot = FreeShot();
    if (shot == nullptr) return;
    shot->SetVisible(true);
    shot->SetGoal(xpos, ypos);
    // Reset puts the shot in "default", so "bad" has to come after it.
    shot->Reset();
    shot->ChangeState("bad");
    shot->SetGoodCell(false);
}

void PlayAreaObject_Shtr::OnMouse(std::int16_t x, std::int16_t /*y*/, const std::string& action) {
    if (ContainsIgnoreCase(action, "mouseover")) {
        if (cannon_) cannon_->SetGoal(x, cannonY_);
    } else if (ContainsIgnoreCase(action, "mouseclick")) {
        // During the cool-down, or with no free shot, a click does nothing and does not restart
        // the cool-down.
        CellObject_Shot* shot = coolDown_ == 0 ? FreeShot() : nullptr;
        if (shot == nullptr) return;
        coolDown_ = kCoolDown;
        if (cannon_) cannon_->Interpret("runsound fire", false, false);
        shot->SetVisible(true);
        shot->SetGoal(x, cannonY_);
        shot->Reset();
        shot->SetGoodCell(true);
    }
}

// The walk tells the pieces apart by their place in the cell list, not by
// their class: the first n places (n = the level's point count) are enemies',
// the last the cannon's, the rest shots'. A missing data file or an accepted
// cell shifts the list, and the places still decide.
void PlayAreaObject_Shtr::UpdateGameData() {
    if (Stopped()) return;
    if (coolDown_ > 0) --coolDown_;
    bool won = true;
    const std::vector<std::shared_ptr<CellObject>> cells = CellsNow();
    for (std::size_t p = 1; p <= cells.size(); ++p) {
        const std::shared_ptr<CellObject>& cell = cells[p - 1];
        // A hit enemy counts up from 1 and is hidden once its count passes 45, that is 45 ticks
        // after the hit; shots are left out by their type.
        if (cell->ObjectType() != "shot" && cell->ExpiredTicks() > 0) {
            cell->SetExpiredTicks(Add16(cell->ExpiredTicks(), 1));
            if (cell->ExpiredTicks() > 45) cell->SetVisible(false);
        }
        // The last place is updated as the cannon, whatever it holds.
        if (p == cells.size()) {
            cell->Update();  // the cannon
        } else if (p > enemyPlaces_) {
            if (auto* shot = dynamic_cast<CellObject_Shot*>(cell.get())) {
                // Returns at once when the shot ended the round, since EndGame has emptied the
                // cell list.
                if (ShotTick(*shot, cells)) return;
            } else {
                cell->Update();
            }
        } else if (cell->Visible()) {
            cell->Update();
            won = false;
        }
    }
    if (won) EndGame(true);
}

bool PlayAreaObject_Shtr::ShotTick(CellObject_Shot& shot,
                                   const std::vector<std::shared_ptr<CellObject>>& cells) {
    const std::int16_t x = shot.xpos(), y = shot.ypos();
    const auto right = static_cast<std::int16_t>(x + shot.width());
    const auto bottom = static_cast<std::int16_t>(y + shot.height());
    if (shot.Visible() && shot.IsGoodCell()) {
        // min guards against a list shorter than the level's point count.
        const std::size_t places = std::min(enemyPlaces_, cells.size());
        for (std::size_t j = 0; j < places; ++j) {
            CellObject& enemy = *cells[j];
            if (!enemy.Visible() || enemy.HitRecently() != 0) continue;
            // Only the shot's two top corners are tested; the loop does not stop, so one shot can
            // hit two enemies in a single tick.
            if (!enemy.AreWeOnTheObject(x, y) && !enemy.AreWeOnTheObject(right, y)) continue;
            // A fresh enemy is hit first; then the shot breaks. One already
            // fading only breaks the shot.
            if (enemy.ExpiredTicks() == 0) {
                enemy.Interpret("runsound hit", false, false);
                enemy.HandleMessage("specialeffect_flowerfireworks", nullptr, false, false);
                enemy.ChangeState("bad");
                enemy.SetExpiredTicks(1);
            }
            shot.SetGettingDestroyed(true);
        }
    } else if (shot.Visible() && !shot.IsGoodCell() && !shot.GettingDestroyed()) {
        CellObject& cannon = *cells.back();
        // An enemy shot's two bottom corners are tested against the cannon in the last place.
        if (cannon.AreWeOnTheObject(x, bottom) || cannon.AreWeOnTheObject(right, bottom)) {
            cannon.Interpret("runsound hit", false, false);
            DecrementLife(1);
            // The round is lost once lives reach 0 or below, and the shot is then left as it is.
            if (Lives() <= 0) {
                EndGame(false);
                return true;
            }
            shot.SetGettingDestroyed(true);
        }
    }
    // The shot moves even on the tick it hits something.
    shot.Update();
    return false;
}

void PlayAreaObject_Shtr::OnAccepted(const std::shared_ptr<CellObject>& cell) {
    auto& list = CellList();
    // Taken out of cells_ so it no longer holds a place or counts in the walk, and kept alive in
    // accepted_.
    list.erase(std::remove(list.begin(), list.end(), cell), list.end());
    accepted_.push_back(cell);
}

void PlayAreaObject_Shtr::Release(bool finalRelease) {
    // The Shooter's own lists are cleared before the base class releases its children and cell
    // lists.
    enemies_.clear();
    shots_.clear();
    cannon_.reset();
    accepted_.clear();
    CellPlayArea::Release(finalRelease);
}

}  // namespace pimbley
