/*
 * Turns the client's movement values and the time since the previous step into a new camera pose:
 * FlightClock measures the gap, flightStepMs bounds it, and flyCamera moves the camera by the
 * result.
 */
#include "live/FreeFlight.h"

#include <cmath>

#include "live/FreeCamera.h"
#include "net/ClientInput.h"

int64_t flightStepMs(const ACE_Time_Value& elapsed) {
    // ACE keeps seconds and microseconds of one sign, so each truncates toward zero.
    const int64_t ms = static_cast<int64_t>(elapsed.usec()) / 1000 + static_cast<int64_t>(elapsed.sec()) * 1000;
    // A gap of exactly 1000 ms is used as measured; 1001 ms becomes 10.
    return ms > FLIGHT_STEP_LIMIT_MS ? FLIGHT_STEP_DEFAULT_MS : ms;
}

void flyCamera(FreeCamera& camera, const ClientInput& input, int64_t ms) {
    const double pitch = input.viewAngles[0] * DEG_TO_RAD;
    const double yaw = input.viewAngles[1] * DEG_TO_RAD;
    const double forward = input.forwardMove;
    const double side = input.sideMove;
    const double up = input.upMove;
    // With pitch and yaw 0, a forward move of 300 over 10 ms gives 300 * 10 / 300 = 10 units along
    // x. A positive pitch looks down, so flying forward then lowers z.
    const float velocity[3] = {
        static_cast<float>(std::cos(pitch) * (std::cos(yaw) * forward + std::sin(yaw) * side)),
        static_cast<float>(std::cos(pitch) * (std::sin(yaw) * forward - std::cos(yaw) * side)),
        static_cast<float>(up - std::sin(pitch) * forward),
    };
    for (int i = 0; i < 3; ++i) {
        camera.angles[i] = static_cast<float>(input.viewAngles[i]);
        camera.position[i] = static_cast<float>(static_cast<double>(camera.position[i]) +
                                                static_cast<double>(ms) * velocity[i] * FLIGHT_SCALE);
    }
}

int64_t FlightClock::takeStep(const ACE_Time_Value& now) {
    const int64_t ms = flightStepMs(now - lastFlightTime);
    lastFlightTime = now;
    return ms;
}
