#pragma once

#include "script/CameraSegment.h"
#include "script/KeySettings.h"

// The segments either side of a smooth one along the path; none where the
// path begins or ends, cuts, or leaves a gap.
struct PathNeighbours {
    const CameraSegment* before = nullptr;
    PathKind beforeKind = PathKind::LINEAR;
    const CameraSegment* after = nullptr;
    PathKind afterKind = PathKind::LINEAR;
};

// The pose at t on a smooth segment: the position on the curve through the
// keys, the orientation turning through each key's pitch, yaw and roll. An
// output whose value is not finite keeps the value it had.
void smoothPose(const CameraSegment& segment, const PathNeighbours& around, float t, float position[3],
                float angles[3]);
