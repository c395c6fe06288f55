#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "EditorFixtures.h"
#include <ace/OS_NS_sys_time.h>

#include "live/FreeCamera.h"
#include "live/FreeFlight.h"
#include "live/StatusText.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"

namespace {

ClientInput impulseOnly(uint8_t impulse) {
    ClientInput input;
    input.hasMove = true;
    input.impulse = impulse;
    return input;
}

ClientInput movement(int16_t forward, uint8_t buttons) {
    ClientInput input;
    input.hasMove = true;
    input.forwardMove = forward;
    input.buttons = buttons;
    return input;
}

// Keys between blocks, so a jump to one seeks the block just before it:
// 1.55 s at x 10, 2.05 s at x 20, 3.05 s at x 30, 5.35 s at x 40.
CameraScript fourKeys() {
    return scriptThrough({keyAt(1.55f, 10), keyAt(2.05f, 20), keyAt(3.05f, 30), keyAt(5.35f, 40)});
}

// A playback time: a given value, or the time of a sample block as loaded.
struct TimeOf {
    int blockStep;
    float seconds;
};
TimeOf blockTime(int step) { return {step, 0}; }
TimeOf seconds(float t) { return {-1, t}; }

class EditPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        loadSampleDemo(demo);
    }
    float resolve(const TimeOf& time) const {
        return time.blockStep < 0 ? time.seconds : demo.blocks[static_cast<size_t>(sampleBlock(time.blockStep))].time;
    }
    // Playback at the given block and time, playing, in free flight.
    void standAt(int step, float time) {
        demo.cursor = sampleBlock(step);
        editor.playbackTime = time;
        editor.playbackSpeed = 2;
        editor.followScript = false;
    }

    // A pass, then one more after PASS_GAP: long enough for one paced
    // block, and not for the next.
    void twoPasses(const ClientInput& input, bool received) {
        editor.applyPass(input, received);
        clock.seconds += PASS_GAP;
        editor.applyPass(ClientInput(), false);
    }
    static constexpr double PASS_GAP = 0.11;

    Demo demo;
    CameraScript script = fourKeys();
    ManualClock clock;
    TestEditor editor{demo, script, clock.reader()};
};

struct ImpulseCase {
    const char* name;
    uint8_t impulse;
    int startStep;
    TimeOf startTime;
    int32_t cursor;  // after the pass
    TimeOf time;
    int32_t speed;
    bool following;
    int segments;
};

class ImpulseTest : public EditPassTest, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseTest, ChangesModeKeyOrSpeedThenPlaybackMovesOn) {
    const ImpulseCase& c = GetParam();
    standAt(c.startStep, resolve(c.startTime));
    twoPasses(impulseOnly(c.impulse), true);
    EXPECT_EQ(demo.cursor, c.cursor);
    EXPECT_NEAR(editor.playbackTime, resolve(c.time), 1e-4);
    EXPECT_EQ(editor.playbackSpeed, c.speed);
    EXPECT_EQ(editor.followScript, c.following);
    EXPECT_EQ(script.segmentCount(), c.segments);
}

