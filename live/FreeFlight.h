#pragma once

#include <cstdint>

#include <ace/Time_Value.h>

struct ClientInput;
struct FreeCamera;

// Free flight: the client's movement values fly the camera along its view.
constexpr double DEG_TO_RAD = 3.1415 / 180;   // the flight takes pi as 3.1415
constexpr float FLIGHT_SCALE = 0.0033333334f;  // world units per ms per unit of move (1/300)
constexpr int64_t FLIGHT_STEP_LIMIT_MS = 1000;  // longest step used as measured
constexpr int64_t FLIGHT_STEP_DEFAULT_MS = 10;  // used instead of a longer one

// The step length in milliseconds for the time elapsed since the previous
// step: a gap longer than the limit (a pause in flying) counts as one short
// step, so the camera does not leap.
int64_t flightStepMs(const ACE_Time_Value& elapsed);

// Flies the camera ms milliseconds with the input's moves along its view
// angles, which the camera then takes as its own.
void flyCamera(FreeCamera& camera, const ClientInput& input, int64_t ms);

// When the previous free-flight step was taken; the clock's epoch until
// the first step, so that step uses the default length.
struct FlightClock {
    ACE_Time_Value lastFlightTime;

    // The length of the step that ends now; remembers now as the last step.
    int64_t takeStep(const ACE_Time_Value& now);
    void reset() { *this = FlightClock(); }
};
