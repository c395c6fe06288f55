// The film's clock against the integral of 1/speed, worked out by hand for
// speeds that step and ramp between keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "script/CameraScript.h"
#include "script/FilmClock.h"
#include "script/ScriptFixtures.h"

namespace {

using ::operator<<;

// The film seconds of a stretch whose speed goes straight from a to b over
// length seconds of the timeline: the integral of 1/speed.
double rampFilm(double a, double b, double length) {
    return a == b ? length / a : length / (b - a) * std::log(b / a);
}

CameraScript scriptOf(const std::string& options) {
    const std::string keys =
        "1:(0,0,0)->(0,0,0)   2:(0,0,0)->(0,0,0)   \n2:(0,0,0)->(0,0,0)   2.1:(0,0,0)->(0,0,0)   \n"
        "2.1:(0,0,0)->(0,0,0)   4:(0,0,0)->(0,0,0)   \n4:(0,0,0)->(0,0,0)   4.1:(0,0,0)->(0,0,0)   \n"
        "4.1:(0,0,0)->(0,0,0)   6:(0,0,0)->(0,0,0)   \n6:(0,0,0)->(0,0,0)   10:(0,0,0)->(0,0,0)   \n";
    CameraScript read;
    const ScriptLoad loaded = read.read(keys + options, "film.pvk");
    EXPECT_TRUE(loaded) << loaded.error;
    return read;
}

struct FilmCase {
    const char* name;
    std::string options;
    double at;
    double film;  // from the clock's start at 1 s
};

class FilmTimeTable : public ::testing::TestWithParam<FilmCase> {};

TEST_P(FilmTimeTable, IsTheIntegralOfOneOverSpeed) {
    const FilmCase& row = GetParam();
    const CameraScript script = scriptOf(row.options);
    const FilmClock clock(script, 1);
    EXPECT_NEAR(clock.filmAt(row.at) - 1, row.film, 1e-7) << "t = " << row.at;
    // Back from film to the timeline.
    EXPECT_NEAR(clock.timelineAt(clock.filmAt(row.at), 1, 10), row.at, 1e-6);
}

// A step: speed 1 to 2 s, down to 0.25 by 2.1 s, held to 4 s, back up to 1 by 4.1 s.
const std::string STEP = "key 2 speed 1\nkey 2.1 speed 0.25\nkey 4 speed 0.25\nkey 4.1 speed 1\n";
const double STEP_DOWN = rampFilm(1, 0.25, 2.1f - 2.0f);
const double SLOW = (4.0 - double{2.1f}) / 0.25;
const double STEP_UP = rampFilm(0.25, 1, 4.1f - 4.0f);

INSTANTIATE_TEST_SUITE_P(
    Speeds, FilmTimeTable,
    ::testing::Values(
        FilmCase{"NoSpeedIsTheTimeline", "", 7, 6},
        FilmCase{"OneKeyHoldsEverywhereFromTheStart", "key 4 speed 0.5\n", 3, 4},
        FilmCase{"StepBeforeIt", STEP, 1.5, 0.5},
        FilmCase{"StepInItsFall", STEP, 2.05, 1 + rampFilm(1, 0.625, 0.05)},
        FilmCase{"StepAtItsSlowStretch", STEP, 2.1f, 1 + STEP_DOWN},
        FilmCase{"StepInItsSlowStretch", STEP, 3, 1 + STEP_DOWN + (3 - double{2.1f}) / 0.25},
        FilmCase{"StepAfterIt", STEP, 8, 1 + STEP_DOWN + SLOW + STEP_UP + (8 - double{4.1f})},
        // A ramp from 2 (fast) at 2 s to 0.5 at 6 s, held after.
        FilmCase{"RampHalfway", "key 2 speed 2\nkey 6 speed 0.5\n", 4, 0.5 + rampFilm(2, 1.25, 2)},
        FilmCase{"RampAfterIt", "key 2 speed 2\nkey 6 speed 0.5\n", 7, 0.5 + rampFilm(2, 0.5, 4) + 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilmClock, ASmoothRampMatchesItsIntegralTakenFinely) {
    const CameraScript script = scriptOf("path smooth\nkey 2 speed 1\nkey 4 speed 0.2\nkey 6 speed 3\n");
    const FilmClock clock(script, 1);
    double film = 0;
    const int steps = 200000;
    const double h = 9.0 / steps;
    for (int i = 0; i < steps; ++i) film += h / script.speedAt(static_cast<float>(1 + (i + 0.5) * h));
    EXPECT_NEAR(clock.filmAt(10) - 1, film, 1e-4);
}

// A key whose time no float holds (1e50 reads as infinity) is never reached:
// the speed holds at the key before it, and nothing becomes non-finite.
TEST(FilmClock, AKeyBeyondEveryFloatIsNeverReached) {
    CameraScript script;
    ASSERT_TRUE(script.read("0:(0,0,0)->(0,0,0)   1e50:(0,0,0)->(0,0,0)   \npath smooth\n"
                            "key 0 fov 30 speed 0.5\nkey 1e50 fov 170 speed 2\n",
                            "far.pvk"));
    for (const float t : {0.0f, 1.0f, 1e30f, INFINITY}) {
        EXPECT_EQ(script.fovAt(t), t == INFINITY ? 170 : 30) << t;
        EXPECT_EQ(script.speedAt(t), t == INFINITY ? 2 : 0.5f) << t;
    }
    const FilmClock clock(script, 0);
    EXPECT_DOUBLE_EQ(clock.filmAt(10), 20);
    EXPECT_DOUBLE_EQ(clock.timelineAt(20, 0, 100), 10);
}

TEST(FilmClock, SpeedOneEverywhereIsUniform) {
    EXPECT_TRUE(FilmClock(scriptOf(""), 1).uniform());
    EXPECT_TRUE(FilmClock(scriptOf("key 2 speed 1\nkey 6 speed 1.0\n"), 1).uniform());
    const FilmClock slow(scriptOf("key 2 speed 0.5\n"), 1);
    EXPECT_FALSE(slow.uniform());
    // Nothing is gathered before the start, and a time that is no number has no delay.
    EXPECT_EQ(slow.delayAt(0.5), 0);
    EXPECT_EQ(slow.delayAt(NAN), 0);
}

}  // namespace
