#pragma once

#include "script/CameraKey.h"

struct CameraPathState;

// The stretch of path between two keys; covers start.time to end.time inclusive.
struct CameraSegment {
    CameraKey start;
    CameraKey end;

    // Whether the path at t is taken from this segment: both times finite and
    // start.time <= t <= end.time. A key with a non-finite time sits nowhere on
    // the timeline, so its segment is never evaluated.
    bool covers(float t) const;
    // The elapsed share of the segment at t; 1 on a segment of zero length,
    // where the end key is the pose at that time.
    float fraction(float t) const;
    // Writes the pose at t along the straight line, the roll banked from the
    // turn through the run's state. An output whose computed value is not a
    // finite float keeps the value it had; a turning roll that is not finite
    // is not applied and leaves the smoothed roll as it was.
    void interpolate(float t, float position[3], float angles[3], CameraPathState& state) const;
    // Whether the segment's end key is where the next one starts: the same
    // time and pose, no cut between them.
    bool joins(const CameraSegment& next) const;
    double length() const { return static_cast<double>(end.time) - start.time; }
};
