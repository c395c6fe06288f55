#pragma once

#include <cstdint>

class Demo;
struct DemoLevel;

// The blocks of a level that show the camera when the level is filmed: from
// its first block after its sign-on up to its first intermission (not
// included), or to the level's end.
struct CameraBlocks {
    CameraBlocks(const Demo& demo, const DemoLevel& level);

    bool holds(int32_t block) const { return begin <= block && block < end; }
    // Whether the camera stops at an intermission rather than at the level's end.
    bool endsAtIntermission() const { return end < levelEnd; }

    int32_t begin;
    int32_t end;
    int32_t levelEnd;  // one past the level's last block in the demo
};
