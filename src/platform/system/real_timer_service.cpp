#include "platform/system/real_timer_service.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace pimbley::platform {

namespace {
// A zero or negative interval would fire at every turn of the loop.
constexpr std::int32_t kMinimumIntervalMs = 1;
}  // namespace

RealTimerService::RealTimerService()
    : RealTimerService([] { return static_cast<std::uint64_t>(SDL_GetTicks64()); }) {}

RealTimerService::RealTimerService(TickSource ticks) : ticks_(std::move(ticks)) {}

std::int64_t RealTimerService::NowMs() const {
    return static_cast<std::int64_t>(ticks_());
}

std::int32_t RealTimerService::SetTimer(std::int32_t intervalMs, TimerCallback callback) {
    const std::int32_t interval = std::max(intervalMs, kMinimumIntervalMs);
    const std::int32_t id = nextId_++;
    timers_.emplace(id, Timer{interval, NowMs() + interval, std::move(callback)});
    return id;
}

void RealTimerService::KillTimer(std::int32_t id) {
    timers_.erase(id);
}

std::optional<std::int64_t> RealTimerService::NextDueMs() const {
    std::optional<std::int64_t> next;
    for (const auto& [id, timer] : timers_) {
        if (!next || timer.due < *next) next = timer.due;
    }
    return next;
}

void RealTimerService::FireDue() {
    const std::int64_t now = NowMs();
    std::vector<std::pair<std::int64_t, std::int32_t>> due;
    for (const auto& [id, timer] : timers_) {
        if (timer.due <= now) due.emplace_back(timer.due, id);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        // An earlier callback may have killed this timer; ids are never reused.
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;
        Timer& timer = it->second;
        const std::int64_t next = timer.due + timer.interval;
        timer.due = next > now ? next : now + timer.interval;
        const TimerCallback callback = timer.callback;
        if (callback) callback(id);
    }
}

}  // namespace pimbley::platform
