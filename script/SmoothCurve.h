#pragma once

#include "script/Rotation.h"

// The curve of smooth segments: a cubic Hermite piece between each two keys,
// whose velocity at a key is shared by both pieces that meet there. The same
// rules shape positions, orientations (turns as rotation vectors) and the
// field of view.

// The straight way between two keys: its length in seconds and the mean
// velocity along it, per second.
struct Chord {
    double length = 0;
    Vector3 velocity = {0, 0, 0};
};

// What lies beyond one key of a piece: nothing (the path's first or last key,
// a cut, a gap), another smooth piece, or a straight segment.
struct CurveJoin {
    enum class Kind { END, SMOOTH, STRAIGHT };
    Kind kind = Kind::END;
    Chord chord;
};

struct Tangents {
    Vector3 start;  // velocity at the start key, in its frame
    Vector3 end;    // at the end key, in its frame
};

// The velocities at both keys of a piece. Between two smooth pieces: both
// chords averaged, each weighted by the other's length, so unevenly spaced
// keys do not make the speed jump (the weighting is exact for any quadratic
// through the three keys). Along a straight neighbour: its own velocity, so
// the camera leaves a straight stretch without a jolt. At an end: the
// velocity that leaves the curve without acceleration there (a natural end);
// a piece with two ends is the straight line at constant speed. endToStart
// turns a vector of the end key's frame into the start key's (identity for
// positions).
Tangents curveTangents(const Chord& own, const CurveJoin& before, const CurveJoin& after, const Rotation& endToStart);

// The point at share 0..1 of a piece from p0 to p1 with velocities m0, m1.
Vector3 hermite(const Vector3& p0, const Vector3& m0, const Vector3& p1, const Vector3& m1, double length,
                double share);

// The orientation at share 0..1 of a piece from q0 to q1 turning at rates m0
// and m1 (radians per second, in each key's frame): a spherical Bezier curve,
// whose rate of turn at each key is the given one.
Rotation bezierTurn(const Rotation& q0, const Vector3& m0, const Rotation& q1, const Vector3& m1, double length,
                    double share);

// A share that starts and ends at rest: 3s^2 - 2s^3.
double easedShare(double share);
