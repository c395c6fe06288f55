/*
 * Checks the texts the live view shows: a clock, a bar for the place within a camera segment, and
 * the status that joins them. Three tables of cases each feed one parameterised test that compares
 * whole strings, so spaces and line ends count too. The status cases rest on the same bar and
 * clock formats that the first two tables pin down, so a change of format shows up in more than
 * one table.
 */
#include <gtest/gtest.h>

#include <string>

#include "live/StatusText.h"
#include "script/CameraScript.h"

namespace {

std::string dashes(int count) { return std::string(static_cast<size_t>(count), '-'); }

struct ClockCase {
    float seconds;
    const char* shown;
};

class DemoClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(DemoClockTest, ShowsTruncatedMinutesSecondsAndHundredths) {
    EXPECT_EQ(demoClock(GetParam().seconds), GetParam().shown);
}

// Hundredths are cut, not rounded: 0.29f is stored just below 0.29, so it shows 28 hundredths.
// Minutes appear from 60 s on, and the seconds are then padded to two digits. There is no hour
// part, so 3600 s gives 60:00.00.
INSTANTIATE_TEST_SUITE_P(Times, DemoClockTest,
                         ::testing::Values(ClockCase{0.0f, "0.00"}, ClockCase{5.05f, "5.05"},  // float just above 5.05
                                           ClockCase{0.29f, "0.28"},  // float just below 0.29
                                           ClockCase{9.5f, "9.50"}, ClockCase{59.99f, "59.99"},
                                           ClockCase{60.0f, "1:00.00"}, ClockCase{75.25f, "1:15.25"},
                                           ClockCase{600.5f, "10:00.50"}, ClockCase{3599.75f, "59:59.75"},
                                           ClockCase{3600.0f, "60:00.00"}));

struct MarkCase {
    bool atKey;
    float fraction;
    std::string shown;
};

class SegmentMarkTest : public ::testing::TestWithParam<MarkCase> {};

// At a key the fraction is ignored, even -1. Otherwise fraction * 30 is rounded to the count of
// dashes before the plus, and the rest of the thirty follow it: 0.98 gives 29.4, so 29 before and
// 1 after. A fraction of -1 away from a key gives no bar at all.
TEST_P(SegmentMarkTest, MarksKeyOrPlacesPlusAtRoundedThirtieth) {
    EXPECT_EQ(segmentMark(GetParam().atKey, GetParam().fraction), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, SegmentMarkTest,
    ::testing::Values(MarkCase{true, 0.5f, "(+)\n"}, MarkCase{true, -1.0f, "(+)\n"},
                      MarkCase{false, 0.0f, "[+" + dashes(30) + "]\n"},
                      MarkCase{false, 0.5f, "[" + dashes(15) + "+" + dashes(15) + "]\n"},
                      MarkCase{false, 0.3f, "[" + dashes(9) + "+" + dashes(21) + "]\n"},
                      MarkCase{false, 0.98f, "[" + dashes(29) + "+" + dashes(1) + "]\n"},
                      MarkCase{false, 1.0f, "[" + dashes(30) + "+]\n"},
                      // 1/60 rounds half up to the first thirtieth.
                      MarkCase{false, 1.0f / 60, "[" + dashes(1) + "+" + dashes(29) + "]\n"},
                      MarkCase{false, -1.0f, ""}));

// The 34 expected are two brackets, thirty dashes, the plus and the line end. Equal first and last
// places of the plus rule out a second one.
TEST(SegmentMarkTest, BarIsAlwaysThirtyThreeCharactersAndALineEnd) {
    for (int step = 0; step <= 100; ++step) {
        const std::string bar = segmentMark(false, static_cast<float>(step) / 100);
        EXPECT_EQ(bar.size(), 34u) << step;
        EXPECT_EQ(bar.find('+'), bar.rfind('+')) << step;
    }
}

// A script of one segment from 70 s to 80 s.
CameraScript segmentFrom70To80() {
    CameraScript script;
    CameraSegment segment;
    segment.start.time = 70;
    segment.end.time = 80;
    script.segments.push_back(segment);
    return script;
}

struct StatusCase {
    const char* name;
    float playbackTime;
    bool following;
    std::string shown;
    std::string levelName = "";  // given for a demo of several levels
    // Speeds set at the segment's two key times; a row that leaves them out plays at 1, which is
    // not shown.
    float speedAt70 = 1, speedAt80 = 1;
};

class StatusTextTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusTextTest, JoinsMarkWhileFollowingWithBlockTime) {
    CameraScript script = segmentFrom70To80();
    script.settings[70].speed = GetParam().speedAt70;
    script.settings[80].speed = GetParam().speedAt80;
    // The clock comes from the fixed block time 75.25, not from the playback time, so each row
    // shows 1:15.25. The playback time picks the bar and the speed: at 75, half way from 0.25 to
    // 1, the speed is 0.625.
    EXPECT_EQ(statusText(script, GetParam().playbackTime, GetParam().following, 75.25f, GetParam().levelName),
              GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    States, StatusTextTest,
    ::testing::Values(StatusCase{"AtKey", 80, true, "(+)\n1:15.25"},
                      StatusCase{"HalfWay", 75, true, "[" + dashes(15) + "+" + dashes(15) + "]\n1:15.25"},
                      StatusCase{"OutsideEverySegment", 90, true, "1:15.25"},
                      StatusCase{"FreeFlightAtKey", 80, false, "1:15.25"},
                      StatusCase{"FreeFlightHalfWay", 75, false, "1:15.25"},
                      StatusCase{"LevelBeforeTheTime", 80, true, "(+)\ne1m2 1:15.25", "e1m2"},
                      StatusCase{"LevelInFreeFlight", 75, false, "e1m2 1:15.25", "e1m2"},
                      StatusCase{"SlowAtKey", 80, true, "(+)\n1:15.25 x0.25", "", 0.25f, 0.25f},
                      StatusCase{"RampHalfWay", 75, true, "[" + dashes(15) + "+" + dashes(15) + "]\n1:15.25 x0.625", "",
                                 0.25f, 1},
                      StatusCase{"FastAfterTheLastKey", 90, true, "1:15.25 x20", "", 1, 20},
                      StatusCase{"SpeedOneShowsNone", 80, true, "(+)\n1:15.25", "", 1, 1},
                      StatusCase{"FreeFlightShowsNoSpeed", 75, false, "e1m2 1:15.25", "e1m2", 0.25f, 0.25f}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

}  // namespace
