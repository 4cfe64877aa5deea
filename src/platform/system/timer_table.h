#pragma once
// The running timers of a timer service, kept in the order they fire: by due
// time, then id. Both clocks (virtual and real) keep their timers here and
// differ only in what "now" is.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "platform/system/timer_service.h"

namespace pimbley::platform {

class TimerTable {
  public:
    // A timer taken to fire: its callback is shared, so that a callback that
    // kills its own timer runs on to its end.
    struct Firing {
        std::int32_t id = 0;
        std::int64_t due = 0;
        std::shared_ptr<const TimerCallback> callback;
    };

    // Adds a periodic timer first due one interval after `nowMs` and returns
    // its id. Ids start at 1 and are never reused; an interval under 1 ms
    // counts as 1 ms, since a periodic timer cannot fire twice at one instant.
    std::int32_t Add(std::int32_t intervalMs, std::int64_t nowMs, TimerCallback callback);
    // Removes a timer; unknown ids are ignored.
    void Remove(std::int32_t id);
    // The earliest due time, if a timer runs.
    std::optional<std::int64_t> NextDue() const;
    std::size_t Size() const { return timers_.size(); }

    // Takes the first timer (by due time, then id) that is due at `nowMs` or
    // before, and sets it due again one period after its due time, or one
    // period after `nowMs` when it is a whole period or more late: a late
    // timer fires once, not in a burst. Nothing when no timer is due.
    std::optional<Firing> TakeDue(std::int64_t nowMs);

  private:
    struct Timer {
        std::int32_t interval;
        std::int64_t due;
        std::shared_ptr<const TimerCallback> callback;
    };
    std::int32_t nextId_ = 1;
    std::map<std::int32_t, Timer> timers_;
    // Every timer by (due time, id): the first is the next to fire.
    std::set<std::pair<std::int64_t, std::int32_t>> queue_;
};

}  // namespace pimbley::platform
