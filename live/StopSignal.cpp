#include "live/StopSignal.h"

#include <atomic>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace {

// What asked for the stop; the first request is kept.
enum Cause : int { NONE, INTERRUPT, TERMINATE, BREAK_KEY, CONSOLE_CLOSED };
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
std::atomic<int> cause{NONE};

void request(Cause asked) {
    int none = NONE;
    cause.compare_exchange_strong(none, asked);
}

#ifdef _WIN32

// Windows runs console control handlers on a thread of their own. After a
// close, log-off or shut-down event it ends the process as soon as the
// handler returns, so the handler holds on: the main thread saves the script
// in the grace period the system gives, and ends the process when done.
BOOL WINAPI rememberControlEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            request(INTERRUPT);
            return TRUE;
        case CTRL_BREAK_EVENT:
            request(BREAK_KEY);
            return TRUE;
        default:
            request(CONSOLE_CLOSED);
            ::Sleep(INFINITE);
            return TRUE;
    }
}

#else

// Both signals are blocked while it runs.
extern "C" void rememberSignal(int signalNumber) { request(signalNumber == SIGTERM ? TERMINATE : INTERRUPT); }

void handleWith(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = 0;  // no SA_RESTART: an interrupted wait returns
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

#endif

}  // namespace

#ifdef _WIN32

void StopSignal::install() { ::SetConsoleCtrlHandler(rememberControlEvent, TRUE); }

void StopSignal::reset() {
    ::SetConsoleCtrlHandler(rememberControlEvent, FALSE);
    cause = NONE;
}

#else

void StopSignal::install() { handleWith(rememberSignal); }

void StopSignal::reset() {
    handleWith(SIG_DFL);
    cause = NONE;
}

#endif

bool StopSignal::requested() { return cause != NONE; }

std::string StopSignal::reason() {
    switch (cause) {
        case TERMINATE:
            return "got terminate signal (SIGTERM)";
        case BREAK_KEY:
            return "got Ctrl-Break";
        case CONSOLE_CLOSED:
            return "got console close";
        default:
            return "got interrupt signal (SIGINT)";
    }
}
