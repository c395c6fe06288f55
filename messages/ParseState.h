#pragma once

#include "messages/ProtocolFormat.h"

// The recording player's pose in its first update of the demo: where the
// free camera starts when live editing begins.
struct PlayerPose {
    bool taken = false;
    float position[3] = {0, 0, 0};  // world units
    float angles[3] = {0, 0, 0};    // pitch, yaw, roll in degrees
};

// What parsing carries from one block to the next: the protocol in effect,
// which a server info or a version message changes, and the player's first
// pose once an update of the player has been read.
struct ParseState {
    ProtocolFormat format;
    PlayerPose playerStart;
};
