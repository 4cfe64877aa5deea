#include <signal.h>

#include <array>
#include <atomic>

#include "platform/system/termination_signals.h"

namespace pimbley::platform {

namespace {

// Written by the handler, read by the loop: it must be lock-free to be safe
// to touch inside a signal handler.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr std::array<int, 2> kSignals = {SIGTERM, SIGINT};
std::array<struct sigaction, kSignals.size()> g_previous{};

extern "C" void OnTerminationSignal(int signal) {
    int none = 0;
    g_signal.compare_exchange_strong(none, signal);
}

}  // namespace

TerminationSignals::TerminationSignals() {
    g_signal.store(0);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in progress returns early. SA_RESETHAND: the
    // next signal of the kind has its default effect.
    action.sa_flags = SA_RESETHAND;
    installed_ = true;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (sigaction(kSignals[i], &action, &g_previous[i]) != 0) installed_ = false;
    }
}

TerminationSignals::~TerminationSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
}

bool TerminationSignals::Requested() const {
    return g_signal.load() != 0;
}

int TerminationSignals::Signal() const {
    return g_signal.load();
}

}  // namespace pimbley::platform
