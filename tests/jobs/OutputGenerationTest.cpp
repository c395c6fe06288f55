#include <gtest/gtest.h>

#include <array>

#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"
#include "messages/SignOnNumMessage.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

// The bytes a block was loaded with.
Bytes loadedBytes(const DemoBlock& block) { return Bytes(block.bytes(), block.bytes() + block.length()); }

Bytes writtenBytes(const DemoBlock& block) {
    const MessageBuffer written = block.encoded();
    return Bytes(written.storage.begin(), written.storage.begin() + written.length);
}

size_t firstIntermission(const Demo& demo) {
    for (size_t i = 3; i < demo.blocks.size(); ++i) {
        if (demo.blocks[i].intermission) return i;
    }
    return demo.blocks.size();
}

// A script of several keys spread over the demo, in known, different poses.
CameraScript severalKeys(const Demo& demo) {
    CameraScript script;
    script.createFromDemo(demo);
    const float first = demo.startTime(), last = demo.endTime();
    for (int k = 1; k < 5; ++k) {
        const float time = first + (last - first) * static_cast<float>(k) / 5;
        const float position[3] = {100.0f * k, -50.5f * k, 24.0f + k};
        const float angles[3] = {10.0f * k, 350.0f - 80.0f * k, 0};
        script.addKey(time, position, angles);
    }
    return script;
}

// The poses generation must give blocks 3 up to the first intermission,
// evaluated in block order from a fresh path state.
std::vector<std::array<float, 6>> expectedPoses(const Demo& input, const CameraScript& script) {
    CameraPathState state;
    std::vector<std::array<float, 6>> poses(input.blocks.size());
    float position[3] = {0, 0, 0}, angles[3] = {0, 0, 0};
    for (size_t i = 3; i < firstIntermission(input); ++i) {
        script.evaluate(input.blocks[i].time, position, angles, state);
        poses[i] = {position[0], position[1], position[2], angles[0], angles[1], angles[2]};
    }
    return poses;
}

void checkOutput(const std::string& path, const std::string& label, CameraScript (*makeScript)(const Demo&)) {
    resetProcessState();
    CoutCapture quiet;
    Demo input;
    ASSERT_TRUE(input.load(path)) << label;
    const CameraScript script = makeScript(input);
    const auto poses = expectedPoses(input, script);
    const int camera = MessageWriteState::global().cameraEntity;

    const std::string saved = freshTempDir("generation") + "/out.dem";
    PathEvaluation evaluation(input);
    ASSERT_TRUE(writeOutputDemo(input, script, evaluation, saved)) << label;
    Demo reloaded;
    ASSERT_TRUE(reloaded.load(saved)) << label;
    ASSERT_EQ(reloaded.blocks.size(), input.blocks.size()) << label;
    EXPECT_EQ(MessageWriteState::global().cameraEntity, camera) << label << ": the output keeps its camera";

    const size_t released = firstIntermission(input);
    for (size_t i = 0; i < input.blocks.size(); ++i) {
        const DemoBlock& in = input.blocks[i];
        const DemoBlock& out = reloaded.blocks[i];
        ASSERT_EQ(out.time, in.time) << label << " block " << i << ": time messages carry the recorded time";
        if (i < 3 || i >= released) {
            EXPECT_EQ(loadedBytes(out), writtenBytes(in))
                << label << " block " << i << " is a copy";
            EXPECT_EQ(std::vector<float>(out.viewAngles, out.viewAngles + 3),
                      std::vector<float>(in.viewAngles, in.viewAngles + 3))
                << label << " block " << i;
            continue;
        }
        const std::vector<MessagePtr> messages = out.parsedMessages();
        ASSERT_FALSE(messages.empty());
        const auto* update = dynamic_cast<const EntityUpdateMessage*>(messages.back().get());
        ASSERT_NE(update, nullptr) << label << " block " << i << " ends with the camera update";
        // The camera is written in the protocol of the block's level.
        const EntityUpdateMessage expected(camera, poses[i].data(), poses[i].data() + 3, in.protocol);
        MessageBuffer bytes(64), expectedBytes(64);
        update->write(bytes);
        expected.write(expectedBytes);
        ASSERT_EQ(bytes.length, 4 + 3 * (in.protocol.coordSize() + in.protocol.angleSize())) << label << " block " << i;
        ASSERT_EQ(bytes.storage, expectedBytes.storage) << label << " block " << i;
        ASSERT_EQ(std::vector<float>(out.viewAngles, out.viewAngles + 3),
                  std::vector<float>(poses[i].begin() + 3, poses[i].end()))
            << label << " block " << i;
    }

    // Recorded view messages name the player once the camera was released;
    // the view each sign-on number carries names the camera.
    const bool cameraReleased = released < input.blocks.size();
    for (const DemoBlock& block : reloaded.blocks) {
        const std::vector<MessagePtr> messages = block.parsedMessages();
        for (size_t m = 0; m < messages.size(); ++m) {
            const auto* view = dynamic_cast<const SetViewMessage*>(messages[m].get());
            if (!view) continue;
            const bool beforeSignOn =
                m + 1 < messages.size() && dynamic_cast<const SignOnNumMessage*>(messages[m + 1].get());
            const bool afterIntermission = m > 0 && messages[m - 1]->opcode() >= 30 && messages[m - 1]->opcode() <= 31;
            if (beforeSignOn) {
                EXPECT_EQ(view->parsedEntity, camera) << label;
            } else if (!afterIntermission) {
                EXPECT_EQ(view->parsedEntity, cameraReleased ? PLAYER_ENTITY : camera) << label;
            }
        }
    }
}

