/*
 * Checks how a demo's cursor, playback speed and playback time move together. Stepping, seeking
 * and playing for a distance are tested on demos made of block times alone, with the bounds set by
 * hand; the bounds that loading itself sets are tested on synthetic files. Speed and time are
 * passed by reference, so the calls also report through them: a speed of 0 afterwards means that
 * playback stopped. A block's time holds until the next timed block, and blocks that show no
 * moment can be passed over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "base/BinaryFile.h"
#include "demo/Demo.h"
#include "support/CoutCapture.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

// A demo whose blocks carry the given times and nothing else.
Demo demoWithTimes(const std::vector<float>& times, int32_t cursor, int32_t startIndex, int32_t endIndex) {
    Demo demo;
    for (float time : times) {
        DemoBlock block;
        block.time = time;
        demo.blocks.push_back(block);
    }
    demo.cursor = cursor;
    demo.startIndex = startIndex;
    demo.endIndex = endIndex;
    return demo;
}

// The cursor and speed before and after one call of advance. The table names cases by what the
// speed means: 1 and -1 step once and pause, 2 and -2 play one block, 3 and -3 move three.
struct AdvanceCase {
    const char* name;
    std::vector<float> times;
    int32_t cursor, startIndex, endIndex;
    int32_t speed;
    bool skipRepeats;
    int32_t expectedCursor;
    int32_t expectedSpeed;
};

TEST(PlaybackCursor, AdvanceAtEverySpeed) {
    const std::vector<float> rising = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
    // Fast forward from 4 reaches 7 and keeps its speed. From 6 it meets the end bound 8 after two
    // blocks, so the third step stops it and the speed becomes 0. When skipping repeats from block
    // 4 at 10.0, block 5 is untimed and block 6 has the same time, so block 7 at 10.1 is next.
    const AdvanceCase cases[] = {
        {"single step forward pauses", rising, 4, 3, 8, 1, false, 5, 0},
        {"single step back pauses", rising, 5, 3, 8, -1, false, 4, 0},
        {"play forward", rising, 4, 3, 8, 2, false, 5, 2},
        {"reverse play", rising, 5, 3, 8, -2, false, 4, -2},
        {"pause", rising, 5, 3, 8, 0, false, 5, 0},
        {"fast forward", rising, 4, 3, 8, 3, false, 7, 3},
        {"fast backwards", rising, 7, 3, 8, -3, false, 4, -3},
        {"play at the end stops", rising, 8, 3, 8, 2, false, 8, 0},
        {"fast forward two before the end", rising, 6, 3, 8, 3, false, 8, 0},
        {"reverse at the start stops", rising, 3, 3, 8, -2, false, 3, 0},
        {"unknown speed does nothing", rising, 5, 3, 8, 7, false, 5, 7},
        {"skip repeats passes untimed and equal times", {0, 0, 0, 0, 10.0f, 0, 10.0f, 10.1f, 11, 12}, 4, 3, 9, 2,
         true, 7, 2},
        {"without skipping one block", {0, 0, 0, 0, 10.0f, 0, 10.0f, 10.1f, 11, 12}, 4, 3, 9, 2, false, 5, 2},
        {"skip repeats backwards stops at the start", {0, 0, 0, 5, 0, 0, 6, 7, 8, 9}, 6, 3, 9, -2, true, 3, -2},
        // A cursor placed outside the bounds never walks further out.
        {"past the end", rising, 9, 3, 6, 2, false, 9, 0},
        {"before the start", rising, 1, 3, 6, -2, false, 1, 0},
    };
    for (const AdvanceCase& c : cases) {
        Demo demo = demoWithTimes(c.times, c.cursor, c.startIndex, c.endIndex);
        int32_t speed = c.speed;
        // Starts at the current block's own time, so that the time is in step with the cursor
        // before the call.
        float time = demo.blocks[static_cast<size_t>(c.cursor)].time;
        demo.advance(speed, time, c.skipRepeats);
        EXPECT_EQ(demo.cursor, c.expectedCursor) << c.name;
        EXPECT_EQ(speed, c.expectedSpeed) << c.name;
    }
}

// The interval runs up to the next block, whose own time is its moment.
TEST(PlaybackCursor, KeepsTheTimeInsideTheCurrentBlock) {
    const struct {
        float time, expected;
    } cases[] = {{12.34f, 12.34f}, {12.50f, 12.30f}, {12.00f, 12.30f}, {12.40f, 12.30f}, {12.30f, 12.30f}};
    for (const auto& c : cases) {
        // One step leads from block 3 to block 4, which holds the times from 12.30 up to but not
        // including 12.40. A time outside that range, on either side, is set to the block's own
        // 12.30, while 12.34 stays.
        Demo demo = demoWithTimes({0, 0, 0, 12.20f, 12.30f, 12.40f, 12.50f}, 3, 3, 6);
        int32_t speed = 1;
        float time = c.time;
        demo.advance(speed, time, false);
        ASSERT_EQ(demo.cursor, 4);
        EXPECT_EQ(time, c.expected) << c.time;
    }
}

TEST(PlaybackCursor, TheLastBlockHasNoNextInterval) {
    Demo demo = demoWithTimes({0, 0, 0, 1, 2}, 4, 3, 4);
    // Even a paused advance corrects the time. With no later block to end the interval, only the
    // block's own time, 2, is left.
    int32_t speed = 0;
    float time = 3;
    demo.advance(speed, time, true);
    EXPECT_EQ(time, 2.0f);
}

// A seek lands on the block that holds the time, from the start bound to
// the end bound, and the time stays as asked; untimed blocks between two
// moments do not cut the interval short.
TEST(PlaybackCursor, SeekLandsOnTheBlockThatHoldsTheTime) {
    // Block 3 holds the times from 1.575 up to 3.33, as the untimed blocks 4 and 5 do not end its
    // interval. The end bound, block 8, is found by its exact time 5, but 5.5 is refused although
    // block 9 comes only at 6.
    const std::vector<float> times = {0, 0, 0, 1.575f, 0, 0, 3.33f, 4, 5, 6};
    const struct {
        float time;
        bool found;
        int32_t expected;
    } cases[] = {{1.575f, true, 3}, {1.675f, true, 3}, {3.33f, true, 6}, {4.5f, true, 7}, {5, true, 8},
                 {1, false, 2},     {5.5f, false, 2},  {6, false, 2},    {NAN, false, 2}};
    for (const auto& c : cases) {
        // The cursor starts at 2, outside the bounds, so an unchanged cursor after a failed seek
        // cannot be mistaken for a hit.
        Demo demo = demoWithTimes(times, 2, 3, 8);
        EXPECT_EQ(demo.seek(c.time), c.found) << c.time;
        EXPECT_EQ(demo.cursor, c.expected) << c.time;
        if (!c.found) continue;
        float time = c.time;
        demo.keepInsideCurrentBlock(time);
        EXPECT_EQ(time, c.time) << "the playback time stays the asked one";
    }
}

// The failed seek comes after a successful one, to show that it leaves the cursor on the block
// found before.
TEST(PlaybackCursor, SeekTellsWhetherAnIntervalHoldsTheTime) {
    Demo demo = demoWithTimes({0, 0, 0, 1, 2, 3, 4, 5}, 5, 3, 7);
    EXPECT_TRUE(demo.seek(3.5f));
    EXPECT_EQ(demo.cursor, 5);
    EXPECT_FALSE(demo.seek(9));
    EXPECT_EQ(demo.cursor, 5);
}

// Distance is in seconds of demo time and is not negative for reverse play; the sign of the speed
// gives the direction.
struct PlayForCase {
    const char* name;
    std::vector<float> times;
    int32_t cursor;
    int32_t speed;
    double time;
    double distance;
    int32_t expectedCursor;
    int32_t expectedSpeed;
    double expectedTime;
};

TEST(PlaybackCursor, PlaysForADistanceOfDemoTime) {
    const std::vector<float> rising = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
    // Level one to 3 s, its next level from 1 s, with untimed sign-on blocks between.
    const std::vector<float> twoLevels = {0, 0, 0, 2, 2.5f, 3, 0, 0, 1, 1.5f, 2};
    // At a level change the last moment of one level and the first of the next are the same point.
    // From 2.75, a distance of 0.25 reaches 3 and so lands on block 8 at 1. A distance of 1 has
    // 0.75 left there and ends at 1.75 in block 9. Backwards from 1.75, 0.75 leads to 1, which is
    // 3 in the first level, and the remaining 0.75 leads to 2.25 in block 3.
    const PlayForCase cases[] = {
        {"inside the block", rising, 4, 2, 2.25, 0.5, 4, 2, 2.75},
        {"onto the next block exactly", rising, 4, 2, 2.25, 0.75, 5, 2, 3},
        {"several blocks in one go", rising, 4, 2, 2.25, 2.5, 6, 2, 4.75},
        {"nothing to play", rising, 4, 2, 2.25, 0, 4, 2, 2.25},
        {"a negative distance plays nothing", rising, 4, 2, 2.25, -1, 4, 2, 2.25},
        {"not a number plays nothing", rising, 4, 2, 2.25, std::nan(""), 4, 2, 2.25},
        {"forwards to the end bound", rising, 7, 2, 5.5, 10, 9, 0, 7},
        {"backwards inside the block", rising, 5, -2, 3.75, 0.5, 5, -2, 3.25},
        {"backwards onto the block's own time", rising, 5, -2, 3.75, 0.75, 5, -2, 3},
        {"backwards past the block's time", rising, 5, -2, 3.75, 1, 4, -2, 2.75},
        {"backwards to the start bound", rising, 5, -2, 3.75, 10, 3, 0, 1},
        {"forwards across a level change", twoLevels, 4, 2, 2.75, 1, 9, 2, 1.75},
        {"onto the next level's first block", twoLevels, 4, 2, 2.75, 0.25, 8, 2, 1},
        {"backwards across a level change", twoLevels, 9, -2, 1.75, 1.5, 3, -2, 2.25},
        {"paused plays nothing", rising, 4, 0, 2.25, 1, 4, 0, 2.25},
    };
    for (const PlayForCase& c : cases) {
        // The end bound is the last block, so a run forwards ends on that block's time with speed
        // 0, as a run backwards does at block 3.
        Demo demo = demoWithTimes(c.times, c.cursor, 3, static_cast<int32_t>(c.times.size()) - 1);
        int32_t speed = c.speed;
        double time = c.time;
        demo.playFor(speed, time, c.distance);
        EXPECT_EQ(demo.cursor, c.expectedCursor) << c.name;
        EXPECT_EQ(speed, c.expectedSpeed) << c.name;
        EXPECT_DOUBLE_EQ(time, c.expectedTime) << c.name;
    }
}

// A block of the given messages at a time; 0 for none.
DemoBlock blockOf(const Bytes& messages, float time) {
    const float angles[3] = {0, 0, 0};
    DemoBlock block(messages.data(), static_cast<int32_t>(messages.size()), angles);
    block.time = time;
    return block;
}

// Level one's blocks at 1 and 2 s; between them and level two's at 3.5 and
// 4.5 s on the timeline an untimed block and level two's sign-on, whose last
// stage is timed.
Demo levelChangeDemo() {
    resetProcessState();
    // The end index is set at the end, once all blocks are in place.
    Demo demo = demoWithTimes({0, 0, 0, 1, 2}, 3, 3, 0);
    const Bytes nop = {1};
    demo.blocks.push_back(blockOf(nop, 0));
    demo.blocks.push_back(blockOf(wire::signOnNum(1), 0));
    demo.blocks.push_back(blockOf(wire::signOnNum(2), 0));
    // Block 8. The message inside says 1.25, the level's own time, while the block carries 3.25,
    // its place on the timeline. As it is timed, it must be recognised as a sign-on stage by its
    // messages.
    demo.blocks.push_back(blockOf(wire::concat({wire::timeMessage(1.25f), wire::signOnNum(3)}), 3.25f));
    demo.blocks.push_back(blockOf(nop, 3.5f));
    demo.blocks.push_back(blockOf(nop, 4.5f));
    demo.endIndex = 10;
    return demo;
}

TEST(PlaybackCursor, SkippingStepsPassOverSignOnStages) {
    Demo demo = levelChangeDemo();
    demo.cursor = 4;
    int32_t speed = 2;
    // Skipping passes the untimed block 5 and the sign-on stages 6, 7 and 8, of which the last has
    // a time, and lands on 9. The step back takes the same way to 4. Without skipping, the next
    // block is 5.
    demo.stepForward(speed, true);
    EXPECT_EQ(demo.cursor, 9);
    demo.stepBack(speed, true);
    EXPECT_EQ(demo.cursor, 4);
    demo.stepForward(speed, false);
    EXPECT_EQ(demo.cursor, 5);
}

// Between the levels the last moment of the earlier one holds the time; a
// sign-on stage is never landed on.
TEST(PlaybackCursor, SeekPassesOverBlocksThatShowNoMoment) {
    const struct {
        float time;
        int32_t expected;
    } cases[] = {{2.5f, 4}, {3.25f, 4}, {3.5f, 9}, {4, 9}};
    // A time of 3.25 is exactly that of sign-on block 8, yet the seek stays on block 4, whose
    // interval lasts until block 9 at 3.5.
    for (const auto& c : cases) {
        Demo demo = levelChangeDemo();
        ASSERT_TRUE(demo.seek(c.time)) << c.time;
        EXPECT_EQ(demo.cursor, c.expected) << c.time;
    }
}

// The expected start index is not part of a case, as it is 3 in each of them.
struct BoundsCase {
    const char* name;
    SyntheticDemo file;
    int32_t cursor;
    int32_t endIndex;
};

// Gives a block of five bytes, the opcode and a four-byte float, which is the length that the
// cases on the starting cursor depend on.
Bytes timed(float t) { return wire::timeMessage(t); }

TEST(PlaybackCursor, BoundsAfterLoading) {
    const Bytes nop = {1};
    // With an intermission, the end is the block before the last one, but not below 0. Without
    // one, it is the last timed block that is not the final block: with timed blocks 1 to 4 of
    // five, block 4 is final and the end is 3. With no timed block it is the one before the final,
    // so four blocks end at 2.
    const BoundsCase cases[] = {
        {"intermission ends playback before it",
         SyntheticDemo().block(timed(1)).block(timed(2)).block(timed(3)).block(timed(4)).block(
             wire::concat({timed(5), wire::intermission()})).block(timed(6)),
         0, 3},
        {"last of two intermissions counts",
         SyntheticDemo().block(timed(1)).block(timed(2)).block(wire::intermission()).block(timed(4)).block(
             wire::intermission()).block(timed(6)),
         0, 3},
        {"no intermission: last timed block before the final one",
         SyntheticDemo().block(timed(1)).block(timed(2)).block(timed(3)).block(timed(4)).block(nop).block(
             wire::disconnect()),
         0, 3},
        {"no timed block: the block before the final one",
         SyntheticDemo().block(nop).block(nop).block(nop).block(nop).block(nop), 0, 3},
        {"intermission in block 0 stays inside the demo",
         SyntheticDemo().block(wire::intermission()).block(nop).block(nop).block(nop), 0, 0},
        {"playback starts at the first block of five bytes",
         SyntheticDemo().block(nop).block(timed(1)).block(timed(2)).block(timed(3)).block(timed(4)), 1, 3},
        {"no block of five bytes starts at block 0",
         SyntheticDemo().block(nop).block(nop).block(nop).block(nop), 0, 2},
    };
    for (const BoundsCase& c : cases) {
        resetProcessState();
        CoutCapture quiet;
        BinaryFile file;
        ASSERT_TRUE(file.openMemory(c.file.bytes().data(), c.file.bytes().size()));
        Demo demo;
        demo.load(std::move(file));
        EXPECT_EQ(demo.cursor, c.cursor) << c.name;
        EXPECT_EQ(demo.startIndex, 3) << c.name;
        EXPECT_EQ(demo.endIndex, c.endIndex) << c.name;
        // The end time follows the end index, even where that index lies before the start index,
        // as with an intermission in block 0.
        EXPECT_EQ(demo.endTime(), demo.blocks[static_cast<size_t>(c.endIndex)].time) << c.name;
    }
}

// The sign-on's three steps from a freshly loaded demo send blocks 0, 1, 2.
TEST(PlaybackCursor, SignOnStepsOverThreeBlocks) {
    // The cursor starts below the start bound, and forward steps from there must still work: three
    // of them lead from 0 to 3. Marking the start then gives block 3 and its time, 1.
    Demo demo = demoWithTimes({0, 0, 0, 1, 2, 3, 4}, 0, 3, 5);
    int32_t speed = 2;
    float time = 0;
    for (int stage = 0; stage < 3; ++stage) demo.advance(speed, time, false);
    demo.markStart();
    EXPECT_EQ(demo.cursor, 3);
    EXPECT_EQ(demo.startIndex, 3);
    EXPECT_EQ(demo.startTime(), 1.0f);
}

}  // namespace
