#pragma once

#include <array>

using Vector3 = std::array<double, 3>;

// A camera orientation as a unit quaternion, so that orientations blend as
// turns of the whole camera: no angle wraps, and nothing flips where the view
// passes straight up or down. Angles follow the game's convention: yaw about
// the vertical axis, then pitch (positive looks down), then roll about the
// view direction, all in degrees.
struct Rotation {
    double w = 1, x = 0, y = 0, z = 0;

    static Rotation fromAngles(double pitch, double yaw, double roll);
    // The rotation by |v| radians about v's direction.
    static Rotation fromVector(const Vector3& v);
    // Pitch, yaw and roll, each from 0 to 360. An orientation has two sets of
    // angles (pitch p or 180 - p); the one whose roll lies nearer nearRoll is
    // taken, so that a camera passing over the top keeps its angles continuous.
    std::array<double, 3> toAngles(double nearRoll) const;
    // The turn that takes this orientation to other the shorter way, as a
    // vector along its axis (in this orientation's own frame), |v| radians long.
    Vector3 turnTo(const Rotation& other) const;
    Vector3 direction() const;  // where the camera looks
    // This turn followed, in its own frame, by other.
    Rotation operator*(const Rotation& other) const;
    Rotation inverse() const { return {w, -x, -y, -z}; }
    // A vector of this orientation's own frame in the world's.
    Vector3 rotate(const Vector3& v) const;
    bool finite() const;
};

// The orientation share of the way from a to b along the shorter arc.
Rotation slerp(const Rotation& a, const Rotation& b, double share);
