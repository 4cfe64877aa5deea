/*
 * Runs the shared play area. Loading reads an optional settings file named by the data file's
 * sixth line. TurnOn clears any earlier round, lets the game create its cells, shows the play
 * object, starts a tick timer and registers the area as the current one of its kind; a timer tick
 * reaches UpdateGameData only while the area is that current one and the timer id still matches.
 * Messages from the parent start, stop, replay or restart the round and move the selection. Cells
 * are held in three places at once (cells_ for the rules, drawn_ for everything shown, and the
 * inner object's children), and removals must keep these in step.
 */
#include "subgames/cellgames/cell_play_area.h"

#include <cstdlib>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/content_number.h"
#include "content/text_file.h"
#include "engine/registries.h"
#include "platform/system/timer_service.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

// The play area's kind, under which its current one is kept.
const char* KindName(CellPlayArea::Game game) {
    // The returned name is the key in the program's current-ticker registry, so each kind has at
    // most one current area; the last return only covers values outside the enum.
    switch (game) {
        case CellPlayArea::Game::kBobbler:
            return "playareabobbler";
        case CellPlayArea::Game::kBreaker:
            return "playareablinker";
        case CellPlayArea::Game::kShooter:
            return "playareashooter";
    }
    return "playarea";
}

}  // namespace

CellPlayArea::CellPlayArea(Game game) : game_(game) {}

CellPlayArea::~CellPlayArea() {
    KillTickTimer();
}

CellPlayArea* CellPlayArea::Current(Game game) {
    const std::weak_ptr<GameObject>* current =
        Program().registries().currentTickers.Find(KindName(game));
    // Null when no area of this kind has registered; once the registered area is destroyed, lock()
    // gives null and the cast yields null as well.
    if (current == nullptr) return nullptr;
    return dynamic_cast<CellPlayArea*>(current->lock().get());
}

std::int32_t CellPlayArea::TickIntervalMs(const std::string& difficultyLevel) const {
    const bool hard = EqualsIgnoreCase(difficultyLevel, "hard");
    // The level is compared ignoring case; for example the Breaker ticks every 50 ms on "Hard" and
    // every 75 ms at any other level.
    switch (game_) {
        case Game::kBobbler:
            return hard ? 75 : 100;
        case Game::kBreaker:
            return hard ? 50 : 75;
        case Game::kShooter:
            return hard ? 50 : 60;
    }
    return 100;
}

// ---- loading ----

void CellPlayArea::LoadObject(const std::string& objType, const std::string& objName,
                              const std::string& dataFileName, std::int16_t depth,
                              MessageReceiver* parent, std::int16_t& width, std::int16_t& height,
                              const std::string& children, GameObject* derivedObject,
                              const std::string& /*preferences*/, SurfaceRef drawingSurfaceNew) {
    core_->LoadObject(objType, objName, dataFileName, depth, parent, width, height, children,
                      derivedObject, "unused", std::move(drawingSurfaceNew));
    // Kept so that CellNamesFile can name this file when two cells of a round share a name.
    dataFile_ = dataFileName;
    ReadSettingsFile(dataFileName);
}

