#include "jobs/OutputGeneration.h"

#include <algorithm>

#include "demo/Demo.h"
#include "demo/DemoWriter.h"
#include "jobs/CameraShots.h"
#include "messages/MessageWriteState.h"

namespace {

bool reachesIntermission(const Demo& demo) {
    return std::any_of(demo.blocks.begin() + std::min<size_t>(Demo::SIGNON_BLOCKS, demo.blocks.size()),
                       demo.blocks.end(), [](const DemoBlock& block) { return block.intermission; });
}

}  // namespace

bool writeOutputDemo(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation, const std::string& path) {
    MessageWriteState& writeState = MessageWriteState::global();
    writeState.writeRecordedTime = true;
    // Once the demo reaches its intermission every view of the output, the
    // sign-on's included, names the player.
    bool following = !writeState.cameraReleased;
    if (reachesIntermission(demo)) writeState.cameraReleased = true;

    DemoWriter file(path);
    if (!file.isOpen()) return false;
    MessageBuffer bytes(0);  // reused for every block
    CameraShots shots(script, evaluation, writeState.cameraEntity);
    for (size_t i = 0; i < demo.blocks.size(); ++i) {
        const DemoBlock& block = demo.blocks[i];
        if (block.intermission && i >= static_cast<size_t>(Demo::SIGNON_BLOCKS)) following = false;
        if (!following || i < static_cast<size_t>(Demo::SIGNON_BLOCKS)) {
            const std::unique_ptr<ServerMessage> release = following ? nullptr : shots.release();
            block.encodeReplacing(bytes, release.get());
            if (!file.writeBlock(bytes, block.viewAngles)) return false;
            continue;
        }
        const CameraShot shot = shots.film(block, static_cast<int32_t>(i), i + 1 == demo.blocks.size());
        block.encodeReplacing(bytes, &shot);
        if (!file.writeBlock(bytes, shots.angles())) return false;
    }
    return file.commit();
}
