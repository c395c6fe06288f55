#pragma once

#include <cstdint>

#include "net/ClientLink.h"

class CameraScript;

// One live-editing run with a connected client: the link plus the editing
// state. The client flies the camera and edits the script while the demo plays.
class LiveEditor : public ClientLink {
public:
    LiveEditor(Demo& demo, CameraScript& script);

    // Runs the sign-on, then one pass per client datagram until the client
    // disconnects or the link fails; prints why it ended. Always false.
    bool runEditLoop();
    // Sends one frame of the current block seen from the camera.
    void sendLiveFrame();

protected:
    CameraScript& script;
    float playbackTime = 0;
    int32_t playbackSpeed = 0;
    bool followScript = false;
};
