#pragma once
// The virtual clock of tests and headless runs: time moves only by Advance,
// which fires every timer that falls due, in order of due time, then id.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/system/timer_service.h"
#include "platform/system/timer_table.h"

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
    std::size_t ActiveTimers() const { return table_.Size(); }
    std::optional<std::int64_t> NextDueMs() const override;

  private:
    std::int64_t now_ = 0;
    TimerTable table_;
};

}  // namespace pimbley::platform
