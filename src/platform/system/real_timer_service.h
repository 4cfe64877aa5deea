#pragma once
// The timer service of a real run, over SDL's monotonic millisecond clock. The
// event loop waits until NextDueMs() (or the next event) and then calls
// FireDue(), so every callback runs on the game's one thread. SDL's own timers
// call back on another thread and are not used.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/system/timer_service.h"
#include "platform/system/timer_table.h"

namespace pimbley::platform {

class RealTimerService : public TimerService {
  public:
    // Milliseconds of a monotonic clock; injectable so tests can drive it.
    using TickSource = std::function<std::uint64_t()>;

    RealTimerService();  // SDL_GetTicks64
    explicit RealTimerService(TickSource ticks);

    std::int64_t NowMs() const override;
    std::int32_t SetTimer(std::int32_t intervalMs, TimerCallback callback) override;
    void KillTimer(std::int32_t id) override;

    std::optional<std::int64_t> NextDueMs() const override;
    // The wall clock moves by itself.
    bool CanAdvance() const override { return false; }
    void Advance(std::int64_t /*ms*/) override {}
    // Fires, once each, every timer due now, in order of due time, then id. A
    // timer that missed several periods fires once and keeps its phase when it
    // is less than a period late, else re-arms a whole period from now: no
    // bursts of catch-up ticks. Timers set by a callback wait for their period.
    void FireDue();
    std::size_t ActiveTimers() const { return table_.Size(); }

  private:
    TickSource ticks_;
    TimerTable table_;
};

}  // namespace pimbley::platform
