// Playback at the demo's recorded pace, driven by a clock the test moves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EditorFixtures.h"
#include "demo/Demo.h"
#include "live/PlaybackPace.h"

namespace {

// Three untimed sign-on blocks, then one level of blocksPerSecond blocks a
// second from 1 s for the given seconds; with secondLevel, a level change
// (two untimed blocks) and a second level of the same kind from 1 s again.
Demo demoAt(double blocksPerSecond, double seconds, bool secondLevel = false) {
    Demo demo;
    demo.blocks.resize(3);
    const int perLevel = static_cast<int>(std::lround(blocksPerSecond * seconds)) + 1;
    for (int level = 0; level < (secondLevel ? 2 : 1); ++level) {
        if (level > 0) demo.blocks.resize(demo.blocks.size() + 2);
        for (int i = 0; i < perLevel; ++i) {
            DemoBlock block;
            block.time = static_cast<float>(1 + i / blocksPerSecond);
            demo.blocks.push_back(block);
        }
    }
    demo.cursor = demo.startIndex = Demo::SIGNON_BLOCKS;
    demo.endIndex = static_cast<int32_t>(demo.blocks.size()) - 1;
    return demo;
}

// The block after index in the direction of play that shows a new moment.
float nextTimeAfter(const Demo& demo, int32_t index) {
    for (size_t i = static_cast<size_t>(index) + 1; i < demo.blocks.size(); ++i) {
        if (demo.blocks[i].time != 0) return demo.blocks[i].time;
    }
    return INFINITY;
}

struct PaceCase {
    const char* name;
    double blocksPerSecond;
    double passesPerSecond;
    int32_t speed;
    double rate;
    double expectedDemoSecondsPerSecond;
};

class PaceTest : public ::testing::TestWithParam<PaceCase> {};

// Ten wall seconds of passes: the demo time moves by the pace, whether the
// passes come more often than the blocks or less, and after every pass the
// current block is the last one at or before the paced time.
TEST_P(PaceTest, PlaysTheRecordedPace) {
    const PaceCase& c = GetParam();
    Demo demo = demoAt(c.blocksPerSecond, 60);
    const bool forwards = c.speed > 0;
    if (!forwards) demo.cursor = demo.endIndex;
    ManualClock clock;
    PlaybackPace pace(clock.reader());
    ASSERT_TRUE(pace.setRate(c.rate));
    int32_t speed = c.speed;
    float time = demo.currentBlock().time;
    const float startTime = time;
    const int passes = static_cast<int>(std::lround(10 * c.passesPerSecond));
    int blocksStepped = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int32_t before = demo.cursor;
        pace.play(demo, speed, time);
        blocksStepped = std::max(blocksStepped, std::abs(demo.cursor - before));
        ASSERT_LE(demo.currentBlock().time, time) << pass;
        ASSERT_LT(time, nextTimeAfter(demo, demo.cursor)) << pass;
        clock.seconds += 1 / c.passesPerSecond;
    }
    const double wallSeconds = (passes - 1) / c.passesPerSecond;  // the first pass starts the pace
    const double played = forwards ? time - startTime : startTime - time;
    EXPECT_NEAR(played / wallSeconds, c.expectedDemoSecondsPerSecond, 1e-3);
    EXPECT_EQ(speed, c.speed);
    // Fewer passes than blocks: several blocks in one pass.
    if (c.passesPerSecond * 1.5 < c.blocksPerSecond * c.expectedDemoSecondsPerSecond) {
        EXPECT_GE(blocksStepped, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Demos, PaceTest,
    ::testing::Values(PaceCase{"Blocks13Passes72", 13, 72, 2, 1, 1}, PaceCase{"Blocks13Passes20", 13, 20, 2, 1, 1},
                      PaceCase{"Blocks80Passes72", 80, 72, 2, 1, 1}, PaceCase{"Blocks80Passes20", 80, 20, 2, 1, 1},
                      PaceCase{"Backwards80Passes20", 80, 20, -2, 1, 1},
                      PaceCase{"Backwards13Passes72", 13, 72, -2, 1, 1},
                      PaceCase{"FourTimes80Passes20", 80, 20, 3, 1, 4},
                      PaceCase{"FourTimesBackwards13Passes72", 13, 72, -3, 1, 4},
                      PaceCase{"HalfRate13Passes72", 13, 72, 2, 0.5, 0.5},
                      PaceCase{"HalfRateFourTimes80Passes20", 80, 20, 3, 0.5, 2}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

// The film's speed scales the pace; where it changes, the time played so far
// stays played at the old speed.
TEST(Pace, PlaysAtTheFilmSpeedTimesThePace) {
    Demo demo = demoAt(13, 60);
    ManualClock clock;
    PlaybackPace pace(clock.reader());
    ASSERT_TRUE(pace.setRate(2));
    int32_t speed = 2;
    float time = demo.currentBlock().time;
    const float start = time;
    // Two wall seconds at speed 0.25, then two at 1.5: 2 * 2 * 0.25 + 2 * 2 * 1.5 demo seconds.
    for (int pass = 0; pass <= 4 * 72; ++pass) {
        pace.play(demo, speed, time, pass <= 2 * 72 ? 0.25 : 1.5);
        if (pass == 2 * 72) EXPECT_NEAR(time - start, 1, 1e-3);
        clock.seconds += 1.0 / 72;
    }
    EXPECT_NEAR(time - start, 1 + 6, 2 * 1.5 * 2 / 72.0);
}

// A level change where the time goes back from 4 s to 1 s: the pace goes on
// across it, forwards and backwards, the change itself taking no time.
TEST(Pace, PlaysOnAcrossALevelChangeWhereTimeGoesBack) {
    for (const int32_t direction : {2, -2}) {
        Demo demo = demoAt(13, 3, true);
        ManualClock clock;
        PlaybackPace pace(clock.reader());
        const int32_t lastOfFirstLevel = Demo::SIGNON_BLOCKS + 39;  // at 4 s
        const int32_t firstOfSecondLevel = lastOfFirstLevel + 3;   // at 1 s
        demo.cursor = direction > 0 ? lastOfFirstLevel - 13 : firstOfSecondLevel + 13;  // 1 s from the change
        int32_t speed = direction;
        float time = demo.currentBlock().time;
        for (int pass = 0; pass <= 72 * 2; ++pass) {
            pace.play(demo, speed, time);
            clock.seconds += 1.0 / 72;
        }
        // Two seconds: one up to the change, one beyond it.
        EXPECT_NEAR(time, direction > 0 ? 2.0 : 3.0, 1e-3) << direction;
        EXPECT_EQ(direction > 0, demo.cursor > firstOfSecondLevel) << direction;
        EXPECT_EQ(speed, direction);
    }
}

TEST(Pace, StopsAtTheBounds) {
    for (const int32_t direction : {2, 3, -2, -3}) {
        Demo demo = demoAt(13, 2);
        if (direction < 0) demo.cursor = demo.endIndex;
        ManualClock clock;
        PlaybackPace pace(clock.reader());
        int32_t speed = direction;
        float time = demo.currentBlock().time;
        pace.play(demo, speed, time);
        clock.seconds += 5;
        pace.play(demo, speed, time);
        EXPECT_EQ(speed, 0) << direction;
        EXPECT_EQ(demo.cursor, direction > 0 ? demo.endIndex : demo.startIndex) << direction;
        EXPECT_EQ(time, demo.currentBlock().time) << direction;
    }
}

// A seek, a key jump or a new speed between passes starts the pace from
// there: the time already due is not played again from the new place.
TEST(Pace, StartsAgainWhenMovedFromOutside) {
    Demo demo = demoAt(13, 30);
    ManualClock clock;
    PlaybackPace pace(clock.reader());
    int32_t speed = 2;
    float time = demo.currentBlock().time;
    pace.play(demo, speed, time);
    clock.seconds += 5;
    pace.play(demo, speed, time);
    EXPECT_NEAR(time, 6, 1e-3);

    ASSERT_TRUE(demo.seek(20));
    time = 20;
    pace.play(demo, speed, time);
    EXPECT_EQ(time, 20);
    clock.seconds += 1;
    pace.play(demo, speed, time);
    EXPECT_NEAR(time, 21, 1e-3);

    speed = -3;
    pace.play(demo, speed, time);
    clock.seconds += 1;
    pace.play(demo, speed, time);
    EXPECT_NEAR(time, 17, 1e-3);
}

TEST(Pace, SingleStepsAndPauseStepAsBefore) {
    Demo demo = demoAt(13, 2);
    demo.cursor = 10;
    ManualClock clock;
    PlaybackPace pace(clock.reader());
    const struct {
        int32_t speed, cursor, speedAfter;
    } cases[] = {{1, 11, 0}, {0, 11, 0}, {-1, 10, 0}};
    for (const auto& c : cases) {
        int32_t speed = c.speed;
        float time = demo.currentBlock().time;
        clock.seconds += 3;
        pace.play(demo, speed, time);
        EXPECT_EQ(demo.cursor, c.cursor) << c.speed;
        EXPECT_EQ(speed, c.speedAfter) << c.speed;
    }
}

// Time messages that are not numbers or not finite (a corrupt demo) never
// make the playback time so, at any speed.
TEST(Pace, CorruptBlockTimesLeaveTheTimeFinite) {
    for (const float corrupt : {std::nanf(""), float{INFINITY}, -float{INFINITY}}) {
        for (const int32_t direction : {2, 3, -2, -3}) {
            Demo demo = demoAt(13, 2);
            for (const size_t index : {size_t{8}, size_t{20}}) demo.blocks[index].time = corrupt;
            if (direction < 0) demo.cursor = demo.endIndex;
            ManualClock clock;
            PlaybackPace pace(clock.reader());
            int32_t speed = direction;
            float time = demo.currentBlock().time;
            for (int pass = 0; pass < 72 * 3; ++pass) {
                pace.play(demo, speed, time);
                ASSERT_TRUE(std::isfinite(time)) << corrupt << " " << direction << " " << pass;
                clock.seconds += 1.0 / 72;
            }
            EXPECT_EQ(speed, 0) << corrupt << " " << direction;  // the bound is reached all the same
        }
    }
}

TEST(Pace, TakesOnlyRatesWithinItsLimits) {
    PlaybackPace pace(PlaybackPace::steadySeconds);
    for (const double rate : {0.0, -1.0, 0.001, 101.0, std::nan(""), double{INFINITY}}) {
        EXPECT_FALSE(pace.setRate(rate)) << rate;
        EXPECT_EQ(pace.rate(), 1) << rate;
    }
    for (const double rate : {0.01, 0.25, 2.0, 100.0}) {
        EXPECT_TRUE(pace.setRate(rate)) << rate;
        EXPECT_EQ(pace.rate(), rate);
    }
}

}  // namespace
