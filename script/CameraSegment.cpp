#include "script/CameraSegment.h"

#include <cmath>

#include "script/CameraPathState.h"
#include "script/PathValues.h"

namespace {

constexpr double ROLL_MIN_SEGMENT = 0.05;  // seconds; shorter segments keep their keys' roll
constexpr double TURN_ROLL_GAIN = 0.1f;    // deliberately the single-precision constant
// The roll is smoothed first-order: 15/16 of the previous roll, 1/16 of the new.
constexpr double PREVIOUS_ROLL_WEIGHT = 15;
constexpr double ROLL_SMOOTHING_SCALE = 0.0625;

double elapsedShare(const CameraSegment& segment, double t) {
    const double length = segment.length();
    return length == 0 ? 1 : (t - segment.start.time) / length;
}

// Banks the camera into turns: the yaw change over the segment, scaled down the
// later in the demo t lies, smoothed across evaluations. Skipped at t = 0, where
// the scaling has no value.
void rollFromTurning(const CameraSegment& segment, double t, float& roll, CameraPathState& state) {
    const double length = segment.length();
    if (length <= ROLL_MIN_SEGMENT || t == 0) return;
    const double turn = (static_cast<double>(segment.start.angles[1]) - segment.end.angles[1]) / t / length;
    float& smoothedRoll = state.smoothedRoll;
    const double smoothed = (turn * TURN_ROLL_GAIN + smoothedRoll * PREVIOUS_ROLL_WEIGHT) * ROLL_SMOOTHING_SCALE;
    if (storeFinite(smoothed, roll)) smoothedRoll = roll;
}

}  // namespace

bool CameraSegment::joins(const CameraSegment& next) const {
    for (int i = 0; i < 3; ++i) {
        if (end.position[i] != next.start.position[i] || end.angles[i] != next.start.angles[i]) return false;
    }
    return end.time == next.start.time;
}

bool CameraSegment::covers(float t) const {
    return std::isfinite(start.time) && std::isfinite(end.time) && start.time <= t && t <= end.time;
}

float CameraSegment::fraction(float t) const { return static_cast<float>(elapsedShare(*this, t)); }

void CameraSegment::interpolate(float t, float position[3], float angles[3], CameraPathState& state) const {
    const double share = elapsedShare(*this, t);
    for (int i = 0; i < 3; ++i) {
        storeFinite((1 - share) * start.position[i] + share * end.position[i], position[i]);
        storeFinite(blendAngle(start.angles[i], end.angles[i], share), angles[i]);
    }
    rollFromTurning(*this, t, angles[2], state);
}
