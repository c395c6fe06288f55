#pragma once

#include <cstdint>
#include <limits>
#include <string>

// One level of a demo: from a block holding a server info (the first level
// from block 0) to the block before the next one. Times here are timeline
// times, on which the demo's levels follow one another.
struct DemoLevel {
    int32_t firstBlock = 0;
    // One past its last block; a level not found in a demo's blocks reaches
    // past all of them.
    int32_t endBlock = std::numeric_limits<int32_t>::max();
    int32_t playStart = 0;  // its first block after its sign-on
    // Its last playable block: the one before its last intermission, or
    // without one its last timed block.
    int32_t playEnd = 0;
    std::string map;    // the world's name, as "e1m2"
    std::string title;  // the server info's level name
    // Whether any of its blocks is timed, and the timeline times of its
    // first and last timed blocks.
    bool timed = false;
    float firstTime = 0;
    float lastTime = 0;
    // What its recorded times take to be on the timeline.
    float offset = 0;

    bool holdsBlock(int32_t index) const { return firstBlock <= index && index < endBlock; }
    // Whether a timeline time lies on the level: between its first and last
    // timed blocks, both included.
    bool holdsTime(float t) const { return timed && firstTime <= t && t <= lastTime; }
};
