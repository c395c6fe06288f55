#pragma once

#include "script/CameraKey.h"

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
    // Writes the pose at t. An output whose computed value is not a finite
    // float keeps the value it had; a turning roll that is not finite is not
    // applied and leaves the smoothed roll as it was.
    void interpolate(float t, float position[3], float angles[3]) const;
};
