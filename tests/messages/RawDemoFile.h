#pragma once

#include <string>
#include <vector>

#include "support/SyntheticDemo.h"

// A demo file as it lies on disk, read without the demo loader: the header
// line and each block's angles and message bytes.
struct RawDemoFile {
    struct Block {
        float angles[3] = {0, 0, 0};
        Bytes data;
    };

    std::string header;  // up to and including the first line end
    std::vector<Block> blocks;  // up to the first block that is cut off
    bool complete = false;      // no cut-off block at the end

    // False when the file cannot be read or has no header line.
    bool read(const std::string& path);
};
