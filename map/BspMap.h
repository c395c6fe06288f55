#pragma once

#include <cstdint>
#include <string>

#include "map/FloorPlan.h"

// Reads the floor plan of a Quake map file (a .bsp) from its bytes: version
// 29 maps and the large-map formats BSP2 and 2PSB, which share their face
// and edge records. The plan is drawn from the world's floor faces (those
// facing up, normal z above 0.7): every edge that only one floor face uses,
// so the lines BSP splits draw across a floor are left out and what stays
// is where floors end, at walls, steps and ledges. Reads never leave the
// bytes; a file whose lumps or records point outside them is refused.
class BspMap {
public:
    // False, with why in error ("the faces lump lies outside the file"),
    // when the bytes are no map this reads.
    static bool readFloorPlan(const uint8_t* bytes, int32_t size, FloorPlan& plan, std::string& error);
};
