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
    timers_.emplace(id, Timer{interval, now_ + interval,
                              std::make_shared<const TimerCallback>(std::move(callback))});
    queue_.emplace(now_ + interval, id);
    return id;
}

void VirtualTimerService::KillTimer(std::int32_t id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    queue_.erase({it->second.due, id});
    timers_.erase(it);
}

std::optional<std::int64_t> VirtualTimerService::NextDueMs() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.begin()->first;
}

void VirtualTimerService::Advance(std::int64_t ms) {
    if (ms < 0) return;
    const std::int64_t target = now_ + ms;
    // The earliest due time first; at one instant, the lowest id first.
    while (!queue_.empty() && queue_.begin()->first <= target) {
        // The timer's place in the queue moves on by its interval; the node is
        // reused, so a firing allocates nothing.
        auto node = queue_.extract(queue_.begin());
        const std::int32_t id = node.value().second;
        Timer& timer = timers_.at(id);
        now_ = node.value().first;
        timer.due = now_ + timer.interval;
        node.value().first = timer.due;
        queue_.insert(std::move(node));
        const std::shared_ptr<const TimerCallback> callback = timer.callback;
        if (*callback) (*callback)(id);
    }
    now_ = target;
}

}  // namespace pimbley::platform
