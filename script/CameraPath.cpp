#include <algorithm>
#include <cmath>
#include <iterator>

#include "script/AimPoints.h"
#include "script/CameraScript.h"
#include "script/PathValues.h"
#include "script/Rotation.h"
#include "script/SmoothCurve.h"
#include "script/SmoothPose.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREES = 180 / PI;
constexpr double NEAREST_AIM = 1e-3;  // world units: closer than this a target gives no direction

// The orientation that looks from the camera at the entity, keeping the roll;
// false where the entity is nowhere yet or stands on the camera.
bool aimedAt(std::optional<int> entity, const float position[3], double roll, const AimPoints& aims, Rotation& aim) {
    double target[3];
    if (!entity || !aims.originOf(*entity, target)) return false;
    const double dx = target[0] - position[0];
    const double dy = target[1] - position[1];
    const double dz = target[2] - position[2];
    const double horizontal = std::hypot(dx, dy);
    if (std::hypot(horizontal, dz) < NEAREST_AIM) return false;
    aim = Rotation::fromAngles(-std::atan2(dz, horizontal) * DEGREES, std::atan2(dy, dx) * DEGREES, roll);
    return true;
}

}  // namespace

// The first segment in list order that covers t; at a time shared by two
// segments that is the earlier one, at its end key.
std::list<CameraSegment>::const_iterator CameraScript::segmentAt(float t) const {
    return std::find_if(segments.begin(), segments.end(), [t](const CameraSegment& segment) { return segment.covers(t); });
}

bool CameraScript::evaluate(float t, float position[3], float angles[3], CameraPathState& state,
                            const AimPoints* aims) const {
    const auto segment = segmentAt(t);
    if (segment == segments.end()) return false;
    const PathKind kind = kindOf(*segment);
    if (kind == PathKind::LINEAR) {
        segment->interpolate(t, position, angles, state);
    } else {
        PathNeighbours around;
        if (segment != segments.begin() && std::prev(segment)->joins(*segment)) {
            around.before = &*std::prev(segment);
            around.beforeKind = kindOf(*around.before);
        }
        if (std::next(segment) != segments.end() && segment->joins(*std::next(segment))) {
            around.after = &*std::next(segment);
            around.afterKind = kindOf(*around.after);
        }
        smoothPose(*segment, around, t, position, angles);
    }
    if (!aims) return true;
    // Towards a key that looks, or away from one, the view blends between the
    // aim and the path's own orientation over the segment.
    const std::optional<int> fromLook = lookOf(segment->start.time);
    const std::optional<int> toLook = lookOf(segment->end.time);
    if (!fromLook && !toLook) return true;
    Rotation from = Rotation::fromAngles(angles[0], angles[1], angles[2]);
    Rotation to = from;
    const bool fromAims = aimedAt(fromLook, position, angles[2], *aims, from);
    const bool toAims = aimedAt(toLook, position, angles[2], *aims, to);
    if (!fromAims && !toAims) return true;
    const double share = segment->fraction(t);
    const bool sameAim = fromAims && toAims && fromLook == toLook;
    const Rotation view = sameAim ? from : slerp(from, to, kind == PathKind::SMOOTH ? easedShare(share) : share);
    const auto viewAngles = view.toAngles(angles[2]);
    for (size_t i = 0; i < 3; ++i) storeFinite(viewAngles[i], angles[i]);
    return true;
}

float CameraScript::segmentFraction(float t) const {
    const auto segment = segmentAt(t);
    return segment == segments.end() ? -1 : segment->fraction(t);
}
