#include "engine/object_timers.h"

#include <algorithm>

#include "engine/core_object.h"
#include "engine/registries.h"
#include "platform/system/timer_service.h"
#include "program/program_state.h"

namespace pimbley {

namespace {
// The window system never runs a timer faster than this; an interval below it
// (content may write 0) is raised to it, as the platform would.
constexpr std::int32_t kMinimumTimerIntervalMs = 10;
}  // namespace

std::string AnimationTimerKey(std::int32_t timerId) {
    return std::to_string(timerId);
}

void AnimationTimerCallback(std::int32_t timerId) {
    ProgramState& program = Program();
    // Nothing animates after the end of the game.
    if (!program.settings.AppActive || program.shutdownRequested) return;
    // One object at most is registered under an id; a direct lookup keeps a
    // tick independent of how many objects animate.
    GameObject** found = program.registries().animationTimers.Find(AnimationTimerKey(timerId));
    if (found == nullptr || *found == nullptr) return;
    GameObject* object = *found;
    if (object->TimerID() != timerId) return;
    object->UpdateAnimationState();
}

void CoreGameObject::StartObjectTimer(std::int16_t interval) {
    ProgramState& program = Program();
    const std::int32_t ms = std::max<std::int32_t>(interval, kMinimumTimerIntervalMs);
    m_nTimerID =
        program.services.timers->SetTimer(ms, [](std::int32_t id) { AnimationTimerCallback(id); });
    program.registries().animationTimers.Set(AnimationTimerKey(m_nTimerID), this);
}

void CoreGameObject::KillObjectTimer() {
    if (m_nTimerID == 0) return;
    ProgramState& program = Program();
    program.services.timers->KillTimer(m_nTimerID);
    program.registries().animationTimers.Remove(AnimationTimerKey(m_nTimerID));
    m_nTimerID = 0;
}

}  // namespace pimbley
