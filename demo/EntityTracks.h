#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class Demo;

// Where entities of a demo stand in each of its blocks, as a client that
// has played the demo up to that block places them: an update's origin,
// taking the baseline's for each coordinate the update leaves out; where a
// block does not update the entity, where it last stood. An entity's track
// is read from the demo the first time it is asked for, then kept.
class EntityTracks {
public:
    // A client takes a move of more than this on any axis between two
    // updates for a teleport, and does not blend it.
    static constexpr double TELEPORT_UNITS = 100;

    explicit EntityTracks(const Demo& demo) : demo(demo) {}

    // False when the entity has not been placed by the end of the block.
    bool originAt(int entity, int32_t block, double origin[3]) const;

private:
    using Track = std::vector<std::array<float, 3>>;  // one a block; nan before the entity is placed
    const Track& trackOf(int entity) const;

    const Demo& demo;
    mutable std::map<int, Track> tracks;
};
