#include "live/StopSignal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

// Both signals are blocked while it runs, so the first one caught is kept.
extern "C" void rememberSignal(int signalNumber) {
    if (caughtSignal == 0) caughtSignal = signalNumber;
}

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

}  // namespace

void StopSignal::install() { handleWith(rememberSignal); }

bool StopSignal::requested() { return caughtSignal != 0; }

std::string StopSignal::reason() {
    return caughtSignal == SIGTERM ? "got terminate signal (SIGTERM)" : "got interrupt signal (SIGINT)";
}

void StopSignal::reset() {
    handleWith(SIG_DFL);
    caughtSignal = 0;
}
