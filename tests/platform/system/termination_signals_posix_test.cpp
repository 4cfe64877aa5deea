#include <gtest/gtest.h>
#include <signal.h>

#include "platform/system/termination_signals.h"

namespace pimbley::platform {
namespace {

int g_earlierHandlerCalls = 0;
extern "C" void EarlierHandler(int) {
    ++g_earlierHandlerCalls;
}

void (*CurrentHandler(int signal))(int) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

TEST(TerminationSignalsTest, ASignalOnlySetsTheFlagAndTheNextOneIsTheDefault) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Whatever handled the signal before comes back afterwards.
        struct sigaction earlier {};
        earlier.sa_handler = EarlierHandler;
        sigemptyset(&earlier.sa_mask);
        struct sigaction saved {};
        ASSERT_EQ(sigaction(signal, &earlier, &saved), 0);
        g_earlierHandlerCalls = 0;
        {
            TerminationSignals signals;
            ASSERT_TRUE(signals.Installed());
            EXPECT_FALSE(signals.Requested());
            EXPECT_EQ(signals.Signal(), 0);

            ASSERT_EQ(raise(signal), 0);  // the process goes on
            EXPECT_TRUE(signals.Requested());
            EXPECT_EQ(signals.Signal(), signal);
            EXPECT_EQ(g_earlierHandlerCalls, 0);
            // A second signal would end the process at once.
            EXPECT_EQ(CurrentHandler(signal), SIG_DFL);
        }
        EXPECT_EQ(CurrentHandler(signal), &EarlierHandler);
        ASSERT_EQ(sigaction(signal, &saved, nullptr), 0);
    }
}

TEST(TerminationSignalsTest, AnotherSignalDoesNotReplaceTheFirst) {
    TerminationSignals signals;
    ASSERT_EQ(raise(SIGINT), 0);
    // The handler of the other signal is still in place.
    ASSERT_NE(CurrentHandler(SIGTERM), SIG_DFL);
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(signals.Signal(), SIGINT);
}

}  // namespace
}  // namespace pimbley::platform
