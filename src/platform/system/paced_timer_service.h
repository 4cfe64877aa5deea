#pragma once
// The clock of the game in a window: game time that follows the wall clock but
// moves only when the event loop moves it, in steps, exactly as the virtual
// clock of a headless run moves by "wait". Timers fire at their due instants
// in order of due time, then id, and input is handled between two steps, so a
// session written down as its steps and its input ("wait", "click", ...)
// replays on the virtual clock with every timer and every event in the same
// order.
//
// A step is at most kLongestStepMs: when the thread was busy for longer (a
// screen that took a second to load), the game clock moves that far and drops
// the rest, falling behind the wall clock for good, so that a timer that fell
// due meanwhile fires once rather than in a burst of catch-up ticks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/system/virtual_timer_service.h"

namespace pimbley::platform {

class PacedTimerService : public TimerService {
  public:
    static constexpr std::int64_t kLongestStepMs = 50;
    // Milliseconds of a monotonic wall clock; injectable so tests can drive it.
    using TickSource = std::function<std::uint64_t()>;

    PacedTimerService();  // SDL_GetTicks64
    explicit PacedTimerService(TickSource wall);

    // Game time: 0 when the service is made.
    std::int64_t NowMs() const override { return game_.NowMs(); }
    std::int32_t SetTimer(std::int32_t intervalMs, TimerCallback callback) override {
        return game_.SetTimer(intervalMs, std::move(callback));
    }
    void KillTimer(std::int32_t id) override { game_.KillTimer(id); }
    std::optional<std::int64_t> NextDueMs() const override { return game_.NextDueMs(); }
    // Moved by the loop, in the steps StepMs gives.
    bool CanAdvance() const override { return true; }
    void Advance(std::int64_t ms) override { game_.Advance(ms); }

    // How far game time is to move now to keep up with the wall clock: at
    // most kLongestStepMs, the rest of a longer gap dropped for good. Asking
    // twice without advancing in between gives the same answer.
    std::int64_t StepMs();
    // How long the loop may wait for events, by the wall clock, before the
    // next timer falls due (0 when one is due now), at most `longestMs`.
    int WaitBudgetMs(int longestMs) const;
    std::size_t ActiveTimers() const { return game_.ActiveTimers(); }

  private:
    // Game time that the wall clock says it is now.
    std::int64_t WallGameTime() const;

    TickSource wall_;
    std::uint64_t start_ = 0;
    std::int64_t dropped_ = 0;  // wall milliseconds the game clock let go of
    VirtualTimerService game_;
};

}  // namespace pimbley::platform
