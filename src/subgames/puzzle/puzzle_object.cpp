// The puzzle's life: loading the board, switching on and off, its messages,
// its timer, the player's mouse and drawing. The tick is in
// puzzle_simulation.cpp.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/path_macros.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "engine/registries.h"
#include "platform/system/timer_service.h"
#include "program/program_state.h"
#include "subgames/puzzle/puzzle_file.h"
#include "subgames/puzzle/puzzle_objects.h"

namespace pimbley {

namespace {

// The one puzzle whose timer ticks; cleared when it stops or goes away.
// The kind under which the current puzzle is kept.
constexpr const char* kPuzzleKind = "puzzle";

constexpr const char* kPieceDataFile = "\\info\\globalreferences\\puzzlepieces\\piecedata.txt";

std::int16_t To16(long long v) {
    return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767));
}

bool IsNothingOrUnused(const std::string& line) {
    const std::string word = SF_unSpace(line);
    return EqualsIgnoreCase(word, "nothing") || EqualsIgnoreCase(word, "unused");
}

bool KindTravels(const std::string& kind) {
    return ContainsIgnoreCase(kind, "light") || ContainsIgnoreCase(kind, "matter");
}

}  // namespace

PuzzleObject* PuzzleObject::CurrentPuzzle() {
    const std::weak_ptr<GameObject>* current =
        Program().registries().currentTickers.Find(kPuzzleKind);
    if (current == nullptr) return nullptr;
    return dynamic_cast<PuzzleObject*>(current->lock().get());
}

PuzzleObject::~PuzzleObject() {
    if (timerId_ != 0 && Program().services.timers) Program().services.timers->KillTimer(timerId_);
}

// ---- loading ----

void PuzzleObject::LoadObject(const std::string& objType, const std::string& objName,
                              const std::string& dataFileName, std::int16_t depth,
                              MessageReceiver* parent, std::int16_t& width, std::int16_t& height,
                              const std::string& children, GameObject* derivedObject,
                              const std::string& preferences, SurfaceRef drawingSurfaceNew) {
    ForwardingGameObject::LoadObject(objType, objName, dataFileName, depth, parent, width, height,
                                     children, derivedObject, preferences, drawingSurfaceNew);
    LoadPuzzleFromDataFile(dataFileName);
    BuildRegions();
}

// The data file's sixth line names the puzzle file.
void PuzzleObject::LoadPuzzleFromDataFile(const std::string& dataFileName) {
    // A missing data file was reported by the object's own loading already.
    if (!FileExists(dataFileName)) return;
    std::unique_ptr<TextStream> data = OpenTextFile(dataFileName, TextStream::kRead, false);
    if (!data) return;
    // A data file of the usual five lines names no puzzle file: an empty board.
    std::string line;
    for (int i = 0; i < 6; ++i) {
        if (data->AtEndOfStream()) return;
        line = data->ReadLine();
    }
    if (IsNothingOrUnused(line)) return;

    line = SF_replace(line, "<objectname>", ObjectName());
    // Easy puzzles come from a parallel folder.
    if (EqualsIgnoreCase(Program().settings.DifficultyLevel, "Easy"))
        line = SF_replace(line, "Info", "InfoEasy");
    const std::optional<std::string> expanded =
        TryExpandDirectoryMacros(ObjectDirectory(dataFileName), line);
    if (!expanded) {
        ReportContentError(dataFileName, 6, NoParentFolderExpectation());
        return;
    }
    const std::string path = Program().settings.AppPath + *expanded;

    originX_ = 75;
    originY_ = 90;
    if (!FileExists(path)) {
        ReportContentError(dataFileName, 6,
                           "a puzzle file that exists (File " + path + " not found)");
        return;
    }
    std::optional<PuzzleFileContents> contents = LoadPuzzleFile(path, originX_, originY_);
    if (!contents) return;
    header_ = contents->header;
    for (PuzzlePieceDefinition& definition : contents->pieces) {
        auto record = std::make_shared<PuzzlePieceMemento>(definition.record);
        GameObjectRef piece = CreatePiece(definition.kind);
        record->m_strType = definition.kind;
        record->m_strName = piece->ObjectName();
        piece->Setxpos(
            To16(originX_ + kCellSize * (static_cast<long long>(record->m_nGridPosX) + 1)));
        piece->Setypos(To16(originY_ + kCellSize * static_cast<long long>(record->m_nGridPosY)));
        records_.push_back(record);
        piece->SetPuzzlePieceInfo(*record);
        piece->ProcessState(definition.kind);
    }
}

