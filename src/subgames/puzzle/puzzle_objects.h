#pragma once
// The light and matter puzzle board ("puzzle") and its pieces.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/forwarding_object.h"
#include "engine/puzzle_piece_memento.h"
#include "engine/region.h"

namespace pimbley {

// One puzzle piece; its kind string is the piece type. It has no members of
// its own: what it does comes from its kind, its record and the puzzle.
class MasterPuzzlePiece : public ForwardingGameObject {};

// A board of 12 x 8 cells on which light and matter travel by themselves on a
// 100 ms tick, turned, changed, blocked and tested by the pieces they meet.
// The player drags movable pieces between cells and places new ones from the
// cursor. The pieces are the puzzle's own list, not its children.
class PuzzleObject : public ForwardingGameObject,
                     public std::enable_shared_from_this<PuzzleObject> {
  public:
    static constexpr std::int16_t kCellSize = 48;
    static constexpr int kColumns = 12;
    static constexpr int kRows = 8;
    static constexpr std::int32_t kTickMs = 100;

    PuzzleObject() = default;
    ~PuzzleObject() override;

    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, MessageReceiver* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& children,
                    GameObject* derivedObject, const std::string& preferences,
                    SurfaceRef drawingSurfaceNew) override;
    void TurnOn() override;
    void TurnOff() override;
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;
    void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) override;
    void Refresh(platform::Surface* surface, std::int16_t offsetX, std::int16_t offsetY) override;
    void RefreshDirectXDD(platform::Surface* surface, std::int16_t offsetX,
                          std::int16_t offsetY) override;
    void Release(bool finalRelease) override;

    // One simulation tick.
    void UpdateGameData();
    // The simulation timer's id; 0 when it does not run.
    std::int32_t PuzzleUpdateTimerID() const { return timerId_; }

    // What the board holds, for the runner's dumps and for tests.
    const std::vector<GameObjectRef>& Pieces() const { return pieces_; }
    const std::vector<std::shared_ptr<PuzzlePieceMemento>>& Records() const { return records_; }
    const std::vector<Region>& Regions() const { return regions_; }
    const std::array<std::string, 6>& HeaderLines() const { return header_; }
    std::int16_t OriginX() const { return originX_; }
    std::int16_t OriginY() const { return originY_; }
    const Region* HoverRegion() const { return hasHover_ ? &hover_ : nullptr; }
    const GameObjectRef& CurrentPiece() const { return currentPiece_; }
    bool Dragging() const { return dragging_; }
    bool Placing() const { return placing_; }
    bool SuccessReported() const { return successReported_; }

    // The puzzle whose timer runs now; null when none.
    static PuzzleObject* CurrentPuzzle();

  private:
    void LoadPuzzleFromDataFile(const std::string& dataFileName);
    void BuildRegions();
    GameObjectRef CreatePiece(const std::string& kind);
    void StartTimer();
    void StopTimer();
    void Reset();
    void PlacePiece(std::int16_t x, std::int16_t y, const std::string& action);
    void Drop();
    void Highlight();
    void ReportSuccess();
    // Applies the first matching rule for traveller `a` meeting `b`; true when
    // the rule ends the tick.
    bool Meet(GameObject& a, PuzzlePieceMemento& ra, GameObject& b);

    std::int16_t originX_ = 0;
    std::int16_t originY_ = 0;
    std::array<std::string, 6> header_;
    std::vector<GameObjectRef> pieces_;
    std::vector<std::shared_ptr<PuzzlePieceMemento>> records_;
    std::vector<Region> regions_;
    Region hover_;
    bool hasHover_ = false;
    GameObjectRef currentPiece_;
    bool dragging_ = false;
    bool placing_ = false;
    std::int16_t pieceCounter_ = 0;
    std::int32_t timerId_ = 0;
    bool successReported_ = false;
};

// Whether a traveller's layers satisfy a goal: the same number of layers, and
// for an "ordered" goal the same names in the same order, otherwise every
// layer of the traveller among the goal's (names ignoring case).
bool PuzzleLayersMatch(const PuzzlePieceMemento& traveller, const PuzzlePieceMemento& goal);

}  // namespace pimbley