// Playing, in free flight; a row's cursor and time are those after the
// impulse's pass and one more 0.11 s later: at the paced speeds the first
// pass starts the pace and the second plays 0.11 s (0.44 s at speed 3) from
// the time the first left; the sample's blocks are 0.1 s apart.
INSTANTIATE_TEST_SUITE_P(
    Impulses, ImpulseTest,
    ::testing::Values(
        ImpulseCase{"NoneKeepsPlaying", 0, 10, blockTime(10), sampleBlock(11), seconds(2.61f), 2, false, 3},
        ImpulseCase{"ToggleFollow", 100, 10, blockTime(10), sampleBlock(11), seconds(2.61f), 2, true, 3},
        ImpulseCase{"PreviousKeyPausesOnIt", 101, 10, blockTime(10), sampleBlock(5), seconds(2.05f), 0, true, 3},
        // Seeking starts at the start bound: a key inside its block lands
        // there, at the key's own time.
        ImpulseCase{"PreviousKeyInTheStartBlock", 101, 5, seconds(2.05f), sampleBlock(0), seconds(1.55f), 0, true, 3},
        // A time before the block's own starts the pace at the block.
        ImpulseCase{"PreviousKeyRefusedBelowOneSecond", 101, 0, seconds(0.9f), sampleBlock(1), seconds(1.61f), 2, false, 3},
        ImpulseCase{"PreviousKeyAtOneSecondPauses", 101, 0, seconds(1.0f), sampleBlock(0), blockTime(0), 0, true, 3},
        ImpulseCase{"NextKeyPausesOnIt", 102, 10, blockTime(10), sampleBlock(15), seconds(3.05f), 0, true, 3},
        ImpulseCase{"NextKeyAtTheFinalKeyStaysButPauses", 102, 38, seconds(5.35f), sampleBlock(38), seconds(5.35f), 0, true, 3},
        ImpulseCase{"DeleteAtKeyKeepsSpeed", 103, 5, seconds(2.05f), sampleBlock(6), seconds(2.16f), 2, true, 2},
        ImpulseCase{"DeleteBetweenKeysChangesNothing", 103, 10, blockTime(10), sampleBlock(11), seconds(2.61f), 2, true, 3},
        ImpulseCase{"DeleteTheFirstKeyRefused", 103, 0, seconds(1.55f), sampleBlock(1), seconds(1.66f), 2, true, 3},
        ImpulseCase{"FastBackwards", 200, 10, blockTime(10), sampleBlock(5), seconds(2.06f), -3, false, 3},
        ImpulseCase{"Backwards", 201, 10, blockTime(10), sampleBlock(8), seconds(2.39f), -2, false, 3},
        // One block back the time is the block's own: the next block's time
        // is the next block's moment.
        ImpulseCase{"StepBack", 202, 10, blockTime(10), sampleBlock(9), blockTime(9), 0, false, 3},
        ImpulseCase{"Pause", 203, 10, blockTime(10), sampleBlock(10), blockTime(10), 0, false, 3},
        ImpulseCase{"StepForward", 204, 10, blockTime(10), sampleBlock(11), blockTime(11), 0, false, 3},
        ImpulseCase{"Play", 205, 10, blockTime(10), sampleBlock(11), seconds(2.61f), 2, false, 3},
        ImpulseCase{"FastForwards", 206, 10, blockTime(10), sampleBlock(14), seconds(2.94f), 3, false, 3},
        ImpulseCase{"FastBackwardsStopsAtTheStart", 200, 1, blockTime(1), sampleBlock(0), blockTime(0), 0, false, 3},
        ImpulseCase{"Unknown150", 150, 10, blockTime(10), sampleBlock(11), seconds(2.61f), 2, false, 3},
        ImpulseCase{"Unknown207", 207, 10, blockTime(10), sampleBlock(11), seconds(2.61f), 2, false, 3},
        ImpulseCase{"Unknown199", 199, 10, blockTime(10), sampleBlock(11), seconds(2.61f), 2, false, 3}),
    [](const ::testing::TestParamInfo<ImpulseCase>& info) { return std::string(info.param.name); });

TEST_F(EditPassTest, NothingReceivedStillMovesPlaybackOn) {
    standAt(10, 2.5f);
    twoPasses(impulseOnly(203), false);
    EXPECT_EQ(demo.cursor, sampleBlock(11));
    EXPECT_EQ(editor.playbackSpeed, 2);
}

TEST_F(EditPassTest, FollowingTakesTheCameraFromThePathAtThePacedTime) {
    standAt(10, 2.5f);
    editor.followScript = true;
    twoPasses(ClientInput(), true);
    // 2.61 s lies between two blocks, at 0.56 of the segment from x 20 to x 30.
    EXPECT_NEAR(editor.camera.position[0], 25.6f, 1e-3f);
}

TEST_F(EditPassTest, StandingStillWhileFollowingNeitherFliesNorAddsAKey) {
    standAt(10, 2.5f);
    editor.playbackSpeed = 0;
    editor.followScript = true;
    editor.applyPass(movement(0, 1), true);
    EXPECT_TRUE(editor.followScript);
    EXPECT_EQ(script.segmentCount(), 3);
    EXPECT_FALSE(script.hasKeyAt(2.5f));
    EXPECT_EQ(editor.flightClock.lastFlightTime, ACE_Time_Value::zero);  // no flight step taken
}

