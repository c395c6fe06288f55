#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "messages/ClientDataMessage.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"
#include "messages/SignOnNumMessage.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/OutputDemos.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

// The bytes a block was loaded with.
Bytes loadedBytes(const DemoBlock& block) { return Bytes(block.bytes(), block.bytes() + block.length()); }

Bytes writtenBytes(const DemoBlock& block, const MessageWriteState& writing) {
    const MessageBuffer written = block.encoded(writing);
    return Bytes(written.storage.begin(), written.storage.begin() + written.length);
}

Bytes writtenBytes(const ServerMessage& message) {
    MessageBuffer bytes(64);
    message.write(bytes, MessageWriteState{});
    return Bytes(bytes.storage.begin(), bytes.storage.begin() + bytes.length);
}

// The block of a level where its camera is released: its first
// intermission after its sign-on, or its end.
int32_t releaseOf(const Demo& demo, const DemoLevel& level) {
    for (int32_t i = level.playStart; i < level.endBlock; ++i) {
        if (demo.blocks[static_cast<size_t>(i)].intermission) return i;
    }
    return level.endBlock;
}

std::vector<CameraKey> keysOf(const CameraScript& script) {
    std::vector<CameraKey> keys;
    for (const CameraSegment& segment : script.segments) {
        keys.push_back(segment.start);
        keys.push_back(segment.end);
    }
    return keys;
}

// A level is filmed when a key lies on it; a demo of one level always is.
bool filmedLevel(const Demo& demo, const CameraScript& script, const DemoLevel& level) {
    const std::vector<CameraKey> keys = keysOf(script);
    return demo.levels.count() == 1 ||
           std::any_of(keys.begin(), keys.end(), [&](const CameraKey& key) { return level.holdsTime(key.time); });
}

// A script of several keys spread over the whole timeline, in known,
// different poses: on a demo of several levels some lie on later levels.
CameraScript severalKeys(const Demo& demo) {
    CameraScript script;
    script.createFromDemo(demo);
    const float first = demo.startTime(), last = demo.endTime();
    // Four keys at one to four fifths of the playback span, strictly inside it if the span is not
    // empty.
    for (int k = 1; k < 5; ++k) {
        const float time = first + (last - first) * static_cast<float>(k) / 5;
        const float position[3] = {100.0f * k, -50.5f * k, 24.0f + k};
        // The second angle goes from 270 at the first of these keys to 30 at the fourth, in steps
        // of 80 degrees.
        const float angles[3] = {10.0f * k, 350.0f - 80.0f * k, 0};
        script.addKey(time, position, angles);
    }
    return script;
}

using Pose = std::array<float, 6>;

// The poses generation must give the filmed blocks of each level, evaluated
// in block order from a fresh path state: on a later level the first key's
// pose until the path reaches it, and the pose kept after its last key. A
// block without a time keeps the pose of the block before it, or on a later
// level that has shown no moment yet, waits at the first key.
std::vector<Pose> expectedPoses(const Demo& input, const CameraScript& script) {
    CameraPathState state;
    std::vector<Pose> poses(input.blocks.size());
    Pose pose{};
    const std::vector<CameraKey> keys = keysOf(script);
    for (int32_t number = 0; number < input.levels.count(); ++number) {
        const DemoLevel& level = input.levels[number];
        if (!filmedLevel(input, script, level)) continue;
        std::vector<CameraKey> own;
        std::copy_if(keys.begin(), keys.end(), std::back_inserter(own),
                     [&](const CameraKey& key) { return level.holdsTime(key.time); });
        const auto first = std::min_element(own.begin(), own.end(),
                                            [](const CameraKey& a, const CameraKey& b) { return a.time < b.time; });
        bool shown = false;
        for (int32_t i = level.playStart; i < releaseOf(input, level); ++i) {
            const float t = input.blocks[static_cast<size_t>(i)].time;
            const bool timed = input.blocks[static_cast<size_t>(i)].timed();
            const bool waiting = input.levels.count() > 1 && number > 0 && (timed ? t < first->time : !shown);
            shown = shown || timed;
            if (waiting) {
                pose = {first->position[0], first->position[1], first->position[2],
                        first->angles[0],   first->angles[1],   first->angles[2]};
            } else if (timed && (input.levels.count() == 1 || own.empty() ||
                                 !std::all_of(own.begin(), own.end(), [t](const CameraKey& key) { return t > key.time; }))) {
                script.evaluate(t, pose.data(), pose.data() + 3, state);
            }
            poses[static_cast<size_t>(i)] = pose;
        }
    }
    return poses;
}

