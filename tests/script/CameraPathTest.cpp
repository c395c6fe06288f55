/*
 * Checks how a camera script turns a time into a position and angles: finding the segment that
 * covers the time, blending between its two keys, and deriving a roll from turning. Tests go
 * through a whole script or straight to one segment and compare with numbers worked out
 * beforehand. Outputs start at a marker value, so one left unwritten can be told from one
 * computed. The smoothed roll lives in one state that these tests share, so each test clears it
 * before it evaluates anything.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "script/CameraScript.h"
#include "script/ScriptFixtures.h"

namespace {

using ::operator<<;

constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
constexpr float INF_F = std::numeric_limits<float>::infinity();
constexpr float KEEP = -7;  // no evaluation here computes it: marks an output left as it was

struct Pose {
    Vec3 position = {KEEP, KEEP, KEEP};
    Vec3 angles = {KEEP, KEEP, KEEP};
};

// The evaluation state of the run each test stands for.
CameraPathState pathState;

// Without this, a roll smoothed in one test would leak into the next, as the state outlives both.
void resetPath() { pathState = CameraPathState(); }

// The pose is new on each call but the state goes on, so two calls in a row act like two frames of
// one run.
Pose evaluated(const CameraScript& script, float t) {
    Pose pose;
    script.evaluate(t, pose.position.data(), pose.angles.data(), pathState);
    return pose;
}

// Skips the lookup, so t need not lie within the segment; the roll test uses this to evaluate a
// segment of 2 s at t = 10.
Pose interpolated(const CameraSegment& segment, float t) {
    Pose pose;
    segment.interpolate(t, pose.position.data(), pose.angles.data(), pathState);
    return pose;
}

// Returns a reference, so that a test can also set the roll it starts from.
float& smoothedRoll() { return pathState.smoothedRoll; }

// --- Segment lookup -------------------------------------------------------

struct LookupCase {
    const char* name;
    float t;
    // -1 when no segment covers t; otherwise 0 at the start key and 1 at the end key.
    float fraction;
    float x;  // position x evaluated, KEEP when no segment covers t
};

class SegmentLookup : public ::testing::TestWithParam<LookupCase> {
protected:
    void SetUp() override { resetPath(); }
    // 0 -> 5 and 5 -> 10 with a cut at 5: the second segment starts elsewhere,
    // so the position tells which segment was used.
    CameraScript script = [] {
        CameraScript cut = scriptThrough({makeKey(0, {0, 0, 0}), makeKey(5, {50, 0, 0})});
        // Both segments cover t = 5: the first ends at x = 50 and this one starts at 500, so a
        // result of 50 shows that the earlier segment wins.
        cut.segments.push_back(makeSegment(makeKey(5, {500, 0, 0}), makeKey(10, {1000, 0, 0})));
        return cut;
    }();
};

TEST_P(SegmentLookup, TakesTheFirstSegmentCoveringTheTime) {
    const LookupCase& row = GetParam();
    EXPECT_EQ(script.segmentFraction(row.t), row.fraction);
    const Pose pose = evaluated(script, row.t);
    EXPECT_EQ(pose.position[0], row.x);
    // The position alone would not show that the angles were left untouched as well.
    if (row.x == KEEP) {
        EXPECT_EQ(pose.angles, (Vec3{KEEP, KEEP, KEEP}));
    }
}

INSTANTIATE_TEST_SUITE_P(CameraPath, SegmentLookup,
                         ::testing::Values(LookupCase{"BeforeFirstKey", -1, -1, KEEP},
                                           LookupCase{"AtFirstKey", 0, 0, 0},
                                           LookupCase{"InsideFirst", 2.5f, 0.5f, 25},
                                           LookupCase{"SharedKeyUsesEarlierSegmentsEnd", 5, 1, 50},
                                           LookupCase{"InsideSecond", 7.5f, 0.5f, 750},
                                           LookupCase{"AtFinalKey", 10, 1, 1000},
                                           LookupCase{"AfterFinalKey", 10.5f, -1, KEEP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraPath, EmptyScriptCoversNothing) {
    resetPath();
    const CameraScript empty;
    for (float t : {-1.0f, 0.0f, 5.0f}) {
        EXPECT_EQ(empty.segmentFraction(t), -1) << t;
        const Pose pose = evaluated(empty, t);
        EXPECT_EQ(pose.position, (Vec3{KEEP, KEEP, KEEP})) << t;
        EXPECT_EQ(pose.angles, (Vec3{KEEP, KEEP, KEEP})) << t;
    }
}

// --- Interpolation --------------------------------------------------------

struct PositionCase {
    float t;
    Vec3 position;
};

class PositionBlend : public ::testing::TestWithParam<PositionCase> {};

// At t = 1 of 4 s the share is 0.25, which gives 100 * 0.25 = 25 and -50 * 0.25 = -12.5. Such
// values are exact in a float, so the comparison can be exact too.
TEST_P(PositionBlend, IsLinearInTime) {
    resetPath();
    const CameraSegment segment = makeSegment(makeKey(0, {0, 0, 0}), makeKey(4, {100, -50, 20}));
    EXPECT_EQ(interpolated(segment, GetParam().t).position, GetParam().position) << "t = " << GetParam().t;
}

INSTANTIATE_TEST_SUITE_P(CameraPath, PositionBlend,
                         ::testing::Values(PositionCase{0, {0, 0, 0}}, PositionCase{1, {25, -12.5f, 5}},
                                           PositionCase{2, {50, -25, 10}}, PositionCase{4, {100, -50, 20}}));

struct AngleCase {
    const char* name;
    int index;  // 0 pitch, 1 yaw, 2 roll
    float from;
    float to;
    float share;
    float expected;
};

class AngleBlend : public ::testing::TestWithParam<AngleCase> {};

// The segment lasts 1/32 s, so the roll stays the interpolated one; t is an exact multiple of it.
TEST_P(AngleBlend, TurnsThroughTheSmallerArc) {
    resetPath();
    const AngleCase& row = GetParam();
    constexpr float LENGTH = 0.03125f;
    Vec3 from = {0, 0, 0};
    Vec3 to = {0, 0, 0};
    from[static_cast<size_t>(row.index)] = row.from;
    to[static_cast<size_t>(row.index)] = row.to;
    const Pose pose = interpolated(makeSegment(makeKey(0, {}, from), makeKey(LENGTH, {}, to)), LENGTH * row.share);
    EXPECT_FLOAT_EQ(pose.angles[static_cast<size_t>(row.index)], row.expected);
}

// When the keys lie more than 180 apart, the results are as if the start had moved by a full turn:
// 350 to 10 runs from -10 to 10, giving 0 halfway and -5, lifted to 355, at a quarter. 10 to 350
// runs from 370 to 350 and gives 360 halfway, which stays 360 because only results over 360 are
// lowered. A difference of exactly 180 is left alone (0 to 180 gives 90), while 181 wraps: halfway
// from 360 to 181 is 270.5.
INSTANTIATE_TEST_SUITE_P(CameraPath, AngleBlend,
                         ::testing::Values(AngleCase{"YawAcrossNorthHalfway", 1, 350, 10, 0.5f, 0},
                                           AngleCase{"YawAcrossNorthQuarter", 1, 350, 10, 0.25f, 355},
                                           AngleCase{"YawBackAcrossNorthHalfwayIs360", 1, 10, 350, 0.5f, 360},
                                           AngleCase{"YawBackAcrossNorthThreeQuarters", 1, 10, 350, 0.75f, 355},
                                           AngleCase{"PitchWithinHalfTurn", 0, 30, 60, 0.5f, 45},
                                           AngleCase{"PitchDownWithinHalfTurn", 0, 60, 30, 0.5f, 45},
                                           AngleCase{"ExactHalfTurnNotWrapped", 1, 0, 180, 0.5f, 90},
                                           AngleCase{"JustOverHalfTurnWrapped", 1, 0, 181, 0.5f, 270.5f},
                                           AngleCase{"NegativeResultLifted", 1, -10, -10, 0.5f, 350},
                                           AngleCase{"ResultOver360Lowered", 1, 370, 370, 0.5f, 10},
                                           AngleCase{"RollAcrossNorth", 2, 350, 10, 0.5f, 0},
                                           AngleCase{"RollWithinHalfTurn", 2, 0, 90, 0.5f, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Roll from turning ----------------------------------------------------

TEST(CameraPath, RollFollowsTurningAndIsSmoothedAcrossEvaluations) {
    resetPath();
    // Yaw 90 -> 0 over 2 s, evaluated at t = 10: the turn term is 90 / 10 / 2 = 4.5.
    const CameraSegment segment = makeSegment(makeKey(0, {}, {0, 90, 33}), makeKey(2, {}, {0, 0, 33}));
    // The expected rolls follow (15 * old + turn / 10) / 16: from 0 and a turn of 4.5 that is 0.45
    // / 16 = 0.028125. The keyed roll of 33 does not show, as the turning roll replaces it.
    const float first = interpolated(segment, 10).angles[2];
    EXPECT_NEAR(first, 0.028125, 1e-7);
    EXPECT_EQ(smoothedRoll(), first);
    // Same input, new result: (15 * 0.028125 + 0.45) / 16 = 0.0544922, because the state kept the
    // first roll.
    const float second = interpolated(segment, 10).angles[2];
    EXPECT_NEAR(second, 0.0544922, 1e-7);
    EXPECT_EQ(smoothedRoll(), second);
}

TEST(CameraPath, RollCarriesOverBetweenSegments) {
    resetPath();
    const CameraScript script = scriptThrough({makeKey(0, {}, {0, 90, 0}), makeKey(2, {}, {0, 0, 0}), makeKey(4, {}, {0, 0, 0})});
    // Called for its effect on the state; the pose it returns is not needed.
    evaluated(script, 1);  // turning: q = 90 / 1 / 2 = 45, roll 0.28125
    ASSERT_NEAR(smoothedRoll(), 0.28125, 1e-6);
    // No turn in the second segment: the roll decays by 15/16 instead of dropping to zero.
    EXPECT_NEAR(evaluated(script, 3).angles[2], 0.28125 * 15 / 16, 1e-6);
}

struct RollSkipCase {
    const char* name;
    CameraKey start;
    CameraKey end;
    float t;
    float roll;  // the interpolated roll that stands
};

class RollSkipped : public ::testing::TestWithParam<RollSkipCase> {};

TEST_P(RollSkipped, KeepsInterpolatedRollAndSmoothedRoll) {
    resetPath();
    smoothedRoll() = 16;  // a turning roll here would be 15 or more, never the interpolated value
    const RollSkipCase& row = GetParam();
    const Pose pose = interpolated(makeSegment(row.start, row.end), row.t);
    EXPECT_EQ(pose.angles[2], row.roll);
    EXPECT_EQ(smoothedRoll(), 16);
}

// Each case has a reason to leave out the turning roll. A segment of 40 ms is too short for it.
// The turn is divided by the evaluation time, so zero is excluded, and negative zero with it,
// since the two compare equal. A yaw that is NaN or infinite gives no finite turn, and neither
// does 90 / 1e-40 / 2 = 4.5e41, as a float ends near 3.4e38. The keyed roll then stands: halfway
// from 10 to 30 is 20.
INSTANTIATE_TEST_SUITE_P(
    CameraPath, RollSkipped,
    ::testing::Values(
        RollSkipCase{"SegmentOf40ms", makeKey(0, {}, {0, 90, 10}), makeKey(0.04f, {}, {0, 0, 30}), 0.02f, 20},
        RollSkipCase{"EvaluationAtTimeZero", makeKey(0, {}, {0, 90, 10}), makeKey(2, {}, {0, 0, 30}), 0, 10},
        RollSkipCase{"EvaluationAtNegativeZero", makeKey(0, {}, {0, 90, 10}), makeKey(2, {}, {0, 0, 30}), -0.0f, 10},
        RollSkipCase{"NanYaw", makeKey(0, {}, {0, NAN_F, 10}), makeKey(2, {}, {0, 0, 30}), 1, 20},
        RollSkipCase{"InfiniteYaw", makeKey(0, {}, {0, 0, 10}), makeKey(2, {}, {0, INF_F, 30}), 1, 20},
        // 90 / 1e-40 / 2 is far past any float: the turn is not finite as a float.
        RollSkipCase{"TurnTooFastForAFloat", makeKey(0, {}, {0, 90, 10}), makeKey(2, {}, {0, 0, 10}), 1e-40f, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Undefined inputs -------------------------------------------------------

TEST(CameraPath, ZeroLengthSegmentGivesItsEndKey) {
    resetPath();
    CameraScript script = scriptThrough({makeKey(5, {1, 2, 3}, {10, 20, 30}), makeKey(5, {4, 5, 6}, {40, 50, 60})});
    // Dividing by the length would give 0 / 0 here; the segment still covers its one instant and
    // yields the end key. The roll is the keyed 60 although the yaw differs between the keys, so
    // no turning roll is applied.
    EXPECT_EQ(script.segmentFraction(5), 1);
    EXPECT_EQ(script.segments.front().fraction(5), 1);
    const Pose pose = evaluated(script, 5);
    EXPECT_EQ(pose.position, (Vec3{4, 5, 6}));
    EXPECT_EQ(pose.angles, (Vec3{40, 50, 60}));
}

struct CoverageCase {
    const char* name;
    float start;
    float end;
    float t;
    float fraction;
};

class OddTimes : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(OddTimes, FractionIsNeverNan) {
    resetPath();
    const CoverageCase& row = GetParam();
    // Both keys sit at 1, so a covered time gives x = 1 whatever the fraction, and the check below
    // needs no further expected value.
    const CameraScript script = scriptThrough({makeKey(row.start, {1, 1, 1}), makeKey(row.end, {1, 1, 1})});
    EXPECT_EQ(script.segmentFraction(row.t), row.fraction);
    const Pose pose = evaluated(script, row.t);
    EXPECT_EQ(pose.position[0], row.fraction == -1 ? KEEP : 1);
}

// A segment with a NaN or infinite key time covers nothing, even where t lies between its ends, as
// 5 does between 0 and infinity. The widest finite segment does count: its length of 2 * FLT_MAX
// overflows a float to infinity, and dividing by that would give 0, so the expected 0.5 holds only
// if the fraction is worked out without that overflow.
INSTANTIATE_TEST_SUITE_P(CameraPath, OddTimes,
                         ::testing::Values(CoverageCase{"NanStart", NAN_F, 10, 5, -1},
                                           CoverageCase{"NanEnd", 0, NAN_F, 5, -1},
                                           CoverageCase{"NanEvaluationTime", 0, 10, NAN_F, -1},
                                           CoverageCase{"InfiniteStart", -INF_F, 10, 5, -1},
                                           CoverageCase{"InfiniteEnd", 0, INF_F, 5, -1},
                                           CoverageCase{"InfiniteBoth", -INF_F, INF_F, 0, -1},
                                           CoverageCase{"InfiniteEvaluationTime", 0, INF_F, INF_F, -1},
                                           CoverageCase{"TimesOutOfOrder", 10, 0, 5, -1},
                                           CoverageCase{"ZeroLength", 5, 5, 5, 1},
                                           CoverageCase{"WidestFiniteSegment", -FLT_MAX, FLT_MAX, 0, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NonFiniteKeyCase {
    const char* name;
    CameraKey start;
    CameraKey end;
    float t;
    Pose expected;  // KEEP where the computed value is not finite
    float roll;     // smoothed roll afterwards
};

class NonFiniteKeys : public ::testing::TestWithParam<NonFiniteKeyCase> {};

// Starts from a smoothed roll of 16, so a turning roll without a turn is exactly 15.
TEST_P(NonFiniteKeys, LeaveOnlyTheirOwnOutputsUnchanged) {
    resetPath();
    smoothedRoll() = 16;
    const NonFiniteKeyCase& row = GetParam();
    const Pose pose = evaluated(scriptThrough({row.start, row.end}), row.t);
    EXPECT_EQ(pose.position, row.expected.position);
    EXPECT_EQ(pose.angles, row.expected.angles);
    EXPECT_EQ(smoothedRoll(), row.roll);
}

// A bad number costs its own output and no other: with NaN in the start's x, y is still 10 and z
// 15. Infinity at t = 2 has weight 0, but infinity * 0 is NaN, so x is left alone although the end
// key is finite. An infinite keyed roll does no harm where the turning roll replaces it. A NaN yaw
// stops the turning roll instead, so the keyed 40 stands and the smoothed roll remains 16.
INSTANTIATE_TEST_SUITE_P(
    CameraPath, NonFiniteKeys,
    ::testing::Values(
        NonFiniteKeyCase{"NanPosition", makeKey(0, {NAN_F, 0, 0}), makeKey(2, {10, 20, 30}), 1,
                         Pose{{KEEP, 10, 15}, {0, 0, 15}}, 15},
        NonFiniteKeyCase{"InfinitePosition", makeKey(0, {0, 0, 0}), makeKey(2, {INF_F, 20, 30}), 1,
                         Pose{{KEEP, 10, 15}, {0, 0, 15}}, 15},
        NonFiniteKeyCase{"InfinityTimesZeroWeight", makeKey(0, {INF_F, 0, 0}), makeKey(2, {10, 20, 30}), 2,
                         Pose{{KEEP, 20, 30}, {0, 0, 15}}, 15},
        NonFiniteKeyCase{"NanPitch", makeKey(0, {}, {NAN_F, 0, 0}), makeKey(2, {}, {20, 0, 0}), 1,
                         Pose{{0, 0, 0}, {KEEP, 0, 15}}, 15},
        NonFiniteKeyCase{"InfiniteRollReplacedByTurningRoll", makeKey(0, {}, {0, 0, INF_F}), makeKey(2), 1,
                         Pose{{0, 0, 0}, {0, 0, 15}}, 15},
        NonFiniteKeyCase{"NanYawSkipsTurningRoll", makeKey(0, {}, {0, NAN_F, 40}), makeKey(2, {}, {0, 0, 40}), 1,
                         Pose{{0, 0, 0}, {0, KEEP, 40}}, 16},
        NonFiniteKeyCase{"NanEverywhereOnShortSegment",
                         makeKey(0, {NAN_F, NAN_F, NAN_F}, {NAN_F, NAN_F, NAN_F}), makeKey(0.04f), 0.02f,
                         Pose{{KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP}}, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// Every field of a segment in turn takes each awkward value; whatever the
// evaluation time, no output and no smoothed roll may become non-finite.
TEST(CameraPath, EvaluationNeverYieldsNonFiniteValues) {
    // Reset once and not per combination: the roll carries over, so a non-finite one would last
    // into the checks that follow.
    resetPath();
    const float awkward[] = {NAN_F, INF_F, -INF_F, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-40f, 0, -0.0f, 1e30f};
    const float times[] = {0, 1e-40f, 1, 2, FLT_MAX, -FLT_MAX};
    // Each key has seven numbers: fields 0 to 6 belong to the start key and 7 to 13 to the end
    // key. Field 9, for example, is 9 % 7 = 2, the end key's position[1].
    for (int field = 0; field < 14; ++field) {
        for (float value : awkward) {
            // Built anew for each value, so that one field at a time is odd.
            CameraSegment segment = makeSegment(makeKey(0, {1, 2, 3}, {10, 90, 5}), makeKey(2, {4, 5, 6}, {20, 0, 15}));
            CameraKey& key = field < 7 ? segment.start : segment.end;
            float* fields[] = {&key.time, &key.position[0], &key.position[1], &key.position[2],
                               &key.angles[0], &key.angles[1], &key.angles[2]};
            *fields[field % 7] = value;
            CameraScript script;
            // push_back copies the segment, so the odd value has to be in place before it.
            script.segments.push_back(segment);
            for (float t : times) {
                // Starts at the finite marker, so an output that is left unwritten passes the
                // checks.
                Pose pose;
                script.evaluate(t, pose.position.data(), pose.angles.data(), pathState);
                // evaluate writes nothing when the segment does not cover t; calling interpolate
                // directly puts the calculation through those times as well.
                segment.interpolate(t, pose.position.data(), pose.angles.data(), pathState);
                for (int i = 0; i < 3; ++i) {
                    ASSERT_TRUE(std::isfinite(pose.position[static_cast<size_t>(i)])) << field << " " << value << " " << t;
                    ASSERT_TRUE(std::isfinite(pose.angles[static_cast<size_t>(i)])) << field << " " << value << " " << t;
                }
                ASSERT_TRUE(std::isfinite(smoothedRoll())) << field << " " << value << " " << t;
                const float fraction = script.segmentFraction(t);
                // A NaN fraction fails each of these comparisons, and so fails the test.
                ASSERT_TRUE(fraction == -1 || (fraction >= 0 && fraction <= 1)) << field << " " << value << " " << t;
            }
        }
    }
}

}  // namespace
