// Building the re-filmed demo: every block copied, and from the first block
// after the sign-on up to the first intermission a camera update at the
// camera path's pose for the block's time.
#include <memory>

#include "demo/Demo.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "script/CameraScript.h"

bool Demo::generateOutput(CameraScript& script, Demo& outputDemo) const {
    MessageWriteState& writeState = MessageWriteState::global();
    writeState.writeRecordedTime = true;
    float position[3] = {0, 0, 0};
    float angles[3] = {0, 0, 0};

    outputDemo.blocks.reserve(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        outputDemo.blocks.push_back(blocks[i]);
        DemoBlock& copy = outputDemo.blocks.back();
        if (i < static_cast<size_t>(SIGNON_BLOCKS) || writeState.cameraReleased) continue;
        if (copy.intermission) {
            writeState.cameraReleased = true;
            continue;
        }
        // Outside every segment the camera keeps the previous block's pose.
        script.evaluate(copy.time, position, angles);
        copy.append(std::make_unique<EntityUpdateMessage>(writeState.cameraEntity, position, angles, copy.protocol));
        copy.setViewAngles(angles);
    }
    outputDemo.startIndex = startIndex;
    outputDemo.endIndex = endIndex;
    return true;
}