void PuzzleObject::BuildRegions() {
    regions_.clear();
    regions_.reserve(kColumns * kRows);
    for (int i = 0; i < kColumns * kRows; ++i) {
        const int column = i % kColumns;
        const int row = i / kColumns;
        Region region;
        region.Name = "cell" + std::to_string(i);
        region.X1 = To16(originX_ + kCellSize * (column + 1));
        region.X2 = To16(region.X1 + kCellSize);
        region.Y1 = To16(originY_ + kCellSize * row);
        region.Y2 = To16(region.Y1 + kCellSize);
        regions_.push_back(region);
    }
}

// Every piece of every kind shares one data file, with one state per kind.
GameObjectRef PuzzleObject::CreatePiece(const std::string& kind) {
    ++pieceCounter_;
    auto piece = std::make_shared<MasterPuzzlePiece>();
    std::int16_t width = 300;
    std::int16_t height = 300;
    piece->LoadObject(kind, "puzzlepiece" + std::to_string(pieceCounter_),
                      Program().settings.AppPath + kPieceDataFile, 1, this, width, height,
                      "nothing", piece.get(), "unused", DrawingSurface());
    pieces_.push_back(piece);
    return piece;
}

// ---- on and off ----

void PuzzleObject::TurnOn() {
    ForwardingGameObject::TurnOn();
    for (const GameObjectRef& piece : std::vector<GameObjectRef>(pieces_)) piece->TurnOn();
    dragging_ = false;
    successReported_ = false;
}

void PuzzleObject::TurnOff() {
    for (const GameObjectRef& piece : std::vector<GameObjectRef>(pieces_)) piece->TurnOff();
    StopTimer();
    ForwardingGameObject::TurnOff();
}

void PuzzleObject::Release(bool finalRelease) {
    StopTimer();
    for (const GameObjectRef& piece : pieces_) piece->Release(finalRelease);
    pieces_.clear();
    records_.clear();
    currentPiece_.reset();
    hasHover_ = false;
    ForwardingGameObject::Release(finalRelease);
}

// ---- the timer ----

void PuzzleObject::StartTimer() {
    StopTimer();
    Program().registries().currentTickers.Set(kPuzzleKind, weak_from_this());
    const std::weak_ptr<PuzzleObject> self = weak_from_this();
    timerId_ = Program().services.timers->SetTimer(kTickMs, [self](std::int32_t id) {
        const std::shared_ptr<PuzzleObject> puzzle = self.lock();
        if (puzzle && CurrentPuzzle() == puzzle.get() && puzzle->timerId_ == id)
            puzzle->UpdateGameData();
    });
}

// A stopped puzzle leaves another puzzle's running timer alone.
void PuzzleObject::StopTimer() {
    if (timerId_ != 0) {
        Program().services.timers->KillTimer(timerId_);
        timerId_ = 0;
    }
    if (CurrentPuzzle() == this) Program().registries().currentTickers.Remove(kPuzzleKind);
}

// ---- messages ----

void PuzzleObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                 bool isValid) {
    if (ContainsIgnoreCase(message, "startpuzzle")) {
        StartTimer();
    } else if (ContainsIgnoreCase(message, "stoppuzzle")) {
        StopTimer();
    } else if (ContainsIgnoreCase(message, "resetpuzzle")) {
        Reset();
    } else {
        ForwardingGameObject::HandleMessage(message, child, verifyMode, isValid);
    }
}

// Travellers go back to their defined cells and values; the pieces the player
// moved or placed stay where they are.
void PuzzleObject::Reset() {
    StopTimer();
    for (const GameObjectRef& piece : pieces_) {
        if (!KindTravels(piece->ObjectType())) continue;
        const std::shared_ptr<PuzzlePieceMemento> own = piece->PuzzlePieceInfo();
        if (!own) continue;
        const std::string name = own->m_strName;
        for (const std::shared_ptr<PuzzlePieceMemento>& defined : records_) {
            if (defined && EqualsIgnoreCase(defined->m_strName, name)) defined->CopyVal(*own);
        }
        piece->Setxpos(To16(originX_ + kCellSize * (static_cast<long long>(own->m_nGridPosX) + 1)));
        piece->Setypos(To16(originY_ + kCellSize * static_cast<long long>(own->m_nGridPosY)));
    }
    hasHover_ = false;
    currentPiece_.reset();
    dragging_ = false;
    placing_ = false;
}

// ---- the player's mouse ----

