#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

#include "script/AimPoints.h"
#include "script/CameraScript.h"
#include "script/Rotation.h"
#include "script/ScriptFixtures.h"

namespace {

using ::operator<<;

constexpr double MS = 0.001;
constexpr double PI = 3.14159265358979323846;

struct Sample {
    Vector3 position;
    Rotation orientation;
    Vec3 angles;
};

CameraScript scriptOf(const std::string& text) {
    CameraScript script;
    const ScriptLoad loaded = script.read(text, "test");
    EXPECT_TRUE(loaded) << loaded.error;
    return script;
}

Sample sampleAt(const CameraScript& script, double t) {
    CameraPathState state;
    float position[3] = {0, 0, 0};
    float angles[3] = {0, 0, 0};
    script.evaluate(static_cast<float>(t), position, angles, state);
    return {{position[0], position[1], position[2]},
            Rotation::fromAngles(angles[0], angles[1], angles[2]),
            {angles[0], angles[1], angles[2]}};
}

double length(const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

Vector3 difference(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Vector3 velocity(const CameraScript& script, double from, double to) {
    const Vector3 d = difference(sampleAt(script, to).position, sampleAt(script, from).position);
    return {d[0] / (to - from), d[1] / (to - from), d[2] / (to - from)};
}

// Radians per second, in the world's frame.
Vector3 turnRate(const CameraScript& script, double from, double to) {
    const Rotation a = sampleAt(script, from).orientation;
    const Vector3 turn = a.rotate(a.turnTo(sampleAt(script, to).orientation));
    return {turn[0] / (to - from), turn[1] / (to - from), turn[2] / (to - from)};
}

// The change of velocity across t, measured over 1 ms either side.
double velocityJump(const CameraScript& script, double t) {
    return length(difference(velocity(script, t, t + MS), velocity(script, t - MS, t)));
}

double turnRateJump(const CameraScript& script, double t) {
    return length(difference(turnRate(script, t, t + MS), turnRate(script, t - MS, t)));
}

double angleBetween(const Rotation& a, const Rotation& b) { return length(a.turnTo(b)); }

double circularStep(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360);
    return d > 180 ? 360 - d : d;
}

// The largest step of any of the three angles, and of the orientation
// itself, between samples 1 ms apart over a stretch.
void largestSteps(const CameraScript& script, double from, double to, double& angleStep, double& turnStep) {
    angleStep = turnStep = 0;
    Sample previous = sampleAt(script, from);
    for (double t = from + MS; t <= to; t += MS) {
        const Sample now = sampleAt(script, t);
        for (size_t i = 0; i < 3; ++i) angleStep = std::max(angleStep, circularStep(now.angles[i], previous.angles[i]));
        turnStep = std::max(turnStep, angleBetween(now.orientation, previous.orientation));
        previous = now;
    }
}

std::string key(double t, const Vector3& p, const Vec3& a) {
    char text[200];
    std::snprintf(text, sizeof text, "%.6f:(%.6f,%.6f,%.6f)->(%.6f,%.6f,%.6f)   ", t, p[0], p[1], p[2], a[0], a[1], a[2]);
    return text;
}

// Lines joining consecutive keys, each shared key in both lines.
std::string through(const std::vector<std::string>& keys) {
    std::string text;
    for (size_t i = 1; i < keys.size(); ++i) text += keys[i - 1] + keys[i] + "\n";
    return text;
}

// Five keys 2 s apart turning 90 degrees each, as a camera circling a room.
const std::string FIVE_KEYS = through({key(1, {0, 0, 0}, {0, 0, 0}), key(3, {200, 0, 0}, {10, 90, 0}),
                                       key(5, {200, 200, 50}, {0, 180, 0}), key(7, {0, 200, 0}, {-10, 270, 0}),
                                       key(9, {0, 0, 0}, {0, 0, 0})});

struct CurveCase {
    const char* name;
    std::string text;
    std::function<void(const CameraScript&)> check;
};

class CurveProperties : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveProperties, Hold) { GetParam().check(scriptOf(GetParam().text)); }

const CurveCase CURVE_CASES[] = {
    {"PassesThroughEveryKeyAtItsTime", FIVE_KEYS + "path smooth\n",
     [](const CameraScript& script) {
         for (const CameraKey& key : keysOf(script)) {
             const Sample at = sampleAt(script, key.time);
             EXPECT_LT(length(difference(at.position, {key.position[0], key.position[1], key.position[2]})), 1e-3)
                 << key;
             EXPECT_LT(angleBetween(at.orientation, Rotation::fromAngles(key.angles[0], key.angles[1], key.angles[2])),
                       1e-5)
                 << key;
         }
     }},
    {"VelocityAndTurnRateContinuousAtKeys", FIVE_KEYS + "path smooth\n",
     [](const CameraScript& script) {
         for (double t : {3.0, 5.0, 7.0}) {
             const double speed = length(velocity(script, t, t + MS));
             EXPECT_GT(speed, 50) << t;
             EXPECT_LT(velocityJump(script, t), 0.01 * speed) << t;
             EXPECT_LT(turnRateJump(script, t), 0.01) << t;
         }
     }},
    {"LinearPathJoltsAtTheSameKeys", FIVE_KEYS,
     [](const CameraScript& script) {
         // The same check fails on the straight path, so it can tell the two apart.
         for (double t : {3.0, 5.0, 7.0}) EXPECT_GT(velocityJump(script, t), 50) << t;
     }},
    {"SpeedDoesNotJumpWhereKeysAreUnevenlySpaced",
     through({key(0, {0, 0, 0}, {0, 0, 0}), key(1, {100, 0, 0}, {0, 0, 0}), key(5, {500, 0, 0}, {0, 0, 0}),
              key(5.5, {550, 0, 0}, {0, 0, 0})}) +
         "path smooth\n",
     [](const CameraScript& script) {
         // Keys on a line at 100 units a second: the curve keeps that speed throughout.
         for (double t = 0.25; t < 5.5; t += 0.25) EXPECT_NEAR(length(velocity(script, t - MS, t)), 100, 0.5) << t;
         for (double t : {1.0, 5.0}) EXPECT_LT(velocityJump(script, t), 0.5) << t;
     }},
    {"YawTurnsAcrossNorthTheShortWay",
     through({key(0, {0, 0, 0}, {0, 350, 0}), key(2, {0, 0, 0}, {0, 10, 0})}) + "path smooth\n",
     [](const CameraScript& script) {
         EXPECT_NEAR(circularStep(sampleAt(script, 1).angles[1], 0), 0, 1e-3);
         for (double t = 0; t <= 2; t += 0.1) EXPECT_LE(circularStep(sampleAt(script, t).angles[1], 0), 10.001) << t;
     }},
    {"PitchPassesStraightDownWithoutAFlip",
     through({key(0, {0, 0, 0}, {60, 30, 0}), key(2, {0, 0, 0}, {120, 30, 0}), key(4, {0, 0, 0}, {150, 30, 0})}) +
         "path smooth\n",
     [](const CameraScript& script) {
         double angleStep = 0, turnStep = 0;
         largestSteps(script, 0, 4, angleStep, turnStep);
         EXPECT_LT(turnStep, 0.1 * PI / 180);  // never more than 0.1 degrees in 1 ms
         EXPECT_LT(angleStep, 0.1);            // and no angle leaps to the other side
         EXPECT_LT(sampleAt(script, 0.5).angles[0], 90);  // it does pass the vertical
         EXPECT_GT(sampleAt(script, 1.5).angles[0], 90);
     }},
    {"PitchPassesStraightUpWithoutAFlip",
     through({key(0, {0, 0, 0}, {300, 200, 10}), key(2, {0, 0, 0}, {240, 200, 10})}) + "path smooth\n",
     [](const CameraScript& script) {
         double angleStep = 0, turnStep = 0;
         largestSteps(script, 0, 2, angleStep, turnStep);
         EXPECT_LT(turnStep, 0.1 * PI / 180);
         EXPECT_LT(angleStep, 0.1);
         // Straight up at the middle, where the angles are ambiguous, they stay continuous too.
         EXPECT_EQ(sampleAt(script, 1).angles, (Vec3{270, 200, 10}));
     }},
    {"RollIsTheKeysOwn",
     through({key(0, {0, 0, 0}, {0, 90, 0}), key(2, {0, 0, 0}, {0, 90, 30})}) + "path smooth\n",
     [](const CameraScript& script) {
         EXPECT_NEAR(sampleAt(script, 1).angles[2], 15, 1e-3);
         EXPECT_NEAR(sampleAt(script, 2).angles[2], 30, 1e-3);
     }},
    {"ACutStaysACut",
     through({key(0, {0, 0, 0}, {0, 0, 0}), key(2, {100, 0, 0}, {0, 0, 0})}) +
         through({key(2, {500, 0, 0}, {0, 90, 0}), key(4, {600, 100, 0}, {0, 180, 0})}) + "path smooth\n",
     [](const CameraScript& script) {
         EXPECT_NEAR(sampleAt(script, 2).position[0], 100, 1e-3);
         EXPECT_NEAR(sampleAt(script, 2 + MS).position[0], 500, 1);
         // Each side ends as a segment on its own would: at its chord's speed, no pull across the cut.
         EXPECT_NEAR(velocity(script, 2 - MS, 2)[0], 50, 0.5);
         EXPECT_NEAR(velocity(script, 0, MS)[0], 50, 0.5);
     }},
    {"ASegmentOfNoLengthIsItsEndKey",
     through({key(0, {0, 0, 0}, {0, 0, 0}), key(2, {100, 0, 0}, {0, 90, 0}), key(2, {300, 0, 0}, {0, 180, 0}),
              key(4, {300, 200, 0}, {0, 270, 0})}) +
         "path smooth\n",
     [](const CameraScript& script) {
         // At 2 s the first segment ends on its key; the next ones start from the zero-length one's end.
         EXPECT_NEAR(sampleAt(script, 2).position[0], 100, 1e-3);
         EXPECT_NEAR(sampleAt(script, 2 + MS).position[0], 300, 1);
         for (double t = 0; t <= 4; t += 0.01) {
             for (double c : sampleAt(script, t).position) EXPECT_TRUE(std::isfinite(c)) << t;
         }
     }},
    {"MixedLinearAndSmooth",
     through({key(0, {0, 0, 0}, {0, 0, 0}), key(2, {200, 0, 0}, {0, 0, 0}), key(4, {200, 200, 0}, {0, 90, 0}),
              key(6, {0, 200, 0}, {0, 180, 0})}) +
         "key 2.000000 path smooth\n",
     [](const CameraScript& script) {
         // The linear segments move as they always have, straight at constant speed.
         for (double t : {0.5, 1.0, 1.5}) EXPECT_NEAR(sampleAt(script, t).position[0], 100 * t, 1e-3) << t;
         for (double t : {4.5, 5.0}) EXPECT_NEAR(sampleAt(script, t).position[1], 200, 1e-3) << t;
         // The smooth one leaves and meets them at their velocity.
         EXPECT_LT(velocityJump(script, 2), 1);
         EXPECT_LT(velocityJump(script, 4), 1);
         EXPECT_NE(sampleAt(script, 3).position[0], 200);  // and is a curve, not the line
     }},
};

INSTANTIATE_TEST_SUITE_P(SmoothPath, CurveProperties, ::testing::ValuesIn(CURVE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A target that stands still at one place.
class StillTarget : public AimPoints {
public:
    bool originOf(int entity, double origin[3]) const override {
        origin[0] = origin[1] = origin[2] = 100;
        return entity == 1;
    }
};

// Every field of the middle key of three smooth segments, which zoom and
// look at a target, in turn takes each awkward value: whatever the time, no
// output may become non-finite, nor the field of view leave its bounds.
TEST(SmoothPath, EvaluationNeverYieldsNonFiniteValues) {
    const float awkward[] = {NAN, INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-40f, 0, -0.0f, 1e30f};
    const float times[] = {0, 1e-40f, 1, 2, 3, 4, 5, FLT_MAX, -FLT_MAX, NAN};
    const StillTarget target;
    for (int field = 0; field < 7; ++field) {
        for (float value : awkward) {
            CameraKey middle = makeKey(2, {4, 5, 6}, {20, 0, 15});
            float* fields[] = {&middle.time, &middle.position[0], &middle.position[1], &middle.position[2],
                               &middle.angles[0], &middle.angles[1], &middle.angles[2]};
            *fields[field] = value;
            CameraScript script = scriptThrough({makeKey(0, {1, 2, 3}, {10, 90, 5}), makeKey(1, {2, 2, 2}, {0, 45, 0}),
                                                 middle, makeKey(4, {9, 9, 9}, {80, 270, 0})});
            script.path = PathKind::SMOOTH;
            script.settings[1].fov = 20;
            script.settings[1].look = 1;
            script.settings[4].fov = 170;
            CameraPathState state;
            for (float t : times) {
                float position[3] = {0, 0, 0}, angles[3] = {0, 0, 0};
                script.evaluate(t, position, angles, state, &target);
                for (int i = 0; i < 3; ++i) {
                    ASSERT_TRUE(std::isfinite(position[i])) << field << " " << value << " " << t;
                    ASSERT_TRUE(std::isfinite(angles[i])) << field << " " << value << " " << t;
                }
                const float fov = script.fovAt(t);
                ASSERT_TRUE(fov >= 10 && fov <= 170) << field << " " << value << " " << t;
            }
        }
    }
}

}  // namespace
