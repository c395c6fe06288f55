#pragma once

#include <cstdint>
#include <string>

#include "support/UdpPeer.h"

// A live frame as the client sees it, taken apart from its end: the status
// text, the view-angle message when there is one, and the camera update
// before them. The block's bytes are not examined.
struct LiveFrame {
    uint16_t flags = 0;
    uint16_t length = 0;
    uint32_t sequence = 0;
    int16_t cameraOrigin[3] = {0, 0, 0};  // eighths of a unit
    uint8_t cameraAngles[3] = {0, 0, 0};
    bool turnsView = false;
    size_t cameraAt = 0;  // where the camera update starts
    std::string status;
};

// False when the bytes do not end in a camera update and a status text.
bool readLiveFrame(const Bytes& bytes, LiveFrame& frame);
