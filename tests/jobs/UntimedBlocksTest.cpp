// A block without a time message shows the moment of the block before it:
// the output keeps the camera's pose, view angles and zoom in it, on every
// level, and adds no zoom command to it but at the demo's last block.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/TextMessage.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

Demo loaded(const std::string& path) {
    CoutCapture quiet;
    Demo demo;
    EXPECT_TRUE(demo.load(path)) << path;
    return demo;
}

Demo loadedFixture(const SyntheticDemo& file) {
    resetProcessState();
    const std::string path = freshTempDir("untimed") + "/in.dem";
    EXPECT_TRUE(file.writeTo(path));
    return loaded(path);
}

Demo writtenOutput(const Demo& input, const CameraScript& script) {
    const std::string path = freshTempDir("untimed-out") + "/out.dem";
    PathEvaluation evaluation(input);
    EXPECT_TRUE(writeOutputDemo(input, script, evaluation, path));
    return loaded(path);
}

CameraScript scriptOf(const std::string& text) {
    CameraScript script;
    const ScriptLoad read = script.read(text, "test");
    EXPECT_TRUE(read) << read.error;
    return script;
}

// What an output block shows of the camera: its update's bytes (empty when
// it has none), its view angles and the zoom commands it stuffs.
struct Shot {
    Bytes camera;
    std::vector<float> view;
    std::vector<std::string> commands;
};

Shot shotOf(const Demo& output, size_t index) {
    Shot shot;
    const DemoBlock& block = output.blocks[index];
    shot.view.assign(block.viewAngles, block.viewAngles + 3);
    for (const MessagePtr& message : block.parsedMessages(&output.models)) {
        if (const auto* update = dynamic_cast<const EntityUpdateMessage*>(message.get())) {
            if (update->entity != output.cameraEntity) continue;
            MessageBuffer bytes(64);
            update->write(bytes, MessageWriteState{});
            shot.camera.assign(bytes.storage.begin(), bytes.storage.begin() + bytes.length);
        } else if (const auto* stuffed = dynamic_cast<const StuffTextMessage*>(message.get())) {
            if (stuffed->text.rfind("fov ", 0) == 0) shot.commands.push_back(stuffed->text);
        }
    }
    return shot;
}

