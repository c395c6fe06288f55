/*
 * Holds turns as quaternions and converts them to and from angles in degrees and rotation vectors
 * in radians, whose length is the angle and whose direction is the axis. slerp joins these pieces:
 * turnTo gives the vector between two turns, and fromVector rebuilds a turn from a share of it.
 */
#include "script/Rotation.h"

#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double RADIANS = PI / 180;
constexpr double TINY_ANGLE = 1e-12;  // radians: below it a turn has no axis to speak of

Rotation about(double angle, double ax, double ay, double az) {
    const double s = std::sin(angle / 2);
    return {std::cos(angle / 2), ax * s, ay * s, az * s};
}

double wrapped(double degrees) {
    double angle = std::fmod(degrees, 360);
    if (angle < 0) angle += 360;
    // Adding 360 to a tiny negative remainder such as -1e-20 rounds to 360 itself, which has to
    // become 0 to keep the result below 360.
    return angle >= 360 ? 0 : angle;
}

// For 350 and 10 the wrapped difference is 340, so the distance is 20.
double circularDistance(double a, double b) {
    const double d = wrapped(a - b);
    return d > 180 ? 360 - d : d;
}

double dot(const Rotation& a, const Rotation& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Rotation Rotation::fromAngles(double pitch, double yaw, double roll) {
    // The rightmost factor acts first: roll about x, then pitch about y, then yaw about z.
    // toAngles relies on this order.
    return about(yaw * RADIANS, 0, 0, 1) * about(pitch * RADIANS, 0, 1, 0) * about(roll * RADIANS, 1, 0, 0);
}

Rotation Rotation::fromVector(const Vector3& v) {
    const double angle = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (angle < TINY_ANGLE) return {1, 0, 0, 0};
    return about(angle, v[0] / angle, v[1] / angle, v[2] / angle);
}

Rotation Rotation::operator*(const Rotation& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vector3 Rotation::rotate(const Vector3& v) const {
    const Rotation turned = *this * Rotation{0, v[0], v[1], v[2]} * inverse();
    return {turned.x, turned.y, turned.z};
}

Vector3 Rotation::direction() const { return rotate({1, 0, 0}); }

Vector3 Rotation::turnTo(const Rotation& other) const {
    Rotation turn = inverse() * other;
    // A quaternion and its negative are the same turn; a w of at least 0 picks the shorter way, so
    // 270 degrees becomes 90 about the opposite axis.
    if (turn.w < 0) turn = {-turn.w, -turn.x, -turn.y, -turn.z};
    const double sine = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
    const double angle = 2 * std::atan2(sine, turn.w);
    // For a tiny turn the sine is about half the angle, so the ratio tends to 2 and a division by
    // zero is avoided.
    const double scale = sine < TINY_ANGLE ? 2 : angle / sine;
    return {turn.x * scale, turn.y * scale, turn.z * scale};
}

std::array<double, 3> Rotation::toAngles(double nearRoll) const {
    const double norm = std::sqrt(dot(*this, *this));
    const Rotation q = {w / norm, x / norm, y / norm, z / norm};
    // The columns of the rotation matrix the angles are read from.
    const Vector3 forward = q.rotate({1, 0, 0});
    const Vector3 left = q.rotate({0, 1, 0});
    const Vector3 up = q.rotate({0, 0, 1});
    const double horizontal = std::hypot(forward[0], forward[1]);
    // A positive pitch tips forward towards negative z, hence the minus sign.
    const double pitch = -std::atan2(forward[2], horizontal) / RADIANS;
    double yaw = 0;
    double roll = 0;
    if (horizontal > 1e-9) {
        yaw = std::atan2(forward[1], forward[0]) / RADIANS;
        roll = std::atan2(left[2], up[2]) / RADIANS;
    } else {
        // Straight up or down, yaw and roll turn about one axis: the roll is
        // taken as nearRoll and the rest of the turn as yaw.
        roll = nearRoll;
        // This angle is yaw + roll when looking up and yaw - roll when looking down.
        const double turn = std::atan2(-left[0], left[1]) / RADIANS;
        yaw = forward[2] > 0 ? turn - nearRoll : turn + nearRoll;
    }
    // Both triples describe the same orientation, and the one with its roll closer to nearRoll is
    // returned: with nearRoll 180, (10, 20, 0) becomes (170, 200, 180).
    if (circularDistance(roll + 180, nearRoll) < circularDistance(roll, nearRoll)) {
        return {wrapped(180 - pitch), wrapped(yaw + 180), wrapped(roll + 180)};
    }
    return {wrapped(pitch), wrapped(yaw), wrapped(roll)};
}

bool Rotation::finite() const { return std::isfinite(w) && std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

Rotation slerp(const Rotation& a, const Rotation& b, double share) {
    return a * Rotation::fromVector([&] {
               Vector3 turn = a.turnTo(b);
               for (double& c : turn) c *= share;
               return turn;
           }());
}
