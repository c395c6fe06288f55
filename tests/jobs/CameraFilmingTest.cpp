#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "FilmedShots.h"
#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "messages/BaselineMessage.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/TextMessage.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "script/Rotation.h"
#include "support/CoutCapture.h"
#include "support/OutputDemos.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

constexpr double PI = 3.14159265358979323846;

Demo loadedSample(const SyntheticDemo& file) {
    resetProcessState();
    const std::string path = freshTempDir("filming") + "/in.dem";
    EXPECT_TRUE(file.writeTo(path));
    return loadedDemo(path);
}

CameraScript scriptOf(const std::string& text) {
    CameraScript script;
    const ScriptLoad read = script.read(text, "test");
    EXPECT_TRUE(read) << read.error;
    return script;
}

// The console commands each block of the output stuffs, by block.
std::vector<std::pair<size_t, std::string>> stuffedCommands(const Demo& output) {
    std::vector<std::pair<size_t, std::string>> commands;
    for (size_t i = 0; i < output.blocks.size(); ++i) {
        for (const MessagePtr& message : output.blocks[i].parsedMessages(&output.models)) {
            if (const auto* stuffed = dynamic_cast<const StuffTextMessage*>(message.get())) {
                commands.emplace_back(i, stuffed->text);
            }
        }
    }
    return commands;
}

// The sample's game blocks stand at 1.5 s + 0.1 s each, from block 3.
const std::string ZOOM_SCRIPT = "1.5:(0,0,0)->(0,0,0)   2.5:(0,0,0)->(0,0,0)\n"
                                "2.5:(0,0,0)->(0,0,0)   4:(0,0,0)->(0,0,0)\n"
                                "key 2.5 fov 60\nkey 4 fov 30.25\n";

TEST(CameraFilming, ZoomCommandsWhereTheFieldOfViewChangesAndTheClientsOwnAtTheRelease) {
    const Demo input = loadedSample(sampleDemo(40));  // game blocks 3 to 42, intermission in 43
    const CameraScript script = scriptOf(ZOOM_SCRIPT);
    const auto commands = stuffedCommands(writtenOutput(input, script));
    ASSERT_FALSE(commands.empty());
    // Values in block order, each one a change of the rounded field of view, as the path gives it.
    EXPECT_EQ(commands.front(), (std::pair<size_t, std::string>{3, "fov 60\n"}));
    std::string previous;
    for (size_t k = 0; k + 1 < commands.size(); ++k) {
        const auto& [block, text] = commands[k];
        char expected[32];
        std::snprintf(expected, sizeof expected, "fov %g\n", std::round(10 * script.fovAt(input.blocks[block].time)) / 10);
        EXPECT_EQ(text, expected) << "block " << block;
        EXPECT_NE(text, previous) << "block " << block;
        if (k > 0) {
            EXPECT_GT(block, commands[k - 1].first);
        }
        previous = text;
    }
    EXPECT_EQ(commands[commands.size() - 2].second, "fov 30.3\n");  // 30.25 rounds up
    EXPECT_EQ(commands.back(), (std::pair<size_t, std::string>{43, "fov 90\n"}));
    // Between the keys it changes in every block, and holds before and after them.
    for (size_t block = 14; block <= 28; ++block) {
        EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [block](const auto& c) { return c.first == block; }))
            << block;
    }
    for (const auto& [block, text] : commands) EXPECT_TRUE(block == 3 || (block >= 14 && block <= 28) || block == 43) << block;
}

TEST(CameraFilming, WithoutAReleaseTheLastBlockPutsTheClientsOwnBack) {
    SyntheticDemo demo;
    demo.block(wire::concat({wire::serverInfo("sample", {"maps/sample.bsp", "progs/player.mdl"}, {}), wire::signOnNum(1)}));
    demo.block(wire::signOnNum(2)).block(wire::signOnNum(3));
    for (int i = 0; i < 30; ++i) demo.block(wire::timeMessage(1.5f + 0.1f * static_cast<float>(i)));
    const Demo input = loadedSample(demo);
    const Demo output = writtenOutput(input, scriptOf(ZOOM_SCRIPT));
    const auto commands = stuffedCommands(output);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), (std::pair<size_t, std::string>{input.blocks.size() - 1, "fov 90\n"}));
    // The last block is filmed too: its camera update comes before the command.
    const std::vector<MessagePtr> last = output.blocks.back().parsedMessages(&output.models);
    ASSERT_GE(last.size(), 2u);
    const auto* camera = dynamic_cast<const EntityUpdateMessage*>(last[last.size() - 2].get());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->entity, input.cameraEntity);
}