void CellPlayArea::ReadSettingsFile(const std::string& dataFileName) {
    // The sixth line of the object's data file names the settings file. A data
    // file of the usual five lines has none, as if it said "nothing".
    if (!FileExists(dataFileName)) return;  // the core has reported it
    std::unique_ptr<TextStream> data = OpenTextFile(dataFileName, TextStream::kRead, false);
    if (!data) return;
    std::string sixth;
    // A file shorter than six lines returns here without any settings, as does a file whose sixth
    // line is "nothing".
    for (int line = 1; line <= 6; ++line) {
        if (data->AtEndOfStream()) return;
        sixth = data->ReadLine();
    }
    if (EqualsIgnoreCase(sixth, "nothing")) return;
    const std::string& appPath = Program().settings.AppPath;
    const std::string path = appPath + core_->LoadCurrentDirectory(sixth);
    std::unique_ptr<TextStream> settings = OpenTextFile(path, TextStream::kRead, false);
    if (!settings) return;
    static const char* const kExpected[] = {"the settings text",
                                            "the settings number",
                                            "the settings flag (1 or 0)",
                                            "the settings path",
                                            "a fifth line (not used, but present)",
                                            "a sixth line (not used, but present)"};
    // Every one of the six lines must be present; the first missing one is reported with what it
    // should hold, and reading stops, keeping the values already read.
    for (int line = 1; line <= 6; ++line) {
        if (settings->AtEndOfStream()) {
            ReportContentError(path, line,
                               std::string(kExpected[line - 1]) + ", but the file ends");
            return;
        }
        const std::string text = settings->ReadLine();
        switch (line) {
            case 1:
                settingsText_ = text;
                break;
            case 2:
                // A line that does not parse as a 16-bit number is reported, leaves
                // settingsNumber_ as it was, and reading goes on.
                if (auto n = ParseContentNumber(text, RoundMode::HalfEven, NumberRange::Int16)) {
                    settingsNumber_ = static_cast<std::int16_t>(*n);
                } else {
                    ReportContentError(path, line, ExpectedNumberText(NumberRange::Int16));
                }
                break;
            case 3:
                // Only "1" sets the flag; any other text, "0" included, clears it.
                settingsFlag_ = EqualsIgnoreCase(text, "1");
                break;
            case 4:
                settingsPath_ = appPath + core_->LoadCurrentDirectory(text);
                break;
            default:
                break;
        }
    }
}

// ---- cells ----

std::string CellPlayArea::CellDataPath(const std::string& fileName) {
    MessageReceiver* parent = core_->Parent();
    GameObject* screen = parent != nullptr ? parent->AsGameObject() : nullptr;
    // For example, a screen named "screen3" and "\cell1data.txt" give
    // "\info\screen3\cell1data.txt"; without a parent screen the name part is empty.
    return "\\info\\" + (screen != nullptr ? screen->ObjectName() : std::string()) + fileName;
}

bool CellPlayArea::LoadCell(CellObject& cell, const std::string& kind, const std::string& name,
                            const std::string& contentPath) {
    const std::string full = Program().settings.AppPath + contentPath;
    if (!FileExists(full)) {
        // Reported once (the file's own message); the cell is left out.
        if (missingReported_.insert(full).second) OpenTextFile(full, TextStream::kRead, false);
        return false;
    }
    // These are passed by reference, so LoadObject may change them; they are not read again here.
    std::int16_t width = 300;
    std::int16_t height = 300;
    cell.LoadObject(kind, name, contentPath, 1, this, width, height, "nothing", &cell, "unused",
                    core_->DrawingSurface());
    return true;
}

void CellPlayArea::AddCell(const std::shared_ptr<CellObject>& cell, std::int16_t x, std::int16_t y,
                           bool visible, bool listed) {
    // An unlisted cell is still drawn and made a child of the inner object, but the rule walks
    // over cells_ skip it.
    if (listed) cells_.push_back(cell);
    drawn_.push_back(cell);
    // Two cells of one round may get one name (the Shooter's enemy "cell11" +
    // "1" and its cannon "cell111"). Both stay drawn and in play: the later
    // one is filed under a key that no content name can take (names hold no
    // "_"), and keeps its own name.
    ChildCollection& children = core_->Children();
    std::string key = cell->ObjectName();
    if (children.Contains(key)) {
        ReportContentProblem("Two cells of one round are named '" + key + "' (" + CellNamesFile() +
                             "); both are kept in play.");
        // For example, if "cell111" is taken the key becomes "cell111_2", then "cell111_3" if that
        // is taken too.
        for (int n = 2; children.Contains(key); ++n)
            key = cell->ObjectName() + "_" + std::to_string(n);
    }
    children.Add(key, cell);
    cell->Setxpos(x);
    cell->Setypos(y);
    cell->SetVisible(visible);
    // The cast selects the TurnOn without arguments, so the move area, hit counter and cell state
    // set by the two-argument TurnOn stay untouched.
    static_cast<GameObject&>(*cell).TurnOn();
}

