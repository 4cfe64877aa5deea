#pragma once
// The virtual clock of tests and headless runs: time moves only by Advance,
// which fires every timer that falls due, in order of due time, then id.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "platform/system/timer_service.h"

namespace pimbley::platform {

class VirtualTimerService : public TimerService {
  public:
    std::int64_t NowMs() const override { return now_; }
    std::int32_t SetTimer(std::int32_t intervalMs, TimerCallback callback) override;
    void KillTimer(std::int32_t id) override;
    // Advances the clock by `ms`, firing each due timer at its due instant
    // (NowMs() equals the due time during the callback). Negative spans do nothing.
    bool CanAdvance() const override { return true; }
    void Advance(std::int64_t ms) override;
    std::size_t ActiveTimers() const { return timers_.size(); }
    std::optional<std::int64_t> NextDueMs() const override;

  private:
    struct Timer {
        std::int32_t interval;
        std::int64_t due;
        // Shared, so that a callback that kills its own timer runs on to its end.
        std::shared_ptr<const TimerCallback> callback;
    };
    std::int64_t now_ = 0;
    std::int32_t nextId_ = 1;
    std::map<std::int32_t, Timer> timers_;
    // Every timer by (due time, id): the first is the next to fire.
    std::set<std::pair<std::int64_t, std::int32_t>> queue_;
};

}  // namespace pimbley::platform
