// The playback cursor of a demo: where live editing stands, and the bounds
// between which stepping moves it.
#include <algorithm>

#include "demo/Demo.h"

namespace {
constexpr int32_t MIN_PLAYABLE_LENGTH = 5;  // the first block this long starts playback
constexpr int32_t SEEK_FIRST_BLOCK = 4;
}  // namespace

// Bounds after loading. The end is the block before the last intermission.
// A demo without one ends at its last timed block before the final block
// (usually a lone disconnect), so that playback and a created script span the
// whole game. Both bounds and the cursor always name a block of the demo.
void Demo::placeBounds() {
    const int32_t count = static_cast<int32_t>(blocks.size());
    const int32_t last = count - 1;
    endIndex = -2;  // no intermission seen
    for (int32_t i = 0; i < count; ++i) {
        if (blocks[static_cast<size_t>(i)].intermission) endIndex = i - 1;
    }
    if (endIndex == -2) {
        endIndex = std::max(last - 1, 0);
        for (int32_t i = last - 1; i >= 0; --i) {
            if (blocks[static_cast<size_t>(i)].time != 0) {
                endIndex = i;
                break;
            }
        }
    }
    endIndex = std::clamp(endIndex, 0, std::max(last, 0));

    cursor = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (blocks[static_cast<size_t>(i)].length >= MIN_PLAYABLE_LENGTH) {
            cursor = i;
            break;
        }
    }
}

static float timeOfBlock(const std::vector<DemoBlock>& blocks, int32_t index) {
    if (blocks.empty()) return 0;
    const int32_t last = static_cast<int32_t>(blocks.size()) - 1;
    return blocks[static_cast<size_t>(std::clamp(index, 0, last))].time;
}

float Demo::startTime() const { return timeOfBlock(blocks, startIndex); }

float Demo::endTime() const { return timeOfBlock(blocks, endIndex); }

void Demo::stepForward(int32_t& speed, bool skipRepeats) {
    const int32_t last = static_cast<int32_t>(blocks.size()) - 1;
    const int32_t bound = std::min(endIndex, last);
    if (cursor >= bound) {
        speed = 0;
        return;
    }
    const float leftTime = currentBlock().time;
    ++cursor;
    if (!skipRepeats) return;
    while (cursor < bound && (currentBlock().time == 0 || currentBlock().time == leftTime)) ++cursor;
}

void Demo::stepBack(int32_t& speed, bool skipRepeats) {
    const int32_t bound = std::max(startIndex, 0);
    if (cursor <= bound) {
        speed = 0;
        return;
    }
    const float leftTime = currentBlock().time;
    --cursor;
    if (!skipRepeats) return;
    while (cursor > bound && (currentBlock().time == 0 || currentBlock().time == leftTime)) --cursor;
}

void Demo::advance(int32_t& speed, float& time, bool skipRepeats) {
    if (blocks.empty()) return;
    switch (speed) {
        case -3:
            for (int i = 0; i < 3; ++i) stepBack(speed, skipRepeats);
            break;
        case -2: stepBack(speed, skipRepeats); break;
        case -1:
            stepBack(speed, skipRepeats);
            speed = 0;
            break;
        case 1:
            stepForward(speed, skipRepeats);
            speed = 0;
            break;
        case 2: stepForward(speed, skipRepeats); break;
        case 3:
            for (int i = 0; i < 3; ++i) stepForward(speed, skipRepeats);
            break;
        default: break;
    }
    // Keep the playback time inside the current block's interval.
    const float current = currentBlock().time;
    const float next = timeOfBlock(blocks, cursor + 1);
    if (time < current || time > next) time = current;
}

void Demo::seek(float time) {
    const int32_t count = static_cast<int32_t>(blocks.size());
    for (int32_t i = SEEK_FIRST_BLOCK; i < count - 1; ++i) {
        if (blocks[static_cast<size_t>(i)].time <= time && time <= blocks[static_cast<size_t>(i) + 1].time) {
            cursor = i;
            return;
        }
    }
}
