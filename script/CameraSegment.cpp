#include "script/CameraSegment.h"

#include <cmath>

#include "script/CameraPathState.h"

namespace {

constexpr double ROLL_MIN_SEGMENT = 0.05;  // seconds; shorter segments keep their keys' roll
constexpr double TURN_ROLL_GAIN = 0.1f;    // deliberately the single-precision constant
// The roll is smoothed first-order: 15/16 of the previous roll, 1/16 of the new.
constexpr double PREVIOUS_ROLL_WEIGHT = 15;
constexpr double ROLL_SMOOTHING_SCALE = 0.0625;

// Stores value when it narrows to a finite float; otherwise out keeps its value,
// so a key holding nan or inf never spreads into the camera pose.
bool storeFinite(double value, float& out) {
    const float narrowed = static_cast<float>(value);
    if (!std::isfinite(narrowed)) return false;
    out = narrowed;
    return true;
}

double lengthOf(const CameraSegment& segment) { return static_cast<double>(segment.end.time) - segment.start.time; }

double elapsedShare(const CameraSegment& segment, double t) {
    const double length = lengthOf(segment);
    return length == 0 ? 1 : (t - segment.start.time) / length;
}

// Blends two angles along the smaller arc between them; for keys within 0..360
// the result lies in 0..360, both ends included.
double blendAngle(double from, double to, double share) {
    if (to - from > 180) from += 360;
    if (to - from < -180) from -= 360;
    double angle = (1 - share) * from + share * to;
    if (angle < 0) angle += 360;
    if (angle > 360) angle -= 360;
    return angle;
}

// Banks the camera into turns: the yaw change over the segment, scaled down the
// later in the demo t lies, smoothed across evaluations. Skipped at t = 0, where
// the scaling has no value.
void rollFromTurning(const CameraSegment& segment, double t, float& roll) {
    const double length = lengthOf(segment);
    if (length <= ROLL_MIN_SEGMENT || t == 0) return;
    const double turn = (static_cast<double>(segment.start.angles[1]) - segment.end.angles[1]) / t / length;
    float& smoothedRoll = CameraPathState::global().smoothedRoll;
    const double smoothed = (turn * TURN_ROLL_GAIN + smoothedRoll * PREVIOUS_ROLL_WEIGHT) * ROLL_SMOOTHING_SCALE;
    if (storeFinite(smoothed, roll)) smoothedRoll = roll;
}

}  // namespace

bool CameraSegment::covers(float t) const {
    return std::isfinite(start.time) && std::isfinite(end.time) && start.time <= t && t <= end.time;
}

float CameraSegment::fraction(float t) const { return static_cast<float>(elapsedShare(*this, t)); }

void CameraSegment::interpolate(float t, float position[3], float angles[3]) const {
    const double share = elapsedShare(*this, t);
    for (int i = 0; i < 3; ++i) {
        storeFinite((1 - share) * start.position[i] + share * end.position[i], position[i]);
        storeFinite(blendAngle(start.angles[i], end.angles[i], share), angles[i]);
    }
    rollFromTurning(*this, t, angles[2]);
}
