#pragma once

#include "messages/ProtocolFormat.h"

class ModelRegistry;

// The recording player's pose in its first update of the demo: where the
// free camera starts when live editing begins.
struct PlayerPose {
    bool taken = false;
    float position[3] = {0, 0, 0};  // world units
    float angles[3] = {0, 0, 0};    // pitch, yaw, roll in degrees
};

// What parsing carries from one block to the next: the protocol in effect,
// which a server info or a version message changes, the level (the server
// infos read so far, -1 before the first), whose model numbers are in
// force, the demo's merged model list that maps them, and the player's first
// pose once an update of the player has been read. A block read again later
// starts from the state it was first read in and replays it: its server
// infos then merge no models again, and enter the levels their first reading
// began, from replayedLevel on. Without a model list every model number
// maps to none.
struct ParseState {
    ProtocolFormat format;
    int32_t level = -1;
    // The list a first reading merges into; a replay only looks names up.
    ModelRegistry* merging = nullptr;
    const ModelRegistry* models = nullptr;
    bool replaying = false;
    int32_t replayedLevel = 0;
    PlayerPose playerStart;
};