void CellPlayArea::RemoveFromInner(const std::shared_ptr<CellObject>& cell) {
    ChildCollection& children = core_->Children();
    // Matches by pointer rather than by name, so a cell filed under a "_n" key is still found;
    // only the first match is erased.
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->value == cell) {
            children.Erase(it);
            return;
        }
    }
}

// ---- lifecycle ----

void CellPlayArea::TurnOn() {
    // The round starts stopped, so ticks and mouse input do nothing until "startgame". The earlier
    // cells go before CreateCells adds new ones, and the play object is shown before AfterShowPlay
    // runs.
    stopped_ = true;
    lives_ = StartLives();
    core_->TurnOn();
    RemoveEarlierCells();
    CreateCells();
    ShowPlay();
    AfterShowPlay();
    StartTimer();
    if (HasRunState()) runState_ = 1;
    // Registering here makes this area the current one, so ticks from any earlier area of the same
    // kind stop counting.
    Program().registries().currentTickers.Set(KindName(game_), weak_from_this());
}

// A play area turned on again (its screen left and entered again) starts a
// fresh round: the cells of the earlier one would otherwise still count in
// the list while the new ones took their places on screen.
void CellPlayArea::RemoveEarlierCells() {
    std::vector<std::shared_ptr<CellObject>> earlier;
    // Swapping empties drawn_ before the loop, so the new round starts from an empty list.
    earlier.swap(drawn_);
    cells_.clear();
    for (const auto& cell : earlier) {
        RemoveFromInner(cell);
        cell->Release(false);
    }
}

void CellPlayArea::ShowPlay() {
    if (MessageReceiver* parent = core_->Parent())
        parent->HandleMessage("showobj_Play1", this, false, false);
}

void CellPlayArea::StartTimer() {
    // A play area turned on twice keeps one timer.
    KillTickTimer();
    // The callback holds only a weak pointer, so the timer does not keep the area alive; when the
    // area is gone, is no longer current or has a newer timer id, the tick is dropped.
    const std::weak_ptr<CellPlayArea> self = weak_from_this();
    timerId_ = Program().services.timers->SetTimer(
        TickIntervalMs(Program().settings.DifficultyLevel), [self](std::int32_t id) {
            const std::shared_ptr<CellPlayArea> area = self.lock();
            if (area && Current(area->game_) == area.get() && area->GameUpdateTimerID() == id)
                area->UpdateGameData();
        });
}

void CellPlayArea::KillTickTimer() {
    // An id of 0 means that no timer is running.
    if (timerId_ == 0) return;
    Program().services.timers->KillTimer(timerId_);
    timerId_ = 0;
}

void CellPlayArea::TurnOff() {
    for (const auto& cell : CellsNow()) static_cast<GameObject&>(*cell).TurnOff();
    core_->TurnOff();
    KillTickTimer();
}

void CellPlayArea::Release(bool finalRelease) {
    KillTickTimer();
    std::vector<GameObjectRef> own;
    // ownChildren_ is emptied before its members are released, so the list is already clear while
    // each release runs.
    own.swap(ownChildren_);
    for (const GameObjectRef& child : own) {
        if (child) child->Release(finalRelease);
    }
    cells_.clear();
    drawn_.clear();
    core_->Release(finalRelease);
}

void CellPlayArea::AddChildObject(GameObjectRef newObject) {
    if (newObject) ownChildren_.push_back(std::move(newObject));
}

std::string CellPlayArea::ProcessState(const std::string& state) {
    core_->ProcessState(state);
    return std::string();
}

// ---- the round ----

void CellPlayArea::EndGame(bool won) {
    std::vector<std::shared_ptr<CellObject>> cells;
    // cells_ is emptied before StopRound, so StopRound's hiding loop finds nothing. The removed
    // cells leave the inner object's children but stay in drawn_.
    cells.swap(cells_);
    for (const auto& cell : cells) RemoveFromInner(cell);
    // When stopped_ is forced to true, StopRound returns at once; only the Bobbler, which has a
    // run state and is not the Breaker, goes through StopRound's state reset and ShowPlay.
    if (!HasRunState() || game_ == Game::kBreaker) stopped_ = true;
    StopRound();
    core_->NotifyParent(won ? "subgame_won" : "subgame_lost", false, false);
}

