/*
 * Works out the pose on a smooth segment by applying the same tangent rules twice, once to
 * positions and once to orientations. A chord function turns a segment into a length and a
 * velocity, and tangentsOf uses it on the segment and its neighbours alike. The position then
 * comes from hermite, and the orientation from bezierTurn, which is turned back into angles at the
 * end.
 */
#include "script/SmoothPose.h"

#include <cmath>

#include "script/PathValues.h"
#include "script/SmoothCurve.h"

namespace {

Vector3 positionOf(const CameraKey& key) { return {key.position[0], key.position[1], key.position[2]}; }

Rotation orientationOf(const CameraKey& key) { return Rotation::fromAngles(key.angles[0], key.angles[1], key.angles[2]); }

Chord positionChord(const CameraSegment& segment) {
    const double length = segment.length();
    const Vector3 from = positionOf(segment.start);
    const Vector3 to = positionOf(segment.end);
    return {length, {(to[0] - from[0]) / length, (to[1] - from[1]) / length, (to[2] - from[2]) / length}};
}

// A turn leaves its own axis in place, so this vector reads the same in the frames of both keys.
// That is why a neighbour's chord can be used at the key it shares with the segment.
Chord turnChord(const CameraSegment& segment) {
    const double length = segment.length();
    const Vector3 turn = orientationOf(segment.start).turnTo(orientationOf(segment.end));
    return {length, {turn[0] / length, turn[1] / length, turn[2] / length}};
}

// A neighbour of no length has no velocity to join with: the curve ends there.
CurveJoin joinWith(const CameraSegment* neighbour, PathKind kind, Chord (*chordOf)(const CameraSegment&)) {
    if (!neighbour || !(neighbour->length() > 0)) return {};
    return {kind == PathKind::SMOOTH ? CurveJoin::Kind::SMOOTH : CurveJoin::Kind::STRAIGHT, chordOf(*neighbour)};
}

Tangents tangentsOf(const CameraSegment& segment, const PathNeighbours& around, Chord (*chordOf)(const CameraSegment&),
                    const Rotation& endToStart) {
    return curveTangents(chordOf(segment), joinWith(around.before, around.beforeKind, chordOf),
                         joinWith(around.after, around.afterKind, chordOf), endToStart);
}

}  // namespace

void smoothPose(const CameraSegment& segment, const PathNeighbours& around, float t, float position[3],
                float angles[3]) {
    const double length = segment.length();
    // Written as a negation so that a NaN length is caught too, before anything divides by it.
    if (!(length > 0)) {
        // A segment of no length is its end key, as on a linear one.
        for (int i = 0; i < 3; ++i) {
            storeFinite(segment.end.position[i], position[i]);
            storeFinite(segment.end.angles[i], angles[i]);
        }
        return;
    }
    const double share = (t - segment.start.time) / length;
    const Tangents moves = tangentsOf(segment, around, positionChord, Rotation());
    const Vector3 point =
        hermite(positionOf(segment.start), moves.start, positionOf(segment.end), moves.end, length, share);

    const Rotation from = orientationOf(segment.start);
    const Rotation to = orientationOf(segment.end);
    // The product takes a vector of the end key's frame to the world and from there into the start
    // key's frame.
    const Tangents turns = tangentsOf(segment, around, turnChord, from.inverse() * to);
    const Rotation turned = bezierTurn(from, turns.start, to, turns.end, length, share);
    // The two sets of angles for one orientation lie 180 degrees apart in roll, so the roll
    // blended between the keys tells which set to take.
    const auto pose = turned.toAngles(blendAngle(segment.start.angles[2], segment.end.angles[2], share));
    for (size_t i = 0; i < 3; ++i) {
        storeFinite(point[i], position[i]);
        storeFinite(pose[i], angles[i]);
    }
}
