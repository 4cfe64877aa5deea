#include "platform/system/real_timer_service.h"

#include <SDL.h>

#include <utility>

namespace pimbley::platform {

RealTimerService::RealTimerService()
    : RealTimerService([] { return static_cast<std::uint64_t>(SDL_GetTicks64()); }) {}

RealTimerService::RealTimerService(TickSource ticks) : ticks_(std::move(ticks)) {}

std::int64_t RealTimerService::NowMs() const {
    return static_cast<std::int64_t>(ticks_());
}

std::int32_t RealTimerService::SetTimer(std::int32_t intervalMs, TimerCallback callback) {
    return table_.Add(intervalMs, NowMs(), std::move(callback));
}

void RealTimerService::KillTimer(std::int32_t id) {
    table_.Remove(id);
}

std::optional<std::int64_t> RealTimerService::NextDueMs() const {
    return table_.NextDue();
}

void RealTimerService::FireDue() {
    const std::int64_t now = NowMs();
    // Each timer taken is set due after `now`, and so is each timer a callback
    // sets: every timer due now fires once, and none of them twice.
    while (const std::optional<TimerTable::Firing> firing = table_.TakeDue(now)) {
        if (*firing->callback) (*firing->callback)(firing->id);
    }
}

}  // namespace pimbley::platform
