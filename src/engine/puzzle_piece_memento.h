#pragma once
// The puzzle piece record any game object can carry as its PuzzlePieceInfo.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/variable.h"

namespace pimbley {

struct PuzzleShape;  // the piece's drawn shapes; owned by the puzzle

class PuzzlePieceMemento {
  public:
    // Appends the layer unless the last layer already has that name (ignoring
    // case); true when it was appended.
    bool AddLayer(const std::string& name);
    // Removes the first layer of that name (ignoring case); false when none.
    bool RemoveLayer(const std::string& name);
    // Copies every value into dest; dest gets a layer list of its own.
    void CopyVal(PuzzlePieceMemento& dest) const;

    bool m_bMovable = false;
    bool m_bVisible = true;
    std::int32_t m_nAccelerationX = 0;
    std::int32_t m_nAccelerationY = 0;
    std::int32_t m_nMass = 0;
    std::int32_t m_nTemperature = 0;
    std::int32_t m_nVelocityX = 0;
    std::int32_t m_nVelocityY = 0;
    std::int32_t m_nXPos = 0;
    std::int32_t m_nYPos = 0;
    std::int32_t m_nGridPosX = 0;
    std::int32_t m_nGridPosY = 0;
    std::string m_strName;
    std::string m_strState;
    std::string m_strSubType;
    std::string m_strType;  // the piece's kind; set in the puzzle's record list only
    std::int32_t m_nAngle = 0;
    std::string m_strTag;
    std::shared_ptr<std::vector<variable>> m_ptrLayers = std::make_shared<std::vector<variable>>();
    std::vector<std::shared_ptr<PuzzleShape>> m_ptrShapes;
};

}  // namespace pimbley
