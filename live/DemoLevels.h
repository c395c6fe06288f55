#pragma once

#include <cstdint>
#include <vector>

class Demo;

// Where each level of a demo begins: the blocks that hold a server info.
// A demo recorded across level changes holds one per level.
class DemoLevels {
public:
    DemoLevels() = default;
    explicit DemoLevels(const Demo& demo);

    // The server info block of the level that the block at index belongs
    // to; -1 before the first server info.
    int32_t levelAt(int32_t index) const;

private:
    std::vector<int32_t> serverInfoBlocks;  // ascending
};