// How a level's copied blocks are written: recorded times, the sign-on's
// view on the camera when filmed, the recorded views on the player once it
// is released or when not filmed.
MessageWriteState levelWriting(const Demo& demo, const CameraScript& script, const DemoLevel& level) {
    MessageWriteState writing = demo.liveWriting();
    const bool filmed = filmedLevel(demo, script, level);
    writing.signOnView = filmed ? demo.cameraEntity : PLAYER_ENTITY;
    writing.recordedView = filmed && releaseOf(demo, level) == level.endBlock ? demo.cameraEntity : PLAYER_ENTITY;
    return writing;
}

const EntityUpdateMessage* cameraUpdateOf(const DemoBlock& block, const Demo& demo, std::vector<MessagePtr>& messages) {
    messages = block.parsedMessages(&demo.models);
    if (messages.empty()) return nullptr;
    const auto* update = dynamic_cast<const EntityUpdateMessage*>(messages.back().get());
    return update && update->entity == demo.cameraEntity ? update : nullptr;
}

void checkLevel(const Demo& input, const Demo& output, const CameraScript& script, int32_t number,
                const std::vector<Pose>& poses, const std::string& label) {
    const DemoLevel& level = input.levels[number];
    const bool filmed = filmedLevel(input, script, level);
    const MessageWriteState writing = levelWriting(input, script, level);
    const int32_t released = filmed ? releaseOf(input, level) : level.firstBlock;
    for (int32_t i = level.firstBlock; i < level.endBlock; ++i) {
        const DemoBlock& in = input.blocks[static_cast<size_t>(i)];
        const DemoBlock& out = output.blocks[static_cast<size_t>(i)];
        const std::string where = label + " level " + std::to_string(number + 1) + " block " + std::to_string(i);
        ASSERT_EQ(out.time, in.time) << where << ": time messages carry the recorded time";
        if (i < level.playStart || i >= released) {
            // Seen through the player's eyes, the player state is as recorded.
            MessageWriteState copied = writing;
            copied.blockView = filmed && i < released ? BlockView::CAMERA : BlockView::PLAYER;
            EXPECT_EQ(loadedBytes(out), writtenBytes(in, copied)) << where << " is a copy";
            EXPECT_EQ(std::vector<float>(out.viewAngles, out.viewAngles + 3),
                      std::vector<float>(in.viewAngles, in.viewAngles + 3))
                << where;
            continue;
        }
        std::vector<MessagePtr> messages;
        const EntityUpdateMessage* update = cameraUpdateOf(out, output, messages);
        ASSERT_NE(update, nullptr) << where << " ends with the camera update";
        const Pose& pose = poses[static_cast<size_t>(i)];
        // The camera is written in the protocol of the block's level.
        const EntityUpdateMessage expected(input.cameraEntity, pose.data(), pose.data() + 3, in.protocol);
        const Bytes bytes = writtenBytes(*update);
        ASSERT_EQ(bytes.size(), 4u + 3 * (in.protocol.coordSize() + in.protocol.angleSize())) << where;
        ASSERT_EQ(bytes, writtenBytes(expected)) << where;
        ASSERT_EQ(std::vector<float>(out.viewAngles, out.viewAngles + 3), std::vector<float>(pose.begin() + 3, pose.end()))
            << where;
    }
}

// Each sign-on stage turns the view to the camera only on a filmed level,
// whose play then carries camera updates; the recorded views name the
// player once the level is released, and on a level that is not filmed.
void checkViews(const Demo& input, const Demo& output, const CameraScript& script, const std::string& label) {
    for (int32_t number = 0; number < input.levels.count(); ++number) {
        const DemoLevel& level = input.levels[number];
        const MessageWriteState writing = levelWriting(input, script, level);
        for (int32_t i = level.firstBlock; i < level.endBlock; ++i) {
            const std::vector<MessagePtr> messages = output.blocks[static_cast<size_t>(i)].parsedMessages(&output.models);
            for (size_t m = 0; m < messages.size(); ++m) {
                const auto* view = dynamic_cast<const SetViewMessage*>(messages[m].get());
                if (!view) continue;
                const bool beforeSignOn =
                    m + 1 < messages.size() && dynamic_cast<const SignOnNumMessage*>(messages[m + 1].get());
                const bool afterIntermission =
                    m > 0 && messages[m - 1]->opcode() >= 30 && messages[m - 1]->opcode() <= 31;
                const std::string where = label + " level " + std::to_string(number + 1) + " block " + std::to_string(i);
                if (beforeSignOn) {
                    EXPECT_EQ(view->parsedEntity, writing.signOnView) << where;
                } else if (!afterIntermission) {
                    EXPECT_EQ(view->parsedEntity, writing.recordedView) << where;
                }
            }
        }
        if (writing.signOnView != input.cameraEntity || level.playStart >= releaseOf(input, level)) continue;
        std::vector<MessagePtr> messages;
        EXPECT_NE(cameraUpdateOf(output.blocks[static_cast<size_t>(level.playStart)], output, messages), nullptr)
            << label << " level " << number + 1 << ": a view on the camera is followed by its updates";
    }
}

