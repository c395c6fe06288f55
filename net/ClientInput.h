#pragma once

#include <cstdint>
#include <string>

// What one client datagram carried: movement, impulse, or a command text.
struct ClientInput {
    bool hasMove = false;
    uint8_t buttons = 0;  // bit 0: attack
    int16_t forwardMove = 0;
    int16_t sideMove = 0;
    int16_t upMove = 0;
    double viewAngles[3] = {0, 0, 0};  // pitch, yaw, roll in degrees
    uint8_t impulse = 0;
    std::string commandText;

    void reset() { *this = ClientInput(); }
};
