#include "support/ProcessState.h"

#include "live/StopSignal.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"
#include "messages/TimeMessage.h"

void resetProcessState() {
    ModelRegistry::global().reset();
    MessageWriteState::global().reset();
    TimeMessage::liveClock = TimeMessage::LiveClock();
    StopSignal::reset();
}
