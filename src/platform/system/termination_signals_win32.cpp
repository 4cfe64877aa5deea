#include <atomic>
#include <csignal>

#include "platform/system/termination_signals.h"

namespace pimbley::platform {

namespace {

// Written by the handler (which Windows runs on a thread of its own for
// Ctrl+C), read by the loop.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

using Handler = void (*)(int);
Handler g_previousTerm = SIG_DFL;
Handler g_previousInt = SIG_DFL;

extern "C" void OnTerminationSignal(int signal) {
    int none = 0;
    g_signal.compare_exchange_strong(none, signal);
    // The C runtime has already put the default back: a second signal of the
    // kind ends the process at once.
}

}  // namespace

TerminationSignals::TerminationSignals() {
    g_signal.store(0);
    g_previousTerm = std::signal(SIGTERM, OnTerminationSignal);
    g_previousInt = std::signal(SIGINT, OnTerminationSignal);
    installed_ = g_previousTerm != SIG_ERR && g_previousInt != SIG_ERR;
}

TerminationSignals::~TerminationSignals() {
    if (g_previousTerm != SIG_ERR) std::signal(SIGTERM, g_previousTerm);
    if (g_previousInt != SIG_ERR) std::signal(SIGINT, g_previousInt);
}

bool TerminationSignals::Requested() const {
    return g_signal.load() != 0;
}

int TerminationSignals::Signal() const {
    return g_signal.load();
}

}  // namespace pimbley::platform
