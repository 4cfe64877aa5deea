#pragma once
// The one clock and timer service of the game's single thread. Ids start at 1
// and are never reused in a process. A timer that falls due while the thread is
// busy fires once when it is free (no catch-up bursts). Timers due at the same
// instant fire in order of due time, then id.
#include <cstdint>
#include <functional>
#include <optional>

namespace pimbley::platform {

using TimerCallback = std::function<void(std::int32_t timerId)>;

class TimerService {
  public:
    virtual ~TimerService() = default;
    // Milliseconds on this service's clock.
    virtual std::int64_t NowMs() const = 0;
    // Starts a periodic timer; returns its id (never 0).
    virtual std::int32_t SetTimer(std::int32_t intervalMs, TimerCallback callback) = 0;
    // Stops a timer; unknown ids are ignored. Safe to call from inside a callback.
    virtual void KillTimer(std::int32_t id) = 0;
    // The earliest due time of any running timer, if one runs.
    virtual std::optional<std::int64_t> NextDueMs() const = 0;
    // Whether Advance moves this clock. Only the virtual clock of tests and
    // headless runs is moved by hand; the wall clock moves by itself.
    virtual bool CanAdvance() const = 0;
    // Advances a clock that CanAdvance by `ms`, firing each due timer at its
    // due instant; does nothing on the wall clock.
    virtual void Advance(std::int64_t ms) = 0;
};

}  // namespace pimbley::platform
