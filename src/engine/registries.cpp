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

std::unique_ptr<ProgramStatePart> Registries::Inherited() const {
    auto fresh = std::make_unique<Registries>();
    fresh->objectFactory = objectFactory;
    return fresh;
}

}  // namespace pimbley