TEST_F(EditPassTest, MovingWhileFollowingSwitchesToFreeFlightInTheSamePass) {
    standAt(10, 2.5f);
    editor.playbackSpeed = 0;
    editor.followScript = true;
    editor.camera.position[0] = 100;
    editor.applyPass(movement(300, 0), true);
    EXPECT_FALSE(editor.followScript);
    // The first flight step of the run is measured from the epoch: 10 ms.
    EXPECT_EQ(editor.camera.position[0], 110);
    EXPECT_EQ(script.segmentCount(), 3);
}

// A flight half a second ago, then the path, then flying again: the first
// step is the default 10 ms, not the half second since that flight.
TEST_F(EditPassTest, FreeFlightStartsItsClockAgainWhenItStarts) {
    for (const uint8_t leaveBy : {uint8_t{0}, uint8_t{100}}) {
        resetProcessState();
        standAt(10, 2.5f);
        editor.playbackSpeed = 0;
        editor.followScript = true;
        editor.flightClock.lastFlightTime = ACE_OS::gettimeofday() - ACE_Time_Value(0, 500000);
        editor.camera.position[0] = 100;
        // Leaving by moving, or by the toggle and then moving.
        if (leaveBy != 0) editor.applyPass(impulseOnly(leaveBy), true);
        editor.applyPass(movement(300, 0), true);
        EXPECT_FALSE(editor.followScript) << int{leaveBy};
        EXPECT_EQ(editor.camera.position[0], 110) << int{leaveBy};
    }
}

TEST_F(EditPassTest, AttackInFreeFlightPlacesAKeyAtTheFlownPoseAndFollows) {
    standAt(10, 2.5f);
    editor.playbackSpeed = 0;
    FreeCamera& camera = editor.camera;
    camera.position[0] = 100;
    camera.position[1] = -50;
    camera.position[2] = 24;
    ClientInput input = movement(300, 1);
    input.viewAngles[1] = 45;
    editor.applyPass(input, true);
    EXPECT_TRUE(editor.followScript);
    ASSERT_EQ(script.segmentCount(), 4);
    ASSERT_TRUE(script.hasKeyAt(2.5f));
    const CameraSegment& placedEnd = *std::next(script.segments.begin(), 1);
    EXPECT_EQ(placedEnd.end.time, 2.5f);
    EXPECT_EQ(placedEnd.end.angles[1], 45.0f);
    EXPECT_NEAR(placedEnd.end.position[0], 100 + 10 * 0.70710678, 1e-3);
    EXPECT_NEAR(placedEnd.end.position[1], -50 + 10 * 0.70710678, 1e-3);
    EXPECT_EQ(placedEnd.end.position[2], 24);
    // Followed at once: the camera sits on the new key.
    EXPECT_EQ(camera.position[0], placedEnd.end.position[0]);
}

TEST_F(EditPassTest, AttackInFreeFlightWhileStandingStillPlacesOneKey) {
    standAt(10, 2.5f);
    editor.playbackSpeed = 0;
    editor.applyPass(movement(0, 1), true);
    editor.applyPass(movement(0, 1), true);
    EXPECT_EQ(script.segmentCount(), 4);
    EXPECT_TRUE(editor.followScript);
}

struct StartCase {
    const char* name;
    std::vector<CameraKey> keys;
    int32_t speed;
    bool following;
    bool created = false;  // the script was made for this run
};

class StartEditingTest : public EditPassTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartEditingTest, PlaysAlongAScriptWithAKeyBeforeHalfTheDemo) {
    script = scriptThrough(GetParam().keys);
    if (GetParam().created) editor.editCreatedScript();
    editor.startEditing();
    // 1.4 s lies before the sample's first block: editing starts at that block's time.
    EXPECT_EQ(editor.playbackTime, demo.currentBlock().time);
    EXPECT_EQ(editor.playbackSpeed, GetParam().speed);
    EXPECT_EQ(editor.followScript, GetParam().following);
    // Free flight starts from the recording player's first pose, not from the script's keys.
    if (!GetParam().following) {
        ASSERT_TRUE(demo.playerStart.taken);
        EXPECT_EQ(std::vector<float>(editor.camera.position, editor.camera.position + 3),
                  std::vector<float>(demo.playerStart.position, demo.playerStart.position + 3));
        EXPECT_EQ(std::vector<float>(editor.camera.angles, editor.camera.angles + 3),
                  std::vector<float>(demo.playerStart.angles, demo.playerStart.angles + 3));
    }
}

