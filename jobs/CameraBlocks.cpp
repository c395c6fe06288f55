/*
 * Narrows a level's blocks to the run before its first intermission, clamped to the blocks the
 * demo holds.
 */
#include "jobs/CameraBlocks.h"

#include <algorithm>

#include "demo/Demo.h"

CameraBlocks::CameraBlocks(const Demo& demo, const DemoLevel& level)
    : begin(level.playStart), end(0), levelEnd(std::min(level.endBlock, static_cast<int32_t>(demo.blocks.size()))) {
    end = levelEnd;
    // With begin past levelEnd, the search below would get an inverted range.
    if (begin >= levelEnd) return;
    const auto first = demo.blocks.begin() + begin;
    const auto intermission =
        std::find_if(first, demo.blocks.begin() + levelEnd, [](const DemoBlock& block) { return block.intermission; });
    end = begin + static_cast<int32_t>(intermission - first);
}