// Every filmed block without a time, after a filmed block, shows that
// block's camera and stuffs no zoom (the demo's last block excepted); the
// count of such blocks on the given level, or on all (-1).
int checkUntimedBlocks(const Demo& input, const Demo& output, const std::string& label, int32_t onLevel = -1) {
    int checked = 0;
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

// Game blocks at 1.5 s + 0.1 s each; with untimed, a block that only
// prints follows every third of them.
SyntheticDemo zoomFixture(bool untimed) {
    SyntheticDemo demo;
    demo.block(wire::concat({wire::serverInfo("sample", {"maps/sample.bsp", "progs/player.mdl"}, {}), wire::signOnNum(1)}));
    demo.block(wire::signOnNum(2)).block(wire::signOnNum(3));
    for (int i = 0; i < 30; ++i) {
        demo.block(wire::concat({wire::timeMessage(1.5f + 0.1f * static_cast<float>(i)), wire::entityOrigin(1, 8.0f * i, 0, 24, 0)}));
        if (untimed && i % 3 == 1) demo.block(wire::printMessage("You got the shells\n"));
    }
    demo.block(wire::disconnect());
    return demo;
}

const std::string ZOOM_SCRIPT = "1.5:(0,0,0)->(0,0,0)   2.0:(50,0,0)->(0,40,0)\n"
                                "2.0:(50,0,0)->(0,40,0)   4.0:(250,10,0)->(20,90,0)\n"
                                "key 2.0 fov 90\nkey 4.0 fov 40\n";

// The zoom commands of the timed blocks, by time.
std::vector<std::pair<float, std::string>> timedCommands(const Demo& input, const Demo& output) {
    std::vector<std::pair<float, std::string>> commands;
    for (size_t i = 0; i < input.blocks.size(); ++i) {
        if (!input.blocks[i].timed()) continue;
        for (const std::string& command : shotOf(output, i).commands) commands.emplace_back(input.blocks[i].time, command);
    }
    return commands;
}

TEST(UntimedBlocks, KeepTheZoomAndTheCameraBetweenZoomKeys) {
    const Demo input = loadedFixture(zoomFixture(true));
    const Demo output = writtenOutput(input, scriptOf(ZOOM_SCRIPT));
    EXPECT_EQ(checkUntimedBlocks(input, output, "fixture"), 11);  // the final disconnect too
    // The timed blocks zoom as they would without the untimed ones between them.
    const Demo plainInput = loadedFixture(zoomFixture(false));
    const Demo plainOutput = writtenOutput(plainInput, scriptOf(ZOOM_SCRIPT));
    const auto commands = timedCommands(input, output);
    EXPECT_EQ(commands, timedCommands(plainInput, plainOutput));
    EXPECT_FALSE(commands.empty());
}

// Two levels; the second, at 2.9 ... 3.3 s on the timeline, has a block
// without a time after each of its blocks.
SyntheticDemo twoLevelsWithUntimedBlocks() {
    SyntheticDemo demo;
    for (const std::string level : {"one", "two"}) {
        demo.block(wire::concat({wire::serverInfo(level, {"maps/" + level + ".bsp", "progs/player.mdl"}, {}),
                                 wire::setView(1), wire::signOnNum(1)}));
        demo.block(wire::signOnNum(2));
        demo.block(wire::signOnNum(3));
        const float first = level == "one" ? 1.5f : 1.2f;
        for (int i = 0; i < 5; ++i) {
            demo.block(wire::concat({wire::timeMessage(first + 0.1f * static_cast<float>(i)),
                                     wire::entityOrigin(1, 16.0f * i, 0, 24, 90)}));
            if (level == "two") demo.block(wire::printMessage("Kill!\n"));
        }
    }
    demo.block(wire::disconnect());
    return demo;
}

TEST(UntimedBlocks, KeepTheCameraOnALaterLevelBetweenAndAfterItsKeys) {
    const Demo input = loadedFixture(twoLevelsWithUntimedBlocks());
    ASSERT_EQ(input.levels.count(), 2);
    const std::string script = "1.5:(0,0,0)->(0,0,0)   1.9:(40,0,0)->(0,0,0)\n"
                               "1.9:(40,0,0)->(0,0,0)   3.0:(100,0,0)->(0,0,0)\n"
                               "3.0:(100,0,0)->(0,0,0)   3.2:(300,0,0)->(0,90,0)\n";
    const Demo output = writtenOutput(input, scriptOf(script));
    // One after each of level two's five blocks, and the final disconnect.
    EXPECT_EQ(checkUntimedBlocks(input, output, "two levels", 1), 6);
    // Level two's blocks stand from 11 on, one with a time and one without
    // in turn: its last key's block is 17, and the camera stays there.
    ASSERT_FLOAT_EQ(input.blocks[17].time, 3.2f);
    const Shot atLastKey = shotOf(output, 17);
    for (size_t i = 18; i < input.blocks.size(); ++i) {
        EXPECT_EQ(shotOf(output, i).camera, atLastKey.camera) << i;
        EXPECT_EQ(shotOf(output, i).view, atLastKey.view) << i;
    }
}

// The block index of the first timed block at or after index.
int32_t timedFrom(const Demo& demo, int32_t index) {
    while (!demo.blocks[static_cast<size_t>(index)].timed()) ++index;
    return index;
}

void addKey(CameraScript& script, float time, float x, float yaw) {
    const float position[3] = {x, -x / 2, 64};
    const float angles[3] = {10, yaw, 0};
    script.addKey(time, position, angles);
}

TEST(UntimedBlocks, KeepTheZoomOnARealDemoOf999) {
    const std::string path = sharedDir() + "/demos-fitz/qs_e1m2_999.dem";
    resetProcessState();
    const Demo input = loaded(path);
    if (input.blocks.size() < 1100) GTEST_SKIP() << "no " << path;
    CameraScript script;
    script.createFromDemo(input);
    const float from = input.blocks[static_cast<size_t>(timedFrom(input, 500))].time;
    const float to = input.blocks[static_cast<size_t>(timedFrom(input, 1000))].time;
    addKey(script, from, 100, 30);
    addKey(script, to, 400, 200);
    script.settings[from].fov = 90;
    script.settings[to].fov = 40;
    const Demo output = writtenOutput(input, script);
    EXPECT_GE(checkUntimedBlocks(input, output, path), 3);
}

TEST(UntimedBlocks, KeepTheCameraOnTheSecondLevelOfARealDemo) {
    const std::string path = sharedDir() + "/demos/3wctf_ctfdemo1.dem";
    resetProcessState();
    const Demo input = loaded(path);
    if (input.levels.count() < 2) GTEST_SKIP() << "no " << path;
    CameraScript script;
    script.createFromDemo(input);
    addKey(script, 1249.023f, 100, 30);
    addKey(script, 1250.791f, 400, 200);
    const Demo output = writtenOutput(input, script);
    EXPECT_GE(checkUntimedBlocks(input, output, path, 1), 9);
}

}  // namespace
