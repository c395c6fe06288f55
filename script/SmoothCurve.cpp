/*
 * Shapes one piece of a curve between two keys. The velocity at each key is settled first, from
 * the piece's own chord and what lies beyond that key; the piece is then evaluated at a share, by
 * hermite for points and by bezierTurn for orientations. Velocities are per second while shares
 * run from 0 to 1, so both evaluators scale them by the piece's length.
 */
#include "script/SmoothCurve.h"

#include <cstddef>

namespace {

Vector3 scaled(const Vector3& v, double k) { return {v[0] * k, v[1] * k, v[2] * k}; }

Vector3 sum(const Vector3& a, const Vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// The shorter chord counts for more: with lengths 1 and 3 and velocities 4 and 0 the key gets (4 *
// 3 + 0 * 1) / 4 = 3. The two lengths must not add up to zero.
Vector3 keyVelocity(const Chord& in, const Chord& out) {
    const double total = in.length + out.length;
    return scaled(sum(scaled(in.velocity, out.length), scaled(out.velocity, in.length)), 1 / total);
}

// The joined velocity at a key, or nothing at an end.
bool joinedVelocity(const Chord& own, const CurveJoin& join, bool joinComesFirst, Vector3& velocity) {
    switch (join.kind) {
        case CurveJoin::Kind::SMOOTH:
            velocity = joinComesFirst ? keyVelocity(join.chord, own) : keyVelocity(own, join.chord);
            return true;
        case CurveJoin::Kind::STRAIGHT:
            velocity = join.chord.velocity;
            return true;
        case CurveJoin::Kind::END:
            break;
    }
    return false;
}

// No acceleration at a free end: (3 d - m_other) / 2.
Vector3 naturalEnd(const Chord& own, const Vector3& other) { return scaled(sum(scaled(own.velocity, 3), scaled(other, -1)), 0.5); }

}  // namespace

Tangents curveTangents(const Chord& own, const CurveJoin& before, const CurveJoin& after, const Rotation& endToStart) {
    Tangents tangents{own.velocity, own.velocity};
    const bool startJoined = joinedVelocity(own, before, true, tangents.start);
    const bool endJoined = joinedVelocity(own, after, false, tangents.end);
    // A free end is worked out from the joined one, so both joins are settled before this. The
    // joined tangent is in the other key's frame and has to be turned into this key's before it is
    // blended.
    if (startJoined && !endJoined) tangents.end = naturalEnd(own, endToStart.inverse().rotate(tangents.start));
    if (endJoined && !startJoined) tangents.start = naturalEnd(own, endToStart.rotate(tangents.end));
    return tangents;
}

Vector3 hermite(const Vector3& p0, const Vector3& m0, const Vector3& p1, const Vector3& m1, double length,
                double s) {
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1;
    const double h10 = (s3 - 2 * s2 + s) * length;
    const double h01 = -2 * s3 + 3 * s2;
    const double h11 = (s3 - s2) * length;
    Vector3 point;
    for (std::size_t i = 0; i < 3; ++i) point[i] = h00 * p0[i] + h10 * m0[i] + h01 * p1[i] + h11 * m1[i];
    return point;
}

// De Casteljau's construction with slerps in place of straight blends.
Rotation bezierTurn(const Rotation& q0, const Vector3& m0, const Rotation& q1, const Vector3& m1, double length,
                    double s) {
    // A cubic Bezier leaves its first point at three times the step to the second, so a third of
    // the length at rate m0 gives that rate at q0. The step from q1 runs backwards, hence the
    // minus.
    const Rotation c1 = q0 * Rotation::fromVector(scaled(m0, length / 3));
    const Rotation c2 = q1 * Rotation::fromVector(scaled(m1, -length / 3));
    const Rotation a = slerp(q0, c1, s);
    const Rotation b = slerp(c1, c2, s);
    const Rotation c = slerp(c2, q1, s);
    return slerp(slerp(a, b, s), slerp(b, c, s), s);
}

double easedShare(double s) { return s * s * (3 - 2 * s); }
