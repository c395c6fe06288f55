#pragma once

// The live camera pose: where the client watches from during editing.
struct FreeCamera {
    float position[3] = {0, 0, 0};  // world units
    float angles[3] = {0, 0, 0};    // pitch, yaw, roll in degrees

    void reset() { *this = FreeCamera(); }
};
