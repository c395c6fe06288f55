/*
 * Raises real SIGINT and SIGTERM in the test process to check that the installed handler keeps the
 * first signal as the stop reason and catches a second one too. Handlers belong to the whole
 * process, so the tests reset its state before and after. The last test reads the handlers back
 * and checks their flags.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "live/StopSignal.h"
#include "support/ProcessState.h"

namespace {

struct SignalCase {
    int first;
    int second;
    const char* reason;
};

class StopSignalTest : public ::testing::TestWithParam<SignalCase> {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

TEST_P(StopSignalTest, SignalsAreCaughtAndTheFirstOneIsTheReason) {
    StopSignal::install();
    EXPECT_FALSE(StopSignal::requested());
    // Raised in this process: without the handler the test program would end here.
    ASSERT_EQ(std::raise(GetParam().first), 0);
    EXPECT_TRUE(StopSignal::requested());
    EXPECT_EQ(StopSignal::reason(), GetParam().reason);
    // A second signal, as during the save, is caught as well.
    ASSERT_EQ(std::raise(GetParam().second), 0);
    // SIGINT followed by SIGTERM must still give the SIGINT text.
    EXPECT_EQ(StopSignal::reason(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(SignalCase{SIGINT, SIGINT, "got interrupt signal (SIGINT)"},
                                           SignalCase{SIGTERM, SIGTERM, "got terminate signal (SIGTERM)"},
                                           SignalCase{SIGINT, SIGTERM, "got interrupt signal (SIGINT)"},
                                           SignalCase{SIGTERM, SIGINT, "got terminate signal (SIGTERM)"}));

TEST(StopSignalInstallTest, HandlerDoesNotRestartInterruptedCalls) {
    resetProcessState();
    StopSignal::install();
    for (int signalNumber : {SIGINT, SIGTERM}) {
        struct sigaction current = {};
        // A null new action makes sigaction only report the current one.
        ASSERT_EQ(sigaction(signalNumber, nullptr, &current), 0);
        EXPECT_NE(current.sa_handler, SIG_DFL) << signalNumber;
        EXPECT_NE(current.sa_handler, SIG_IGN) << signalNumber;
        // Without SA_RESTART a blocking call can fail with EINTR, which lets its caller look at
        // requested().
        EXPECT_EQ(current.sa_flags & SA_RESTART, 0) << signalNumber;
        // SA_RESETHAND would bring back the default action after one signal, and the second would
        // end the process.
        EXPECT_EQ(current.sa_flags & SA_RESETHAND, 0) << signalNumber;
    }
    resetProcessState();
    struct sigaction restored = {};
    ASSERT_EQ(sigaction(SIGINT, nullptr, &restored), 0);
    EXPECT_EQ(restored.sa_handler, SIG_DFL);
    EXPECT_FALSE(StopSignal::requested());
}

}  // namespace
