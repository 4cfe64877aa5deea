#include "engine/registries.h"

#include "engine/game_object.h"
#include "engine/pictures.h"
#include "script/script_state.h"
#include "sound/sound_state.h"

namespace pimbley {

Registries::Registries() = default;

Registries::~Registries() {
    // In this order: timers first (non-owning), then what may still use the
    // globals while it goes.
    animationTimers.Clear();
    globalObjects.Clear();
    globalScripts.Clear();
    globalSoundStates.Clear();
    globalPictures.Clear();
}

Registries& ProgramState::registries() {
    if (!registries_) registries_ = std::make_unique<Registries>();
    return static_cast<Registries&>(*registries_);
}

}  // namespace pimbley
