/*
 * Translates model numbers through the level in effect and records the player's first pose.
 */
#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

#include "messages/ModelRegistry.h"

int32_t MessageReader::remapModel(int number) const { return ModelRegistry::global().remapModel(state.level, number); }

void MessageReader::reportPlayerPose(const float position[3], const float angles[3]) {
    PlayerPose& start = state.playerStart;
    // The mark lives in the ParseState, so it also holds for other readers on the same state.
    if (start.taken) return;
    for (int axis = 0; axis < 3; ++axis) {
        start.position[axis] = position[axis];
        start.angles[axis] = angles[axis];
    }
    start.taken = true;
}
