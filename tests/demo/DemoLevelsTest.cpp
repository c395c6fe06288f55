#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/Demo.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/SyntheticDemo.h"

namespace {

// One level as a demo records it: its server info and sign-on stages, then
// blocks at the given times (0: a block without a time message).
struct RecordedLevel {
    std::string map;
    std::vector<float> times;
};

SyntheticDemo demoOf(const std::vector<RecordedLevel>& levels) {
    SyntheticDemo demo;
    for (const RecordedLevel& level : levels) {
        demo.block(wire::concat({wire::serverInfo(level.map + " title", {"maps/" + level.map + ".bsp"}, {}),
                                 wire::signOnNum(1)}));
        demo.block(wire::signOnNum(2));
        demo.block(wire::signOnNum(3));
        for (float t : level.times) demo.block(t == 0 ? Bytes{1} : wire::timeMessage(t));
    }
    demo.block(wire::disconnect());
    return demo;
}

Demo loaded(const SyntheticDemo& file, const std::string& name) {
    const std::string path = freshTempDir(name) + "/in.dem";
    EXPECT_TRUE(file.writeTo(path));
    CoutCapture quiet;
    Demo demo;
    EXPECT_TRUE(demo.load(path));
    return demo;
}

struct TimelineCase {
    const char* name;
    std::vector<RecordedLevel> levels;
    std::vector<float> offsets;
    // The timeline times of the timed blocks, level by level.
    std::vector<float> times;
};

const TimelineCase TIMELINE_CASES[] = {
    {"OneLevelKeepsItsTimes", {{"e1m1", {1.5f, 1.6f, 2}}}, {0}, {1.5f, 1.6f, 2}},
    {"ARestartGoesOnOneSecondLater", {{"e1m1", {1.5f, 2}}, {"e1m1", {1.2f, 1.7f}}}, {0, 1.8f}, {1.5f, 2, 3, 3.5f}},
    {"AClockThatGoesOnGoesOnAfterASecond", {{"e1m1", {1.5f, 2}}, {"e1m2", {2.5f, 3}}}, {0, 0.5f}, {1.5f, 2, 3, 3.5f}},
    {"ThreeLevels",
     {{"e1m1", {1, 4}}, {"e1m2", {1, 2}}, {"e1m3", {10, 11}}},
     {0, 4, -3},
     {1, 4, 5, 6, 7, 8}},
    {"ALevelWithoutTimesNeedsNone",
     {{"e1m1", {1, 4}}, {"e1m2", {0, 0}}, {"e1m3", {2, 3}}},
     {0, 0, 3},
     {1, 4, 5, 6}},
};

class TimelineTest : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(TimelineTest, EachLevelGoesOnOneSecondAfterTheLastMomentBeforeIt) {
    const TimelineCase& c = GetParam();
    const Demo demo = loaded(demoOf(c.levels), c.name);
    ASSERT_EQ(demo.levels.count(), static_cast<int32_t>(c.levels.size()));
    std::vector<float> offsets, times;
    for (const DemoLevel& level : demo.levels) offsets.push_back(level.offset);
    for (const DemoBlock& block : demo.blocks) {
        if (block.time != 0 && !block.holdsSignOnNumber) times.push_back(block.time);
    }
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(times, c.times);
    for (int32_t number = 0; number < demo.levels.count(); ++number) {
        const DemoLevel& level = demo.levels[number];
        EXPECT_EQ(level.map, c.levels[static_cast<size_t>(number)].map) << number;
        EXPECT_EQ(level.title, c.levels[static_cast<size_t>(number)].map + " title") << number;
        // Its server info, then three sign-on stages before its play.
        EXPECT_EQ(level.playStart, level.firstBlock + 3) << number;
        EXPECT_TRUE(demo.blocks[static_cast<size_t>(level.firstBlock)].holdsServerInfo) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TimelineTest, ::testing::ValuesIn(TIMELINE_CASES),
                         [](const ::testing::TestParamInfo<TimelineCase>& info) { return info.param.name; });

// The bounds: playback reaches the last level's last moment; a created
// script spans the first level only.
TEST(Timeline, PlaybackSpansEveryLevelAndTheFirstLevelEndsWhereItsPlayDoes) {
    const Demo demo = loaded(demoOf({{"e1m1", {1.5f, 2}}, {"e1m2", {1.2f, 1.7f}}}), "bounds");
    EXPECT_EQ(demo.startTime(), 1.5f);
    EXPECT_EQ(demo.endTime(), 3.5f);
    EXPECT_EQ(demo.levelEndTime(0), 2.0f);
    EXPECT_EQ(demo.levelEndTime(1), 3.5f);
    EXPECT_EQ(demo.levels.levelOfBlock(4), 0);
    EXPECT_EQ(demo.levels.levelOfBlock(5), 1);
    EXPECT_EQ(demo.levels.levelOfBlock(10), 1);
}

// A block recorded before the first server info belongs to the first level.
TEST(Timeline, TheFirstLevelReachesBackToBlockZero) {
    SyntheticDemo file;
    file.block(wire::printMessage("recorded before\n"));
    const SyntheticDemo rest = demoOf({{"e1m1", {1.5f, 2}}});
    file.raw(Bytes(rest.bytes().begin() + 3, rest.bytes().end()));  // its blocks, without its header line
    const Demo demo = loaded(file, "block-zero");
    ASSERT_EQ(demo.levels.count(), 1);
    EXPECT_EQ(demo.levels[0].firstBlock, 0);
    EXPECT_EQ(demo.levels[0].map, "e1m1");
}

// Every real demo: times grow from level to level, and every level's span
// lies after the one before it.
TEST(Timeline, RealDemosLevelsFollowOneAnother) {
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) {
        CoutCapture quiet;
        Demo demo;
        ASSERT_TRUE(demo.load(path)) << path;
        for (int32_t number = 1; number < demo.levels.count(); ++number) {
            const DemoLevel& before = demo.levels[number - 1];
            const DemoLevel& level = demo.levels[number];
            if (!before.timed || !level.timed) continue;
            EXPECT_EQ(level.firstTime, before.lastTime + 1) << path << " level " << number + 1;
        }
    }
}

}  // namespace