CameraScript createdScript(const Demo& demo) {
    CameraScript script;
    script.createFromDemo(demo);
    return script;
}

TEST(OutputGeneration, EveryRealDemoWithACreatedScript) {
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) checkOutput(path, path + " (created script)", createdScript);
}

TEST(OutputGeneration, EveryRealDemoWithSeveralKeys) {
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) checkOutput(path, path + " (several keys)", severalKeys);
}

Demo loadedSample(const SyntheticDemo& file) {
    resetProcessState();
    CoutCapture quiet;
    const std::string path = freshTempDir("sample") + "/in.dem";
    EXPECT_TRUE(file.writeTo(path));
    Demo demo;
    EXPECT_TRUE(demo.load(path));
    return demo;
}

// The output demo written, and loaded again.
Demo writtenOutput(const Demo& input, const CameraScript& script) {
    const std::string path = freshTempDir("generated") + "/out.dem";
    PathEvaluation evaluation(input);
    EXPECT_TRUE(writeOutputDemo(input, script, evaluation, path));
    CoutCapture quiet;
    Demo output;
    EXPECT_TRUE(output.load(path));
    return output;
}

TEST(OutputGeneration, KnownPoseAndUncoveredBlocks) {
    Demo input = loadedSample(sampleDemo(10));  // game blocks at 1.5 ... 2.4 s
    CameraScript script;
    const float position[3] = {100.5f, -20.25f, 64};
    const float angles[3] = {10, 90, 0};
    const float zero[3] = {0, 0, 0};
    script.segments.push_back({{1.75f, {100.5f, -20.25f, 64}, {10, 90, 0}}, {1.85f, {100.5f, -20.25f, 64}, {10, 90, 0}}});
    const Demo output = writtenOutput(input, script);

    const auto cameraBytes = [&](size_t block) {
        MessageBuffer bytes(64);
        output.blocks[block].parsedMessages().back()->write(bytes);
        return Bytes(bytes.storage.begin(), bytes.storage.begin() + bytes.length);
    };
    const auto expectedBytes = [&](const float p[3], const float a[3]) {
        MessageBuffer bytes(64);
        EntityUpdateMessage(CAMERA_ENTITY, p, a, ProtocolFormat()).write(bytes);
        return Bytes(bytes.storage.begin(), bytes.storage.begin() + bytes.length);
    };
    // Blocks before the segment have seen no covered time: all zeros.
    EXPECT_EQ(cameraBytes(3), expectedBytes(zero, zero));
    // 1.8 s is block 6: coordinates 804, -162, 512 and angle bytes 7, 64, 0.
    EXPECT_EQ(cameraBytes(6), (Bytes{0x9F, 0x43, 0xC1, 0x01, 0x24, 0x03, 7, 0x5E, 0xFF, 64, 0x00, 0x02, 0}));
    EXPECT_EQ(std::vector<float>(output.blocks[6].viewAngles, output.blocks[6].viewAngles + 3),
              (std::vector<float>{10, 90, 0}));
    // Later blocks lie outside the script and keep the last covered pose.
    EXPECT_EQ(cameraBytes(12), expectedBytes(position, angles));
    // The intermission block and the final disconnect are plain copies.
    EXPECT_EQ(loadedBytes(output.blocks[13]), writtenBytes(input.blocks[13]));
    EXPECT_EQ(loadedBytes(output.blocks[14]), writtenBytes(input.blocks[14]));
    EXPECT_TRUE(MessageWriteState::global().cameraReleased);
}

TEST(OutputGeneration, IntermissionInBlockThreeGivesNoCameraUpdate) {
    Demo input = loadedSample(SyntheticDemo()
                                  .block(wire::signOnNum(1))
                                  .block(wire::signOnNum(2))
                                  .block(wire::signOnNum(3))
                                  .block(wire::concat({wire::timeMessage(2), wire::intermission()}))
                                  .block(wire::timeMessage(3))
                                  .block(wire::disconnect()));
    CameraScript script;
    script.createFromDemo(input);
    const Demo output = writtenOutput(input, script);
    ASSERT_EQ(output.blocks.size(), input.blocks.size());
    for (size_t i = 0; i < input.blocks.size(); ++i) {
        EXPECT_EQ(loadedBytes(output.blocks[i]), writtenBytes(input.blocks[i])) << i;
    }
    EXPECT_TRUE(MessageWriteState::global().cameraReleased);
}

}  // namespace