TEST(CameraFilming, AScriptWithoutAFieldOfViewStuffsNothing) {
    const Demo input = loadedSample(sampleDemo(40));
    const std::string keysOnly = ZOOM_SCRIPT.substr(0, ZOOM_SCRIPT.find("key"));
    for (const std::string& options : {std::string(), std::string("path smooth\nkey 2.5 look 1\n")}) {
        EXPECT_TRUE(stuffedCommands(writtenOutput(input, scriptOf(keysOnly + options))).empty()) << options;
    }
}

// Where entity 1 stands in each block of a demo, read on its own from the
// baselines and updates (a coordinate an update leaves out is the baseline's).
std::vector<std::array<double, 4>> playerOrigins(const Demo& demo) {
    std::vector<std::array<double, 4>> origins;  // x, y, z, known
    std::array<double, 3> baseline = {0, 0, 0};
    std::array<double, 4> now = {0, 0, 0, 0};
    for (const DemoBlock& block : demo.blocks) {
        for (const MessagePtr& message : block.parsedMessages(&demo.models)) {
            if (const auto* base = dynamic_cast<const BaselineMessage*>(message.get()); base && base->entity == 1) {
                for (int i = 0; i < 3; ++i) now[i] = baseline[i] = base->state.format.unitsFromCoord(base->state.origin[i]);
                now[3] = 1;
            }
            if (const auto* update = dynamic_cast<const EntityUpdateMessage*>(message.get()); update && update->entity == 1) {
                const uint32_t sent[3] = {EntityUpdateMessage::ENT_X, EntityUpdateMessage::ENT_Y, EntityUpdateMessage::ENT_Z};
                for (int i = 0; i < 3; ++i) {
                    now[i] = (update->flags & sent[i]) ? update->format.unitsFromCoord(update->origin[i]) : baseline[i];
                }
                now[3] = 1;
            }
        }
        origins.push_back(now);
    }
    return origins;
}

// How far the view of the angles (pitch, yaw, roll) turns from the direction.
double degreesBetween(const double angles[3], const Vector3& direction) {
    const Vector3 looking = Rotation::fromAngles(angles[0], angles[1], angles[2]).direction();
    const double distance =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    const double cosine = (looking[0] * direction[0] + looking[1] * direction[1] + looking[2] * direction[2]) / distance;
    return std::acos(std::min(1.0, cosine)) * 180 / PI;
}

struct LookDemo {
    const char* file;
    double tolerance;  // degrees: the camera's angles are written in the protocol's steps
};

class LookAtOnRealDemos : public ::testing::TestWithParam<LookDemo> {};

