#include "support/ProcessState.h"

#include "live/StopSignal.h"
#include "messages/TimeMessage.h"

void resetProcessState() {
    TimeMessage::liveClock = TimeMessage::LiveClock();
    StopSignal::reset();
}
