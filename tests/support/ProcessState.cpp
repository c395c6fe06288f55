/*
 * Returns to the start-up state by resetting the stop signal.
 */
#include "support/ProcessState.h"

#include "live/StopSignal.h"

void resetProcessState() {
    StopSignal::reset();
}