void PuzzleObject::UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) {
    // The hover cell keeps the last cell the pointer was over.
    for (const Region& region : regions_) {
        if (region.AreWeInRegion(x, y)) {
            hover_ = region;
            hasHover_ = true;
        }
    }
    const auto has = [&action](const char* word) { return ContainsIgnoreCase(action, word); };

    if (dragging_ && has("mouseover")) {
        if (currentPiece_) {
            currentPiece_->Setxpos(x);
            currentPiece_->Setypos(y);
        }
    } else if (!dragging_ && !placing_ && has("mouseclick") && has("medicalbook")) {
        // The doctor tells what each piece under the pointer does.
        for (const GameObjectRef& piece : std::vector<GameObjectRef>(pieces_)) {
            if (!piece->AreWeOnTheObject(x, y)) continue;
            ForwardingGameObject::HandleMessage("cursor_hand", nullptr, false, false);
            ForwardingGameObject::HandleMessage("toobj_doctor_runstate_info" + piece->ObjectType(),
                                                nullptr, false, false);
        }
    } else if (!dragging_ && has("mouseover") && !has("medicalbook") && !has("hand")) {
        placing_ = true;  // a piece is on the cursor
    } else if (!dragging_ && has("mouseover") && placing_) {
        // The hand or the medical book is back on the cursor: no piece is
        // placed by the next click, and the hover goes on as any other.
        placing_ = false;
        ForwardingGameObject::UpdateGameObject(x, y, action);
    } else if (!dragging_ && !placing_ && has("mouseclick")) {
        for (const GameObjectRef& piece : pieces_) {
            const std::shared_ptr<PuzzlePieceMemento> record = piece->PuzzlePieceInfo();
            if (!record || !record->m_bMovable || !piece->AreWeOnTheObject(x, y)) continue;
            dragging_ = true;
            currentPiece_ = piece;
        }
    } else if (placing_ && has("mouseclick")) {
        PlacePiece(x, y, action);
    } else if (dragging_ && has("mouseclick")) {
        Drop();
    } else {
        ForwardingGameObject::UpdateGameObject(x, y, action);
    }
}

void PuzzleObject::Drop() {
    if (hasHover_) {
        dragging_ = false;
        placing_ = false;
        if (currentPiece_) {
            currentPiece_->Setxpos(hover_.X1);
            currentPiece_->Setypos(hover_.Y1);
        }
        currentPiece_.reset();
    }
    dragging_ = false;
}

// A new piece of the cursor's kind goes on the cell under the pointer.
void PuzzleObject::PlacePiece(std::int16_t, std::int16_t, const std::string& action) {
    const std::string kind = SF_remove(SF_remove(action, "mouseclick"), "cursor");
    GameObjectRef piece = CreatePiece(kind);
    piece->SetVisible(true);
    piece->TurnOn();
    // It keeps no state of its own until something changes it, but shows its
    // kind's picture, so the player sees what was placed and can move it.
    auto* master = dynamic_cast<MasterPuzzlePiece*>(piece.get());
    if (master != nullptr && piece->QueryAnimationState(kind) != nullptr) {
        master->core().StartAnimation(kind);
    }
    currentPiece_ = piece;
    Drop();

    PuzzlePieceMemento record;
    record.m_strName = piece->ObjectName();
    record.m_bMovable = true;
    record.m_nXPos = piece->xpos();
    record.m_nYPos = piece->ypos();
    record.m_nGridPosX = piece->xpos();
    record.m_nGridPosY = piece->ypos();
    record.m_bVisible = true;
    auto stored = std::make_shared<PuzzlePieceMemento>(record);
    records_.push_back(stored);
    piece->SetPuzzlePieceInfo(*stored);
    placing_ = false;
    ForwardingGameObject::HandleMessage("removeobj_currenttool", nullptr, false, false);
}

// ---- drawing ----

// The pieces are the puzzle's own list, not its children; they are drawn over
// the puzzle's picture in list order, each with its current frame.
void PuzzleObject::Refresh(platform::Surface* surface, std::int16_t offsetX, std::int16_t offsetY) {
    ForwardingGameObject::Refresh(surface, offsetX, offsetY);
    if (!Visible()) return;
    for (const GameObjectRef& piece : pieces_) {
        if (piece->Visible()) piece->Refresh(surface, offsetX, offsetY);
    }
}

void PuzzleObject::RefreshDirectXDD(platform::Surface* surface, std::int16_t offsetX,
                                    std::int16_t offsetY) {
    ForwardingGameObject::RefreshDirectXDD(surface, offsetX, offsetY);
    if (!Visible()) return;
    for (const GameObjectRef& piece : pieces_) {
        if (piece->Visible()) piece->RefreshDirectXDD(surface, offsetX, offsetY);
    }
}

}  // namespace pimbley