void checkOutput(const std::string& path, const std::string& label, CameraScript (*makeScript)(const Demo&)) {
    resetProcessState();
    CoutCapture quiet;
    Demo input;
    ASSERT_TRUE(input.load(path)) << label;
    const CameraScript script = makeScript(input);
    const auto poses = expectedPoses(input, script);

    const std::string saved = freshTempDir("generation") + "/out.dem";
    PathEvaluation evaluation(input);
    ASSERT_TRUE(writeOutputDemo(input, script, evaluation, saved)) << label;
    Demo reloaded;
    ASSERT_TRUE(reloaded.load(saved)) << label;
    ASSERT_EQ(reloaded.blocks.size(), input.blocks.size()) << label;
    EXPECT_EQ(reloaded.cameraEntity, input.cameraEntity) << label << ": the output keeps its camera";
    ASSERT_EQ(reloaded.levels.count(), input.levels.count()) << label;
    for (int32_t number = 0; number < input.levels.count(); ++number) {
        checkLevel(input, reloaded, script, number, poses, label);
    }
    checkViews(input, reloaded, script, label);
}

CameraScript createdScript(const Demo& demo) {
    CameraScript script;
    script.createFromDemo(demo);
    return script;
}

TEST(OutputGeneration, EveryRealDemoWithACreatedScript) {
    // With no demos the loop would run zero times and the test would pass without checking
    // anything, so it is reported as skipped.
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) checkOutput(path, path + " (created script)", createdScript);
}

// The created script, then keys on the first moments of the second level
// and on its last, where the camera moves from one to the other.
CameraScript keysOnTheSecondLevel(const Demo& demo) {
    CameraScript script = createdScript(demo);
    const DemoLevel& second = demo.levels[1];
    const float from[3] = {64, -32, 48}, to[3] = {-128, 256, 96};
    const float look[3] = {15, 45, 0}, away[3] = {-10, 270, 0};
    script.addKey(second.firstTime, from, look);
    script.addKey(second.lastTime, to, away);
    return script;
}

TEST(OutputGeneration, EveryRealDemoOfSeveralLevelsWithKeysOnItsSecondLevel) {
    int multiLevel = 0;
    for (const std::string& path : everyRealDemo()) {
        CoutCapture quiet;
        Demo demo;
        if (!demo.load(path) || demo.levels.count() < 2 || !demo.levels[1].timed) continue;
        ++multiLevel;
        checkOutput(path, path + " (keys on the second level)", keysOnTheSecondLevel);
    }
    if (multiLevel == 0) GTEST_SKIP() << "no real demo of several levels in " << sharedDir();
}

TEST(OutputGeneration, EveryRealDemoWithSeveralKeys) {
    // Same guard as above; here the script has keys inside the span, so the camera has to move
    // between them.
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) checkOutput(path, path + " (several keys)", severalKeys);
}

Demo loadedSample(const SyntheticDemo& file) {
    // Reset before loading and not after, because loading and generating may leave state that the
    // tests go on to use.
    resetProcessState();
    CoutCapture quiet;
    const std::string path = freshTempDir("sample") + "/in.dem";
    EXPECT_TRUE(file.writeTo(path));
    Demo demo;
    EXPECT_TRUE(demo.load(path));
    return demo;
}

std::vector<const ClientDataMessage*> playerStatesOf(const std::vector<MessagePtr>& messages) {
    std::vector<const ClientDataMessage*> states;
    for (const MessagePtr& message : messages) {
        if (const auto* state = dynamic_cast<const ClientDataMessage*>(message.get())) states.push_back(state);
    }
    return states;
}

