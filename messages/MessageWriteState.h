#pragma once

#include <cstdint>

constexpr int CAMERA_ENTITY = 449;  // default entity that carries the camera
constexpr int CAMERA_MODEL = 10;    // model its baseline gives it
constexpr int PLAYER_ENTITY = 1;    // the recording player

// Process-wide flags read when time and view messages are written; output
// generation sets them, nothing clears them during a run.
struct MessageWriteState {
    bool writeRecordedTime = false;
    bool cameraReleased = false;
    // The entity number every camera write uses: CAMERA_ENTITY unless the
    // loaded demo already uses that number (see chooseCameraEntity).
    int cameraEntity = CAMERA_ENTITY;

    static MessageWriteState& global();
    void reset() { *this = MessageWriteState(); }
};
