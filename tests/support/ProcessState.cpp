#include "support/ProcessState.h"

#include "live/FreeCamera.h"
#include "live/FreeFlight.h"
#include "live/StopSignal.h"
#include "messages/TimeMessage.h"
#include "script/CameraScript.h"

void resetProcessState() {
    FreeCamera::global().reset();
    TimeMessage::liveClock = TimeMessage::LiveClock();
    CameraPathState::global() = CameraPathState();
    FlightClock::global().reset();
    StopSignal::reset();
}