// The recorded fields, the view weapon by name, as the two demos' model lists give it.
std::string fieldsOf(const ClientDataMessage& state, const Demo& demo) {
    char text[256];
    std::snprintf(text, sizeof text, "bits %X height %u pitch %u punch %u %u %u velocity %u %u %u items %X frame %u armour %u "
                  "health %d ammo %u %u %u %u %u weapon %u alpha %u model ",
                  state.bits, state.viewHeight, state.idealPitch, state.punch[0], state.punch[1], state.punch[2],
                  state.velocity[0], state.velocity[1], state.velocity[2], state.items, state.weaponFrame, state.armor,
                  state.health, state.ammo[0], state.ammo[1], state.ammo[2], state.ammo[3], state.ammo[4],
                  state.recordedActiveWeapon, state.weaponAlpha);
    return text + demo.models.modelName(state.weaponModel);
}

// What the output shows through the recording player's eyes carries the
// player's state as recorded: on every real demo of several levels, filmed
// with a created script (its first level only), each player-state message
// of a level without keys, and of the first level from its release at the
// intermission on, is the recorded one, field for field.
TEST(OutputGeneration, EveryRealDemoOfSeveralLevelsShowsThePlayersStateAsRecorded) {
    int demos = 0;
    for (const std::string& path : everyRealDemo()) {
        resetProcessState();
        CoutCapture quiet;
        Demo input;
        if (!input.load(path) || input.levels.count() < 2) continue;
        ++demos;
        const Demo output = writtenOutput(input, createdScript(input));
        ASSERT_EQ(output.blocks.size(), input.blocks.size()) << path;

        int compared = 0;
        for (int32_t number = 0; number < input.levels.count(); ++number) {
            const DemoLevel& level = input.levels[number];
            // Only the first level holds keys: the others are the player's throughout.
            const int32_t from = number == 0 ? releaseOf(input, level) : level.firstBlock;
            for (int32_t i = from; i < level.endBlock; ++i) {
                const auto recorded = input.blocks[static_cast<size_t>(i)].parsedMessages(&input.models);
                const auto written = output.blocks[static_cast<size_t>(i)].parsedMessages(&output.models);
                const auto recordedStates = playerStatesOf(recorded);
                const auto writtenStates = playerStatesOf(written);
                ASSERT_EQ(writtenStates.size(), recordedStates.size()) << path << " block " << i;
                for (size_t k = 0; k < recordedStates.size(); ++k) {
                    EXPECT_EQ(fieldsOf(*writtenStates[k], output), fieldsOf(*recordedStates[k], input))
                        << path << " level " << number + 1 << " block " << i;
                    ++compared;
                }
            }
        }
        EXPECT_GT(compared, 0) << path;
        std::printf("  %-60s %6d player states as recorded\n", path.c_str(), compared);
    }
    if (demos == 0) GTEST_SKIP() << "no real demo of several levels in " << sharedDir();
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
        return writtenBytes(*output.blocks[block].parsedMessages(&output.models).back());
    };
    const auto expectedBytes = [&](const float p[3], const float a[3]) {
        return writtenBytes(EntityUpdateMessage(CAMERA_ENTITY, p, a, ProtocolFormat()));
    };
    // Blocks before the segment have seen no covered time: all zeros.
    EXPECT_EQ(cameraBytes(3), expectedBytes(zero, zero));
    // 1.8 s is block 6: coordinates 804, -162, 512 and angle bytes 7, 64, 0.
    EXPECT_EQ(cameraBytes(6), (Bytes{0x9F, 0x43, 0xC1, 0x01, 0x24, 0x03, 7, 0x5E, 0xFF, 64, 0x00, 0x02, 0}));
    EXPECT_EQ(std::vector<float>(output.blocks[6].viewAngles, output.blocks[6].viewAngles + 3),
              (std::vector<float>{10, 90, 0}));
    // Later blocks lie outside the script and keep the last covered pose.
    EXPECT_EQ(cameraBytes(12), expectedBytes(position, angles));
    // The intermission block and the final disconnect are plain copies, with
    // the recorded views on the player.
    MessageWriteState released = input.liveWriting();
    released.recordedView = PLAYER_ENTITY;
    EXPECT_EQ(loadedBytes(output.blocks[13]), writtenBytes(input.blocks[13], released));
    EXPECT_EQ(loadedBytes(output.blocks[14]), writtenBytes(input.blocks[14], released));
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
    MessageWriteState released = input.liveWriting();
    released.recordedView = PLAYER_ENTITY;
    for (size_t i = 0; i < input.blocks.size(); ++i) {
        EXPECT_EQ(loadedBytes(output.blocks[i]), writtenBytes(input.blocks[i], released)) << i;
    }
}

}  // namespace
