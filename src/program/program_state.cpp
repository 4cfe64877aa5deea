#include "program/program_state.h"

namespace pimbley {

namespace {
ProgramState*& CurrentSlot() {
    static ProgramState* current = nullptr;
    return current;
}
}  // namespace

ProgramState::ProgramState() : ProgramState(platform::Services::Headless()) {}
ProgramState::ProgramState(platform::Services s) : services(std::move(s)) {}
ProgramState::~ProgramState() = default;

ProgramState& Program() {
    ProgramState*& current = CurrentSlot();
    if (current == nullptr) {
        static ProgramState fallback;
        current = &fallback;
    }
    return *current;
}

ScopedProgramState::ScopedProgramState() : ScopedProgramState(platform::Services::Headless()) {}
ScopedProgramState::ScopedProgramState(platform::Services services)
    : state_(std::make_unique<ProgramState>(std::move(services))), previous_(&Program()) {
    if (previous_->registries_) state_->registries_ = previous_->registries_->Inherited();
    CurrentSlot() = state_.get();
}
ScopedProgramState::~ScopedProgramState() {
    // Objects in the registries may reach the program state while they are
    // destroyed, so drop them while this state is still the current one.
    state_->DropRegistries();
    CurrentSlot() = previous_;
}

}  // namespace pimbley
