#include "script/CameraScript.h"

#include <algorithm>

// The first segment in list order that covers t; at a time shared by two
// segments that is the earlier one, at its end key.
const CameraSegment* CameraScript::segmentAt(float t) const {
    const auto found =
        std::find_if(segments.begin(), segments.end(), [t](const CameraSegment& segment) { return segment.covers(t); });
    return found == segments.end() ? nullptr : &*found;
}

void CameraScript::evaluate(float t, float position[3], float angles[3]) const {
    if (const CameraSegment* segment = segmentAt(t)) segment->interpolate(t, position, angles);
}

float CameraScript::segmentFraction(float t) const {
    const CameraSegment* segment = segmentAt(t);
    return segment ? segment->fraction(t) : -1;
}
