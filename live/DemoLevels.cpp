/*
 * Finds the level of a block by binary search over the server info positions, which are collected
 * once at construction.
 */
#include "live/DemoLevels.h"

#include <algorithm>

#include "demo/Demo.h"

DemoLevels::DemoLevels(const Demo& demo) {
    for (size_t i = 0; i < demo.blocks.size(); ++i) {
        if (demo.blocks[i].holdsServerInfo) serverInfoBlocks.push_back(static_cast<int32_t>(i));
    }
}

int32_t DemoLevels::levelAt(int32_t index) const {
    // The entry before the first one greater than index is the level's start: with infos at 0 and
    // 500, block 499 gives 0 and block 500 gives 500.
    const auto after = std::upper_bound(serverInfoBlocks.begin(), serverInfoBlocks.end(), index);
    return after == serverInfoBlocks.begin() ? -1 : *(after - 1);
}
