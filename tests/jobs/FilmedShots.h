#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/SyntheticDemo.h"

class Demo;

// What an output block shows of the camera: its update's bytes (empty when
// it has none), its view angles and the zoom commands it stuffs.
struct Shot {
    Bytes camera;
    std::vector<float> view;
    std::vector<std::string> commands;
};

Shot shotOf(const Demo& output, size_t index);

// Checks that every filmed block without a time, after a filmed block, shows
// that block's camera and stuffs no zoom (the demo's last block excepted);
// returns how many such blocks there are on the given level, or on all (-1).
int checkUntimedBlocks(const Demo& input, const Demo& output, const std::string& label, int32_t onLevel = -1);
