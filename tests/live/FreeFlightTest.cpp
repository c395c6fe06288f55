/*
 * Checks free flight in two halves: how far one step moves the camera, and how long that step is.
 * The movement tests hand flyCamera() a made-up client input and a length in milliseconds, then
 * compare the camera with the expected position. The timing tests feed flightStepMs() and
 * FlightClock with fixed times, so no result depends on the real clock.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "live/FreeCamera.h"
#include "live/FreeFlight.h"
#include "net/ClientInput.h"
#include "support/ProcessState.h"

namespace {

// Distances follow from move × ms / 300: forward 200 for 30 ms gives 20 units, and 300 for 1 ms
// gives 1. A tolerance of 0 demands the exact float; cases whose sine or cosine is inexact allow a
// small error.
struct FlightCase {
    const char* name;
    double pitch, yaw;
    int16_t forward, side, up;
    int64_t ms;
    float dx, dy, dz;  // expected movement
    float tolerance;
};

class FreeFlightStepTest : public ::testing::TestWithParam<FlightCase> {};

ClientInput movement(double pitch, double yaw, int16_t forward, int16_t side, int16_t up) {
    ClientInput input;
    input.hasMove = true;
    input.viewAngles[0] = pitch;
    input.viewAngles[1] = yaw;
    input.forwardMove = forward;
    input.sideMove = side;
    input.upMove = up;
    return input;
}

TEST_P(FreeFlightStepTest, MovesAlongTheViewForTheStepLength) {
    const FlightCase& c = GetParam();
    FreeCamera camera;
    camera.position[0] = 100;
    camera.position[1] = -50;
    camera.position[2] = 24;
    flyCamera(camera, movement(c.pitch, c.yaw, c.forward, c.side, c.up), c.ms);
    EXPECT_NEAR(camera.position[0], 100 + c.dx, c.tolerance);
    EXPECT_NEAR(camera.position[1], -50 + c.dy, c.tolerance);
    EXPECT_NEAR(camera.position[2], 24 + c.dz, c.tolerance);
    // The camera takes over the input's angles unchanged apart from the narrowing to float, even
    // when the step is 0 ms.
    EXPECT_EQ(camera.angles[0], static_cast<float>(c.pitch));
    EXPECT_EQ(camera.angles[1], static_cast<float>(c.yaw));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FreeFlightStepTest,
    ::testing::Values(FlightCase{"Forward200Yaw0For30ms", 0, 0, 200, 0, 0, 30, 20, 0, 0, 0},
                      FlightCase{"Forward300Yaw90For1ms", 0, 90, 300, 0, 0, 1, 0, 1, 0, 1e-4f},
                      FlightCase{"Side300Yaw0For1ms", 0, 0, 0, 300, 0, 1, 0, -1, 0, 0},
                      FlightCase{"Side300Yaw90For1ms", 0, 90, 0, 300, 0, 1, 1, 0, 0, 1e-4f},
                      FlightCase{"Up300For10ms", 0, 0, 0, 0, 300, 10, 0, 0, 10, 0},
                      FlightCase{"LookingUpPitch330Forward300For1ms", 330, 0, 300, 0, 0, 1, 0.866f, 0, 0.5f, 1e-3f},
                      FlightCase{"LookingDownPitch30Forward300For1ms", 30, 0, 300, 0, 0, 1, 0.866f, 0, -0.5f, 1e-3f},
                      FlightCase{"Backward300For10ms", 0, 0, -300, 0, 0, 10, -10, 0, 0, 0},
                      FlightCase{"ZeroStepStaysPut", 0, 0, 300, 300, 300, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<FlightCase>& info) { return std::string(info.param.name); });

TEST(FreeFlightTest, SumIsFormedInDoubleAndOnlyTheResultStoredAsFloat) {
    // Above 2^24 floats lie 2 apart. A step of 3 ms at forward 100 is
    // 1.0000000242 units, which as a float is exactly 1: the float sum would
    // be the tie 2^24 + 1 and round to even, 2^24. Formed in double the sum
    // lies just past the tie and rounds up.
    FreeCamera camera;
    camera.position[0] = 16777216.0f;
    flyCamera(camera, movement(0, 0, 100, 0, 0), 3);
    EXPECT_EQ(camera.position[0], 16777218.0f);
}

struct StepCase {
    int64_t seconds;
    int64_t microseconds;
    int64_t ms;
};

class FlightStepLengthTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FlightStepLengthTest, UsesTheMeasuredStepUpToOneSecond) {
    const StepCase& c = GetParam();
    EXPECT_EQ(flightStepMs(ACE_Time_Value(static_cast<time_t>(c.seconds), static_cast<suseconds_t>(c.microseconds))),
              c.ms);
}

// Microseconds are cut to whole milliseconds before the limit is applied: 1 s + 999 µs still
// counts as 1000 ms, while 1 s + 1000 µs is 1001 ms and falls back to 10. Negative steps have no
// such fallback and come through as they are.
INSTANTIATE_TEST_SUITE_P(Elapsed, FlightStepLengthTest,
                         ::testing::Values(StepCase{0, 0, 0}, StepCase{0, 999, 0}, StepCase{0, 30000, 30},
                                           StepCase{0, 30999, 30}, StepCase{1, 0, 1000}, StepCase{1, 999, 1000},
                                           StepCase{1, 1000, 10}, StepCase{1, 500000, 10},
                                           StepCase{1700000000, 0, 10},  // since the epoch
                                           StepCase{0, -500000, -500}, StepCase{-3, 0, -3000}));

TEST(FlightClockTest, FirstStepFromTheEpochIsTheDefaultThenStepsAreMeasured) {
    resetProcessState();
    FlightClock clock;
    const ACE_Time_Value start(1700000000, 250000);
    EXPECT_EQ(clock.takeStep(start), FLIGHT_STEP_DEFAULT_MS);
    EXPECT_EQ(clock.takeStep(start + ACE_Time_Value(0, 30000)), 30);
    EXPECT_EQ(clock.takeStep(start + ACE_Time_Value(1, 30000)), 1000);
    // The clock moves on even when the default replaces the measured step, so the next step counts
    // from this call.
    EXPECT_EQ(clock.takeStep(start + ACE_Time_Value(2, 31000)), 10);  // 1001 ms
    EXPECT_EQ(clock.lastFlightTime, start + ACE_Time_Value(2, 31000));
}

}  // namespace
