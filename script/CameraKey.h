#pragma once

// One camera key: a demo time and the camera's pose at it.
struct CameraKey {
    float time = 0;
    float position[3] = {0, 0, 0};  // world units
    float angles[3] = {0, 0, 0};    // pitch, yaw, roll in degrees
};
