#pragma once
// The animation timers of game objects. Each object that plays an animation of
// two or more frames runs one periodic timer (CoreGameObject::StartObjectTimer)
// and is found by a tick through the program's animation-timer registry, keyed
// by the decimal text of its TimerID.
#include <cstdint>
#include <string>

namespace pimbley {

// The registry key of a timer identifier ("41").
std::string AnimationTimerKey(std::int32_t timerId);

// The callback of every animation timer: runs one animation tick of the object
// registered under `timerId`. Does nothing while the program is inactive (the
// timers keep running, the animations stand still) or for an unknown id.
void AnimationTimerCallback(std::int32_t timerId);

}  // namespace pimbley
