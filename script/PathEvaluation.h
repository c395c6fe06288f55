#pragma once

#include <cstdint>

#include "demo/EntityTracks.h"
#include "script/CameraPathState.h"

class CameraScript;
class Demo;

// The moment whose entities a camera that looks at one aims at: a block of
// the demo, or a share of the way from one block to the next one shown (an
// in-between block's moment).
struct ShownMoment {
    ShownMoment(int32_t block) : block(block) {}  // a block as it is
    ShownMoment(int32_t block, int32_t next, double share) : block(block), next(next), share(share) {}

    int32_t block;
    int32_t next = -1;  // none
    double share = 0;
};

// Camera path evaluation for one run of the program on one demo: what one
// evaluation hands to the next, and where the entities that keys look at
// stand in each block. Live editing and the output that follows it share
// one, so the output goes on from where editing left the path.
class PathEvaluation {
public:
    explicit PathEvaluation(const Demo& demo) : tracks(demo) {}

    // The pose at time t of the moment shown, written where a segment covers
    // t (true then); keys that look at an entity aim at where it stands then:
    // in the block, or between its places in the two blocks (unless it
    // teleports).
    bool evaluate(const CameraScript& script, float t, const ShownMoment& moment, float position[3], float angles[3]);
    // Where the demo's entities stand, block by block.
    const EntityTracks& entities() const { return tracks; }

    // Where the entity stands in the block; false before it is placed.
    bool originOf(int entity, int32_t block, double origin[3]) const { return tracks.originAt(entity, block, origin); }

    CameraPathState state;

private:
    EntityTracks tracks;
};
