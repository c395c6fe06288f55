/*
 * Reads back what a written demo shows of the camera and checks that blocks without a time repeat
 * the block before them. The check takes the timing from the input and the shots from the output
 * at the same index, so the output must keep every input block.
 */
#include "FilmedShots.h"

#include <gtest/gtest.h>

#include "base/MessageBuffer.h"
#include "demo/Demo.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/TextMessage.h"

Shot shotOf(const Demo& output, size_t index) {
    Shot shot;
    const DemoBlock& block = output.blocks[index];
    shot.view.assign(block.viewAngles, block.viewAngles + 3);
    for (const MessagePtr& message : block.parsedMessages(&output.models)) {
        if (const auto* update = dynamic_cast<const EntityUpdateMessage*>(message.get())) {
            if (update->entity != output.cameraEntity) continue;
            // Writing the update again with a default state gives bytes that two blocks can be
            // compared by.
            MessageBuffer bytes(64);
            update->write(bytes, MessageWriteState{});
            shot.camera.assign(bytes.storage.begin(), bytes.storage.begin() + bytes.length);
        } else if (const auto* stuffed = dynamic_cast<const StuffTextMessage*>(message.get())) {
            // Searching backwards from position 0 tests for a prefix, so "fov 60\n" counts and
            // "bf\n" does not.
            if (stuffed->text.rfind("fov ", 0) == 0) shot.commands.push_back(stuffed->text);
        }
    }
    return shot;
}

int checkUntimedBlocks(const Demo& input, const Demo& output, const std::string& label, int32_t onLevel) {
    int checked = 0;
    // Starts at 1 because each block is compared with its predecessor.
    for (size_t i = 1; i < input.blocks.size(); ++i) {
        if (input.blocks[i].timed()) continue;
        if (onLevel >= 0 && input.levels.levelOfBlock(static_cast<int32_t>(i)) != onLevel) continue;
        const Shot shot = shotOf(output, i);
        const Shot before = shotOf(output, i - 1);
        if (shot.camera.empty() || before.camera.empty()) continue;
        ++checked;
        EXPECT_EQ(shot.camera, before.camera) << label << " block " << i;
        EXPECT_EQ(shot.view, before.view) << label << " block " << i;
        if (i + 1 < input.blocks.size()) EXPECT_TRUE(shot.commands.empty()) << label << " block " << i;
    }
    return checked;
}
