// The console's Ctrl-C and Ctrl-Break reach the stop request on Windows, as
// SIGINT and SIGTERM do elsewhere (live/StopSignalTest). Windows runs the
// handler on a thread of its own, so the test waits, within a bound.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <windows.h>

#include "live/StopSignal.h"
#include "support/ProcessState.h"

namespace {

struct EventCase {
    const char* name;
    DWORD event;
    const char* reason;
};

class ConsoleEvent : public ::testing::TestWithParam<EventCase> {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

bool stopRequestedWithin(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!StopSignal::requested() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return StopSignal::requested();
}

TEST_P(ConsoleEvent, EndsEditingWithItsOwnReasonAndTheProgramGoesOn) {
    StopSignal::install();
    // Sent to every process of this console, this one among them; without
    // the handler the test program would end here.
    if (!::GenerateConsoleCtrlEvent(GetParam().event, 0)) {
        // Wine sends none to a program whose output is a pipe; it turns
        // SIGINT into Ctrl-C, which tests/wine checks.
        GTEST_SKIP() << "this system sends no console events here (error " << ::GetLastError() << ")";
    }
    ASSERT_TRUE(stopRequestedWithin(std::chrono::seconds(5)));
    EXPECT_EQ(StopSignal::reason(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Platform, ConsoleEvent,
                         ::testing::Values(EventCase{"CtrlC", CTRL_C_EVENT, "got interrupt signal (SIGINT)"},
                                           EventCase{"CtrlBreak", CTRL_BREAK_EVENT, "got Ctrl-Break"}),
                         [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

}  // namespace

#endif
