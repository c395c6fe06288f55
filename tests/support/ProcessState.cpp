#include "support/ProcessState.h"

#include "live/FreeCamera.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"
#include "script/CameraScript.h"

void resetProcessState() {
    ModelRegistry::global().reset();
    MessageWriteState::global().reset();
    FreeCamera::global().reset();
    CameraPathState::global() = CameraPathState();
}
