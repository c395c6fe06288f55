/*
 * Turns the loaded demo and the camera path into the output file. The process-wide
 * MessageWriteState is set up first, because encoding goes by it. One loop then encodes each block
 * into a shared buffer and hands it to DemoWriter, with or without a camera update. Any failed
 * write ends the job before commit, which is the last step.
 */
#include "jobs/OutputGeneration.h"

#include <algorithm>

#include "demo/Demo.h"
#include "demo/DemoWriter.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "script/CameraScript.h"

namespace {

// The start is clamped to the block count, so a demo shorter than its sign-on gives an empty range
// and false.
bool reachesIntermission(const Demo& demo) {
    return std::any_of(demo.blocks.begin() + std::min<size_t>(Demo::SIGNON_BLOCKS, demo.blocks.size()),
                       demo.blocks.end(), [](const DemoBlock& block) { return block.intermission; });
}

}  // namespace

bool writeOutputDemo(const Demo& demo, CameraScript& script, const std::string& path) {
    MessageWriteState& writeState = MessageWriteState::global();
    writeState.writeRecordedTime = true;
    // Once the demo reaches its intermission every view of the output, the
    // sign-on's included, names the player.
    bool following = !writeState.cameraReleased;
    // Must come after following is read: set earlier, it would switch the camera path off for
    // every demo that has an intermission.
    if (reachesIntermission(demo)) writeState.cameraReleased = true;

    DemoWriter file(path);
    if (!file.isOpen()) return false;
    MessageBuffer bytes(0);  // reused for every block
    float position[3] = {0, 0, 0};
    float angles[3] = {0, 0, 0};
    for (size_t i = 0; i < demo.blocks.size(); ++i) {
        const DemoBlock& block = demo.blocks[i];
        // Following is never switched back on, so blocks after the first intermission keep their
        // recorded views, even on a later level.
        if (block.intermission && i >= static_cast<size_t>(Demo::SIGNON_BLOCKS)) following = false;
        if (!following || i < static_cast<size_t>(Demo::SIGNON_BLOCKS)) {
            block.encodeReplacing(bytes);
            if (!file.writeBlock(bytes, block.viewAngles)) return false;
            continue;
        }
        // Outside every segment the camera keeps the previous block's pose.
        script.evaluate(block.time, position, angles);
        // The update takes the block's own layout, since the layout can change within a demo.
        const EntityUpdateMessage camera(writeState.cameraEntity, position, angles, block.protocol);
        block.encodeReplacing(bytes, &camera);
        if (!file.writeBlock(bytes, angles)) return false;
    }
    return file.commit();
}
