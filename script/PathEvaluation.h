#pragma once

#include <cstdint>

#include "demo/EntityTracks.h"
#include "script/CameraPathState.h"

class CameraScript;
class Demo;

// Camera path evaluation for one run of the program on one demo: what one
// evaluation hands to the next, and where the entities that keys look at
// stand in each block. Live editing and the output that follows it share
// one, so the output goes on from where editing left the path.
class PathEvaluation {
public:
    explicit PathEvaluation(const Demo& demo) : tracks(demo) {}

    // The pose at time t of the block shown, written where a segment covers
    // t (true then); keys that look at an entity aim at where it stands in
    // that block.
    bool evaluate(const CameraScript& script, float t, int32_t block, float position[3], float angles[3]);
    // Where the demo's entities stand, block by block.
    const EntityTracks& entities() const { return tracks; }

    CameraPathState state;

private:
    EntityTracks tracks;
};