// The sample demo ends at 5.4 s: a next key after 1.5 s before 2.7 s plays.
INSTANTIATE_TEST_SUITE_P(
    Scripts, StartEditingTest,
    ::testing::Values(StartCase{"CreatedFromTheDemo", {keyAt(1.5f, 0), keyAt(5.4f, 0)}, 0, false},
                      StartCase{"KeyAt2_6", {keyAt(1.5f, 0), keyAt(2.6f, 0), keyAt(5.4f, 0)}, 2, true},
                      StartCase{"KeyAt2_8", {keyAt(1.5f, 0), keyAt(2.8f, 0), keyAt(5.4f, 0)}, 0, false},
                      StartCase{"FirstKeyAfterProbe", {keyAt(3.0f, 0), keyAt(5.0f, 0)}, 2, true},
                      StartCase{"Empty", {}, 2, true},
                      // A created script holds no view of the game: playing, in free flight from the player.
                      StartCase{"MadeForThisRun", {keyAt(1.5f, 0), keyAt(5.4f, 0)}, 2, false, true},
                      StartCase{"MadeForThisRunAndFollowable", {keyAt(1.5f, 0), keyAt(2.6f, 0), keyAt(5.4f, 0)}, 2,
                                false, true}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// Key jumps and seeks on real demos land on the block that shows the key's
// moment and keep the key's own time: at the first key, which is the start
// bound's time; at a key on a block that follows untimed blocks; and at a key
// on a later level. The camera is then on the key.
struct JumpCase {
    const char* name;
    const char* demo;
    int32_t level;      // where the key lies
    int32_t fromBlock;  // where playback stands: the key's block plus this
    uint8_t impulse;    // 0: a seek to the key's time
};

// The first block of the level, from its play start on, that follows an
// untimed block: one whose interval an untimed block would cut short.
int32_t blockAfterUntimed(const Demo& demo, const DemoLevel& level) {
    for (int32_t i = level.playStart + 1; i < level.playEnd; ++i) {
        if (demo.blocks[static_cast<size_t>(i) - 1].time == 0 && demo.blocks[static_cast<size_t>(i)].time != 0) return i;
    }
    return level.playStart;
}

class KeyJumpTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(KeyJumpTest, LandsOnTheKeysBlockAtTheKeysTime) {
    const JumpCase& c = GetParam();
    const std::string path = sharedDir() + "/" + c.demo;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
    resetProcessState();
    Demo demo;
    {
        CoutCapture quiet;
        ASSERT_TRUE(demo.load(path));
    }
    CameraScript script;
    script.createFromDemo(demo);
    const DemoLevel& level = demo.levels[c.level];
    const int32_t keyBlock = c.level == 0 && c.fromBlock > 0 ? level.playStart : blockAfterUntimed(demo, level);
    const float keyTime = demo.blocks[static_cast<size_t>(keyBlock)].time;
    const float position[3] = {10, 20, 30}, angles[3] = {5, 90, 0};
    script.addKey(keyTime, position, angles);
    ManualClock clock;
    TestEditor editor(demo, script, clock.reader());

    // Playback a little before or after the key on a block that shows a
    // moment, paused, following the path.
    demo.cursor = keyBlock + c.fromBlock;
    while (demo.blocks[static_cast<size_t>(demo.cursor)].time == 0) --demo.cursor;
    editor.playbackTime = demo.blocks[static_cast<size_t>(demo.cursor)].time;
    editor.playbackSpeed = 0;
    editor.followScript = true;
    if (c.impulse != 0) {
        editor.applyPass(impulseOnly(c.impulse), true);
    } else {
        char line[64];
        std::snprintf(line, sizeof line, "seek %.9g", keyTime);
        editor.runConsoleCommand(line);
        editor.applyPass(ClientInput(), false);
    }
    EXPECT_EQ(demo.cursor, keyBlock) << c.name;
    EXPECT_EQ(editor.playbackTime, keyTime) << c.name;
    EXPECT_TRUE(script.hasKeyAt(editor.playbackTime)) << c.name;
    EXPECT_EQ(editor.camera.position[0], 10) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    RealDemos, KeyJumpTest,
    ::testing::Values(JumpCase{"FirstKeyFromTheNextBlock", "demos/sw106_demo1.dem", 0, 1, 101},
                      JumpCase{"FirstKeyBySeeking", "demos/sw106_demo1.dem", 0, 5, 0},
                      JumpCase{"KeyAfterAnUntimedBlock", "demos/sw106_demo1.dem", 0, -1, 102},
                      JumpCase{"LaterLevelsKeyByJumping", "demos-fitz/qsx_switch_666_999_15.dem", 2, -20, 102},
                      JumpCase{"LaterLevelsKeyBySeeking", "demos-fitz/qsx_switch_666_999_15.dem", 1, 30, 0}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// sw106_demo1.dem as the sign-on leaves it: playback at block 3, its start.
class RealDemoEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = sharedDir() + "/demos/sw106_demo1.dem";
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
        resetProcessState();
        const CoutCapture quiet;
        ASSERT_TRUE(demo.load(path));
        demo.cursor = Demo::SIGNON_BLOCKS;
        demo.markStart();
    }
    Demo demo;
    CameraScript script;
    ManualClock clock;
};

// The first movement datagram may already hold an attack: its key takes the
// time of the block the first frame showed, which is the created script's
// first key, rather than starting a segment of its own at a time no block
// shows, which no key jump would reach.
TEST_F(RealDemoEditTest, AKeyPlacedAtOnceTakesTheTimeOfTheFirstFrame) {
    script.createFromDemo(demo);
    TestEditor editor(demo, script, clock.reader());
    editor.editCreatedScript();
    editor.startEditing();
    const float shown = demo.currentBlock().time;
    editor.applyPass(movement(0, 1), true);
    EXPECT_TRUE(script.isKeyTime(shown)) << "no key at " << shown;
    EXPECT_FALSE(script.isKeyTime(LiveEditor::EDIT_START_TIME));
    EXPECT_EQ(script.segmentCount(), 1);
    EXPECT_EQ(script.segments.front().start.position[0], editor.camera.position[0]);
    // The key after it, then back onto it.
    editor.applyPass(impulseOnly(102), true);
    editor.applyPass(impulseOnly(101), true);
    EXPECT_EQ(editor.playbackTime, shown);
    EXPECT_EQ(demo.cursor, Demo::SIGNON_BLOCKS);
}

struct UnshownKeyCase {
    const char* name;
    uint8_t impulse;
    float key;  // the key the jump would reach
};

class UnshownKeyTest : public RealDemoEditTest, public ::testing::WithParamInterface<UnshownKeyCase> {};

// Keys at 1.0 (before the demo's first moment, 1.57) and 80.0 (past its
// last, 75.76) around one at 40.0: a jump towards either stays on 40.0,
// keeps playing and following as it did and says why on the console.
TEST_P(UnshownKeyTest, AJumpToAKeyNoMomentShowsStaysAndSaysWhy) {
    script = scriptThrough({keyAt(1.0f, 0), keyAt(40.0f, 10), keyAt(80.0f, 20)});
    TestEditor editor(demo, script, clock.reader());
    ASSERT_TRUE(demo.seek(40.0f));
    const int32_t cursor = demo.cursor;
    editor.playbackTime = 40.0f;
    editor.playbackSpeed = 0;
    editor.followScript = true;
    editor.applyPass(impulseOnly(GetParam().impulse), true);
    EXPECT_EQ(demo.cursor, cursor);
    EXPECT_EQ(editor.playbackTime, 40.0f);
    EXPECT_TRUE(script.hasKeyAt(editor.playbackTime));
    ASSERT_EQ(editor.consoleAnswers.size(), 1u);
    EXPECT_EQ(editor.consoleAnswers.front(),
              std::string(GetParam().name[0] == 'N' ? "next key" : "previous key") +
                  ": no moment of the demo shows the key at " + demoClock(GetParam().key) + "; it plays from " +
                  demoClock(demo.startTime()) + " to " + demoClock(demo.endTime()) + ", so playback stays at 40.00\n");
    // Nothing else changed: deleting the key there still works.
    editor.applyPass(impulseOnly(103), true);
    EXPECT_EQ(script.segmentCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Jumps, UnshownKeyTest,
                         ::testing::Values(UnshownKeyCase{"NextKeyPastTheEnd", 102, 80.0f},
                                           UnshownKeyCase{"PreviousKeyBeforeTheStart", 101, 1.0f}),
                         [](const ::testing::TestParamInfo<UnshownKeyCase>& info) { return std::string(info.param.name); });

}  // namespace