void CellPlayArea::DecrementLife(std::int16_t amount) {
    // The sign of amount is ignored, so 1 and -1 both take one life; for example 3 lives with
    // amount -2 leaves 1.
    lives_ = Add16(lives_, -std::abs(static_cast<int>(amount)));
}

void CellPlayArea::StopRound() {
    // Returns at once when already stopped, so a second stop does nothing.
    if (stopped_) return;
    core_->ProcessState("default");
    ShowPlay();
    stopped_ = true;
    for (const auto& cell : CellsNow()) cell->SetVisible(false);
}

void CellPlayArea::UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) {
    if (stopped_) return;
    if (ContainsIgnoreCase(action, "mouseclick") || ContainsIgnoreCase(action, "mouseover")) {
        // Coordinates become relative to the area: a click at (350, 200) on an area at (100, 50)
        // goes on as (250, 150), with the current selection put before the action.
        core_->UpdateGameObject(Add16(x, -core_->xpos()), Add16(y, -core_->ypos()),
                                selection_ + action);
    }
    // The game's own rule gets every action, in screen coordinates, whenever the round is not
    // stopped.
    OnMouse(x, y, action);
}

void CellPlayArea::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                 bool isValid) {
    const bool breaker = game_ == Game::kBreaker;
    if (EqualsIgnoreCase(message, "startgame")) {
        // A start while the round is already running is ignored; a real start shows every listed
        // cell.
        if (!stopped_) return;
        stopped_ = false;
        if (HasRunState()) runState_ = 1;
        for (const auto& cell : CellsNow()) cell->SetVisible(true);
    } else if (ContainsIgnoreCase(message, "stopgame")) {
        StopRound();
    } else if (breaker && ContainsIgnoreCase(message, "replaygame")) {
        // Run state 2 makes Running() false, so ticks wait until "restartgame" sets it back to 1.
        runState_ = 2;
        core_->NotifyParent("showobj_replay", false, false);
    } else if (breaker && ContainsIgnoreCase(message, "restartgame")) {
        runState_ = 1;
    } else if (ContainsIgnoreCase(message, "select")) {
        // The part of the selection before a dash names the cell selected earlier, which is sent
        // "reset" before the selection changes.
        const std::size_t dash = selection_.find('-');
        if (dash != std::string::npos) {
            const std::string oldName = selection_.substr(0, dash);
            for (const auto& cell : CellsNow()) {
                if (EqualsIgnoreCase(cell->ObjectName(), oldName))
                    cell->HandleMessage("reset", nullptr, false, false);
            }
        }
        std::string rest = message;
        // The first "select", in any case, is cut out and the rest kept: "selectcell3-x" becomes
        // "cell3-x".
        rest.erase(FindIgnoreCase(rest, "select"), 6);
        selection_ = rest;
    } else if (ContainsIgnoreCase(message, "acceptedcell")) {
        const std::size_t dash = selection_.find('-');
        // Only the part before the dash names the accepted cell.
        if (dash != std::string::npos) selection_.erase(dash);
        const std::string name = selection_;
        for (const auto& cell : CellsNow()) {
            if (!EqualsIgnoreCase(cell->ObjectName(), name)) continue;
            static_cast<GameObject&>(*cell).TurnOff();
            // Runs before the child is removed; the Shooter takes the cell out of cells_ here,
            // which is how cells_ can become empty below.
            OnAccepted(cell);
            ChildCollection& children = core_->Children();
            // When no child is filed under this name, the walk moves on and the selection is kept.
            if (children.Find(name) == nullptr) continue;
            children.Remove(name);
            selection_.clear();
            // "subgamedone" goes to the parent only once no listed cell remains.
            if (cells_.empty()) core_->NotifyParent("subgamedone", verifyMode, isValid);
            return;
        }
    } else {
        core_->HandleMessage(message, child, verifyMode, isValid);
    }
}

}  // namespace pimbley
