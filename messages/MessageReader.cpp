/*
 * Connects a message being read with the parse state that outlasts its block: the models, the
 * levels and the player's first pose.
 */
#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

#include "messages/ModelRegistry.h"

int32_t MessageReader::remapModel(int number) const {
    // Without a model registry each number becomes 0, no model.
    return state.models ? state.models->remapModel(state.level, number) : 0;
}

const std::string& MessageReader::modelName(int position) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return state.models ? state.models->modelName(position) : none;
}

int32_t MessageReader::beginLevel() {
    // A replay, or a reading without merging, takes the next level number from the counter
    // instead.
    if (!state.replaying && state.merging) return state.merging->beginLevel();
    return nextReplayedLevel();
}

void MessageReader::registerModel(int number, const std::string& name) {
    if (!state.replaying && state.merging) state.merging->registerModel(number, name);
}

void MessageReader::reportPlayerPose(const float position[3], const float angles[3]) {
    PlayerPose& start = state.playerStart;
    if (start.taken) return;
    for (int axis = 0; axis < 3; ++axis) {
        start.position[axis] = position[axis];
        start.angles[axis] = angles[axis];
    }
    start.taken = true;
}
