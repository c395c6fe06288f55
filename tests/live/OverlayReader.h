#pragma once

#include <cstdint>
#include <vector>

#include "support/UdpPeer.h"

// The overlay part of a protocol-15 live frame, read from its bytes as a
// client reads them, written from the wire layouts: entity updates, lightning
// beams and particles. Coordinates are in eighths of a unit.
struct OverlayMarker {
    int entity = 0;
    int model = -1;  // -1: none sent
    int effects = 0;
    int origin[3] = {0, 0, 0};
    int angles[3] = {0, 0, 0};  // bytes of 256 to the turn
};
struct OverlayBeam {
    int type = 0;
    int entity = 0;
    int start[3] = {0, 0, 0};
    int end[3] = {0, 0, 0};
};
struct OverlayDots {
    int origin[3] = {0, 0, 0};
    int count = 0;
    int colour = 0;
};
struct Overlay {
    std::vector<OverlayMarker> markers;
    std::vector<OverlayBeam> beams;
    std::vector<OverlayDots> dots;
};

// False when the bytes hold anything else, or end inside a message.
bool readOverlay(const Bytes& bytes, Overlay& overlay);

class CameraScript;
// How far a point (world units) lies from the script's path between from and
// to, sampled at 5000 times with an evaluation state of its own.
double distanceToPath(const CameraScript& script, float from, float to, const double point[3]);
// A position in eighths of a unit as world units.
void unitsOf(const int eighths[3], double units[3]);
