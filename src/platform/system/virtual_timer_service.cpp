#include "platform/system/virtual_timer_service.h"

#include <utility>

namespace pimbley::platform {

std::int32_t VirtualTimerService::SetTimer(std::int32_t intervalMs, TimerCallback callback) {
    return table_.Add(intervalMs, now_, std::move(callback));
}

void VirtualTimerService::KillTimer(std::int32_t id) {
    table_.Remove(id);
}

std::optional<std::int64_t> VirtualTimerService::NextDueMs() const {
    return table_.NextDue();
}

void VirtualTimerService::Advance(std::int64_t ms) {
    if (ms < 0) return;
    const std::int64_t target = now_ + ms;
    // The clock stops at each due instant in turn, so every period of a timer
    // fires, and a timer set by a callback fires within this span when due.
    for (std::optional<std::int64_t> due = table_.NextDue(); due && *due <= target;
         due = table_.NextDue()) {
        now_ = *due;
        const std::optional<TimerTable::Firing> firing = table_.TakeDue(now_);
        if (*firing->callback) (*firing->callback)(firing->id);
    }
    now_ = target;
}

}  // namespace pimbley::platform
