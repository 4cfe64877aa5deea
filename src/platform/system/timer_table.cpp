#include "platform/system/timer_table.h"

#include <algorithm>

namespace pimbley::platform {

namespace {
// A zero or negative interval would make a periodic timer fire forever at one
// instant; one millisecond is the shortest period the clock can express.
constexpr std::int32_t kMinimumIntervalMs = 1;
}  // namespace

std::int32_t TimerTable::Add(std::int32_t intervalMs, std::int64_t nowMs, TimerCallback callback) {
    const std::int32_t interval = std::max(intervalMs, kMinimumIntervalMs);
    const std::int32_t id = nextId_++;
    timers_.emplace(id, Timer{interval, nowMs + interval,
                              std::make_shared<const TimerCallback>(std::move(callback))});
    queue_.emplace(nowMs + interval, id);
    return id;
}

void TimerTable::Remove(std::int32_t id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    queue_.erase({it->second.due, id});
    timers_.erase(it);
}

std::optional<std::int64_t> TimerTable::NextDue() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.begin()->first;
}

std::optional<TimerTable::Firing> TimerTable::TakeDue(std::int64_t nowMs) {
    if (queue_.empty() || queue_.begin()->first > nowMs) return std::nullopt;
    // The node is reused for the timer's next place, so a firing allocates
    // nothing.
    auto node = queue_.extract(queue_.begin());
    const auto [due, id] = node.value();
    Timer& timer = timers_.at(id);
    const std::int64_t next = due + timer.interval;
    timer.due = next > nowMs ? next : nowMs + timer.interval;
    node.value().first = timer.due;
    queue_.insert(std::move(node));
    return Firing{id, due, timer.callback};
}

}  // namespace pimbley::platform
