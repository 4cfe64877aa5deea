/*
 * Holds a puzzle piece's movement, position, state and tag values, plus a list of named layers.
 * AddLayer and RemoveLayer edit that list, matching names regardless of case. CopyVal copies the
 * values into another record, giving it a layer list of its own, so a later edit to one record's
 * layers does not show in the other.
 */
#include "engine/puzzle_piece_memento.h"

#include "base/text_compare.h"

namespace pimbley {

bool PuzzlePieceMemento::AddLayer(const std::string& name) {
    // A null list is created here, so adding works even after the list has been reset.
    if (!m_ptrLayers) m_ptrLayers = std::make_shared<std::vector<variable>>();
    // Only the last layer counts: a traveller passing a factory over several
    // ticks gets the ingredient once, but may get it again after another one.
    if (!m_ptrLayers->empty() && EqualsIgnoreCase(m_ptrLayers->back().m_strName, name)) {
        return false;
    }
    variable layer;
    layer.m_strName = name;
    // The layer's value is the name itself.
    layer.m_pValue = name;
    m_ptrLayers->push_back(std::move(layer));
    return true;
}

bool PuzzlePieceMemento::RemoveLayer(const std::string& name) {
    if (!m_ptrLayers) return false;
    // Stops at the first match, so a name that appears more than once keeps its later entries.
    for (auto it = m_ptrLayers->begin(); it != m_ptrLayers->end(); ++it) {
        if (EqualsIgnoreCase(it->m_strName, name)) {
            m_ptrLayers->erase(it);
            return true;
        }
    }
    return false;
}

void PuzzlePieceMemento::CopyVal(PuzzlePieceMemento& dest) const {
    // Layers first: dest may be this record.
    auto layers = std::make_shared<std::vector<variable>>();
    if (m_ptrLayers) {
        for (const variable& layer : *m_ptrLayers) {
            variable copy;
            copy.m_strName = layer.m_strName;
            copy.m_strType = layer.m_strType;
            copy.m_pValue = layer.m_pValue;
            layers->push_back(std::move(copy));
        }
    }
    dest.m_nVelocityX = m_nVelocityX;
    dest.m_nVelocityY = m_nVelocityY;
    dest.m_nAccelerationX = m_nAccelerationX;
    dest.m_nAccelerationY = m_nAccelerationY;
    dest.m_nMass = m_nMass;
    dest.m_bMovable = m_bMovable;
    dest.m_nXPos = m_nXPos;
    dest.m_nYPos = m_nYPos;
    dest.m_nTemperature = m_nTemperature;
    dest.m_strState = m_strState;
    dest.m_bVisible = m_bVisible;
    dest.m_strName = m_strName;
    dest.m_nGridPosX = m_nGridPosX;
    dest.m_nGridPosY = m_nGridPosY;
    dest.m_strType = m_strType;
    // Dest always ends up with a non-null list, which is empty when this record's list was null.
    dest.m_ptrLayers = std::move(layers);
    dest.m_strSubType = m_strSubType;
    dest.m_nAngle = m_nAngle;
    dest.m_strTag = m_strTag;
}

}  // namespace pimbley