TEST_P(LookAtOnRealDemos, EveryBlockBetweenTwoLookingKeysPointsAtThePlayer) {
    const std::string path = sharedDir() + "/" + GetParam().file;
    if (realDemos().empty() && realFitzDemos().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    resetProcessState();
    const Demo input = loadedDemo(path);
    // Three keys over the first 20 s of play, high above where the player starts, all looking at entity 1.
    const float t0 = input.startTime();
    char text[600];
    const float x = input.playerStart.position[0], y = input.playerStart.position[1], z = input.playerStart.position[2];
    std::snprintf(text, sizeof text,
                  "%f:(%f,%f,%f)->(0,0,0)   %f:(%f,%f,%f)->(0,90,0)\n%f:(%f,%f,%f)->(0,90,0)   %f:(%f,%f,%f)->(0,180,0)\n"
                  "path smooth\nkey %f look 1\n",
                  t0, x + 300, y, z + 200, t0 + 10, x, y + 300, z + 250, t0 + 10, x, y + 300, z + 250, t0 + 20, x - 300,
                  y, z + 200, t0);
    const CameraScript script = scriptOf(text);
    const Demo output = writtenOutput(input, script);
    const auto origins = playerOrigins(input);
    const int camera = input.cameraEntity;
    const float from = script.segments.front().start.time;
    const float to = script.segments.back().end.time;
    int checked = 0;
    for (size_t i = 3; i < output.blocks.size(); ++i) {
        const DemoBlock& block = output.blocks[i];
        if (block.time < from || block.time > to || block.intermission || !origins[i][3]) continue;
        const std::vector<MessagePtr> messages = block.parsedMessages(&output.models);
        const auto* update = dynamic_cast<const EntityUpdateMessage*>(messages.back().get());
        ASSERT_TRUE(update && update->entity == camera) << GetParam().file << " block " << i;
        double position[3], angles[3];
        for (int a = 0; a < 3; ++a) {
            position[a] = update->format.unitsFromCoord(update->origin[a]);
            angles[a] = update->format.degreesFromAngle(update->angles[a]);
        }
        const Vector3 toPlayer = {origins[i][0] - position[0], origins[i][1] - position[1], origins[i][2] - position[2]};
        EXPECT_LT(degreesBetween(angles, toPlayer), GetParam().tolerance) << GetParam().file << " block " << i;
        // The block's own view angles are floats: they aim closer still.
        const double view[3] = {block.viewAngles[0], block.viewAngles[1], block.viewAngles[2]};
        EXPECT_LT(degreesBetween(view, toPlayer), 0.1) << GetParam().file << " block " << i;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// Byte angles are cut down to steps of 360/256 degrees, pitch and yaw each:
// at most the diagonal of one step, 2 degrees; short angles round to steps
// of 360/65536. The camera's coordinate steps (1/8 unit at most, some
// hundred units away) add under 0.1 degree.
INSTANTIATE_TEST_SUITE_P(CameraFilming, LookAtOnRealDemos,
                         ::testing::Values(LookDemo{"demos/sw106_demo1.dem", 2.1}, LookDemo{"demos-fitz/qs_e1m1_666.dem", 2.1},
                                           LookDemo{"demos-fitz/qs_e1m2_999.dem", 0.1}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             name = name.substr(name.find('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

// A block without a time message shows the moment of the block before it:
// the camera's pose, view angles and zoom stay, and no zoom command comes.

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

const std::string UNTIMED_ZOOM_SCRIPT = "1.5:(0,0,0)->(0,0,0)   2.0:(50,0,0)->(0,40,0)\n"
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

TEST(CameraFilming, BlocksWithoutATimeKeepTheZoomAndTheCameraBetweenZoomKeys) {
    const Demo input = loadedSample(zoomFixture(true));
    const Demo output = writtenOutput(input, scriptOf(UNTIMED_ZOOM_SCRIPT));
    EXPECT_EQ(checkUntimedBlocks(input, output, "fixture"), 11);  // the final disconnect too
    // The timed blocks zoom as they would without the untimed ones between them.
    const Demo plainInput = loadedSample(zoomFixture(false));
    const Demo plainOutput = writtenOutput(plainInput, scriptOf(UNTIMED_ZOOM_SCRIPT));
    const auto commands = timedCommands(input, output);
    EXPECT_EQ(commands, timedCommands(plainInput, plainOutput));
    EXPECT_FALSE(commands.empty());
}

// The block index of the first timed block at or after index.
int32_t timedFrom(const Demo& demo, int32_t index) {
    while (!demo.blocks[static_cast<size_t>(index)].timed()) ++index;
    return index;
}

void addPosedKey(CameraScript& script, float time, float x, float yaw) {
    const float position[3] = {x, -x / 2, 64};
    const float angles[3] = {10, yaw, 0};
    script.addKey(time, position, angles);
}

TEST(CameraFilming, BlocksWithoutATimeKeepTheZoomOnARealDemoOf999) {
    const std::string path = sharedDir() + "/demos-fitz/qs_e1m2_999.dem";
    resetProcessState();
    const Demo input = loadedDemo(path);
    if (input.blocks.size() < 1100) GTEST_SKIP() << "no " << path;
    CameraScript script;
    script.createFromDemo(input);
    const float from = input.blocks[static_cast<size_t>(timedFrom(input, 500))].time;
    const float to = input.blocks[static_cast<size_t>(timedFrom(input, 1000))].time;
    addPosedKey(script, from, 100, 30);
    addPosedKey(script, to, 400, 200);
    script.settings[from].fov = 90;
    script.settings[to].fov = 40;
    const Demo output = writtenOutput(input, script);
    EXPECT_GE(checkUntimedBlocks(input, output, path), 3);
}

TEST(CameraFilming, BlocksWithoutATimeKeepTheCameraOnTheSecondLevelOfARealDemo) {
    const std::string path = sharedDir() + "/demos/3wctf_ctfdemo1.dem";
    resetProcessState();
    const Demo input = loadedDemo(path);
    if (input.levels.count() < 2) GTEST_SKIP() << "no " << path;
    CameraScript script;
    script.createFromDemo(input);
    addPosedKey(script, 1249.023f, 100, 30);
    addPosedKey(script, 1250.791f, 400, 200);
    const Demo output = writtenOutput(input, script);
    EXPECT_GE(checkUntimedBlocks(input, output, path, 1), 9);
}

}  // namespace
