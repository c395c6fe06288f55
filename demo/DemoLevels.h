#pragma once

#include <cstdint>
#include <vector>

#include "demo/DemoBlock.h"
#include "demo/DemoLevel.h"

class ModelRegistry;

// The levels of a demo and the one timeline they share. A demo's clock may
// start again on each level; on the timeline each level begins one second
// after the last timed block before it, so every moment of the demo has a
// time of its own and times grow from block to block.
class DemoLevels {
public:
    // The first level's sign-on: its blocks 0 to 2, never played back.
    static constexpr int32_t FIRST_SIGNON_BLOCKS = 3;

    // Blocks put together one by one are a single level.
    DemoLevels() : levels(1) {}
    // Finds the levels of freshly read blocks and moves each timed block's
    // time onto the timeline; the first level keeps its own times. Timed
    // blocks are those with a finite, nonzero time; a block without a time
    // message, or with a corrupt one, is on no moment of the timeline.
    static DemoLevels placeOnTimeline(BlockList& blocks, const ModelRegistry& models);

    // Always at least one level.

    int32_t count() const { return static_cast<int32_t>(levels.size()); }
    const DemoLevel& operator[](int32_t level) const { return levels[static_cast<size_t>(level)]; }
    std::vector<DemoLevel>::const_iterator begin() const { return levels.begin(); }
    std::vector<DemoLevel>::const_iterator end() const { return levels.end(); }
    // The level that the block at index belongs to: 0 for none past the
    // blocks' ends.
    int32_t levelOfBlock(int32_t index) const;

private:
    std::vector<DemoLevel> levels;
};
