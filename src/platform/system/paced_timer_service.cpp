/*
 * Keeps game time in a virtual timer service. The wall clock, counted from construction less the
 * milliseconds dropped, says where game time should be. StepMs tells the loop how far to advance,
 * and WaitBudgetMs tells it how long it may sleep.
 */
#include "platform/system/paced_timer_service.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace pimbley::platform {

PacedTimerService::PacedTimerService()
    : PacedTimerService([] { return static_cast<std::uint64_t>(SDL_GetTicks64()); }) {}

PacedTimerService::PacedTimerService(TickSource wall) : wall_(std::move(wall)), start_(wall_()) {}

std::int64_t PacedTimerService::WallGameTime() const {
    return static_cast<std::int64_t>(wall_() - start_) - dropped_;
}

std::int64_t PacedTimerService::StepMs() {
    const std::int64_t behind = WallGameTime() - game_.NowMs();
    if (behind <= 0) return 0;
    if (behind > kLongestStepMs) {
        // For example, at 180 ms behind, 130 are dropped and the step is 50; asked again before
        // advancing, it is still 50.
        dropped_ += behind - kLongestStepMs;
        return kLongestStepMs;
    }
    return behind;
}

int PacedTimerService::WaitBudgetMs(int longestMs) const {
    const int longest = std::max(longestMs, 0);
    const std::optional<std::int64_t> due = game_.NextDueMs();
    if (!due) return longest;
    const std::int64_t left = *due - std::max(WallGameTime(), game_.NowMs());
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, longest));
}

}  // namespace pimbley::platform
