/*
 * Gives the shared cell behaviour its bodies: toggling between the two cell states, clearing a
 * cell's counters when it is turned on with a move area, loading its data from under the program
 * folder, and catching the "reset" message before anything else reaches the inner object. Each
 * method keeps its own fields in step first and then hands the work to the inner object (core_).
 */
#include "subgames/cellgames/cell_object.h"

#include "base/text_compare.h"
#include "program/program_state.h"

namespace pimbley {

void CellObject::SwitchState() {
    // Any nonzero value goes to 0, so after every toggle the state is 0 or 1, and the name passed
    // on follows the new value.
    cellState_ = cellState_ == 0 ? 1 : 0;
    ChangeState(cellState_ == 0 ? "default" : "bad");
}

void CellObject::TurnOn(std::int16_t xMax, std::int16_t yMax) {
    UpdateValidMoveArea(xMax, yMax);
    hitRecently_ = 0;
    // Only the field is cleared here; the inner object's state name is left as it was.
    cellState_ = 0;
    core_->TurnOn();
}

void CellObject::LoadObject(const std::string& objType, const std::string& objName,
                            const std::string& dataFileName, std::int16_t depth,
                            MessageReceiver* parent, std::int16_t& width, std::int16_t& height,
                            const std::string& children, GameObject* derivedObject,
                            const std::string& /*preferences*/, SurfaceRef drawingSurfaceNew) {
    // The caller's preferences are dropped and "unused" is passed in their place.
    core_->LoadObject(objType, objName, Program().settings.AppPath + dataFileName, depth, parent,
                      width, height, children, derivedObject, "unused",
                      std::move(drawingSurfaceNew));
}

void CellObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                               bool isValid) {
    // Matched ignoring case and not forwarded, so the inner object never receives "reset" itself.
    if (EqualsIgnoreCase(message, "reset")) {
        ChangeState("default");
        return;
    }
    core_->HandleMessage(message, child, verifyMode, isValid);
}

}  // namespace pimbley
