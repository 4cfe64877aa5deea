#include "platform/system/virtual_timer_service.h"

#include <algorithm>
#include <utility>

namespace pimbley::platform {

namespace {
// A zero or negative interval would make a periodic timer fire forever at one
// instant; one millisecond is the shortest period the clock can express.
constexpr std::int32_t kMinimumIntervalMs = 1;
}  // namespace

std::int32_t VirtualTimerService::SetTimer(std::int32_t intervalMs, TimerCallback callback) {
    const std::int32_t interval = std::max(intervalMs, kMinimumIntervalMs);
    const std::int32_t id = nextId_++;
    timers_.emplace(id, Timer{interval, now_ + interval, std::move(callback)});
    return id;
}

void VirtualTimerService::KillTimer(std::int32_t id) {
    timers_.erase(id);
}

std::optional<std::int64_t> VirtualTimerService::NextDueMs() const {
    std::optional<std::int64_t> next;
    for (const auto& [id, timer] : timers_) {
        if (!next || timer.due < *next) next = timer.due;
    }
    return next;
}

void VirtualTimerService::Advance(std::int64_t ms) {
    if (ms < 0) return;
    const std::int64_t target = now_ + ms;
    for (;;) {
        // Map order is id order, so the first strictly earlier due time wins
        // and ties keep the lowest id.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due <= target &&
                (next == timers_.end() || it->second.due < next->second.due)) {
                next = it;
            }
        }
        if (next == timers_.end()) break;
        now_ = next->second.due;
        next->second.due = now_ + next->second.interval;
        // The callback may kill its own timer, which destroys the stored function.
        const TimerCallback callback = next->second.callback;
        const std::int32_t id = next->first;
        if (callback) callback(id);
    }
    now_ = target;
}

}  // namespace pimbley::platform
