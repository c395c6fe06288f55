// The playback cursor of a demo: where live editing stands, and the bounds
// between which stepping moves it.
#include <algorithm>
#include <cmath>

#include "demo/Demo.h"

namespace {
constexpr int32_t MIN_PLAYABLE_LENGTH = 5;  // the first block this long starts playback
}  // namespace

// Bounds after loading. The end is the last level's last playable block:
// the block before its last intermission, or without one its last timed
// block before the final block (usually a lone disconnect), so that
// playback spans every level. Both bounds and the cursor always name a
// block of the demo.
void Demo::placeBounds() {
    const int32_t count = static_cast<int32_t>(blocks.size());
    endIndex = std::clamp(levels[levels.count() - 1].playEnd, 0, std::max(count - 1, 0));

    cursor = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (blocks[static_cast<size_t>(i)].length() >= MIN_PLAYABLE_LENGTH) {
            cursor = i;
            break;
        }
    }
}

// A block that a skipping step may stop on, leaving a block of leftTime. A
// time that is no finite number (a corrupt time message) tells no moment.
static bool showsNewMoment(const DemoBlock& block, float leftTime) {
    return block.timed() && block.time != leftTime && !block.holdsSignOnNumber;
}

static float timeOfBlock(const BlockList& blocks, int32_t index) {
    if (blocks.empty()) return 0;
    const int32_t last = static_cast<int32_t>(blocks.size()) - 1;
    return blocks[static_cast<size_t>(std::clamp(index, 0, last))].time;
}

float Demo::startTime() const { return timeOfBlock(blocks, startIndex); }

float Demo::endTime() const { return timeOfBlock(blocks, endIndex); }

// The last level ends at the end bound.
float Demo::levelEndTime(int32_t level) const {
    return level < levels.count() - 1 ? timeOfBlock(blocks, levels[level].playEnd) : endTime();
}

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
    while (cursor < bound && !showsNewMoment(currentBlock(), leftTime)) ++cursor;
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
    while (cursor > bound && !showsNewMoment(currentBlock(), leftTime)) --cursor;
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
    keepInsideCurrentBlock(time);
}

int32_t Demo::nextMomentAfter(int32_t index) const {
    const int32_t bound = std::min(endIndex, static_cast<int32_t>(blocks.size()) - 1);
    for (int32_t next = index + 1; next <= bound; ++next) {
        if (showsNewMoment(blocks[static_cast<size_t>(next)], 0)) return next;
    }
    return -1;
}

// The interval of a block reaches up to the next block that shows a moment,
// whose own time belongs to that block, so that blocks without a time in
// between do not cut it short; the last moment's interval is its time.
void Demo::keepInsideCurrentBlock(float& time) const {
    if (blocks.empty()) return;
    const float current = blocks[static_cast<size_t>(cursor)].time;
    // A corrupt time message gives no time to take.
    if (!std::isfinite(current)) return;
    const int32_t next = nextMomentAfter(cursor);
    const bool inside = next >= 0 ? time >= current && time < blocks[static_cast<size_t>(next)].time : time == current;
    if (!inside) time = current;
}

bool Demo::seek(float time) {
    if (!std::isfinite(time)) return false;
    const int32_t last = std::min(endIndex, static_cast<int32_t>(blocks.size()) - 1);
    int32_t found = -1;
    for (int32_t i = std::max(startIndex, 0); i <= last; ++i) {
        const DemoBlock& block = blocks[static_cast<size_t>(i)];
        if (!showsNewMoment(block, 0)) continue;
        if (block.time > time) break;
        found = i;
    }
    if (found < 0) return false;
    // Past the last moment no interval holds the time.
    if (nextMomentAfter(found) < 0 && time > blocks[static_cast<size_t>(found)].time) return false;
    cursor = found;
    return true;
}

bool Demo::steppedForward(int32_t& speed) {
    const int32_t before = cursor;
    stepForward(speed, true);
    return cursor != before;
}

bool Demo::steppedBack(int32_t& speed) {
    const int32_t before = cursor;
    stepBack(speed, true);
    return cursor != before;
}

void Demo::playFor(int32_t& speed, double& time, double distance) {
    if (blocks.empty()) return;
    // A distance that is not a positive number moves nothing.
    if (!(distance > 0)) distance = 0;
    if (speed > 0) playForwardsFor(speed, time, distance);
    if (speed < 0) playBackwardsFor(speed, time, distance);
}

// The moved-on time is compared in the precision of the block times, so
// that the time handed on never reads as a later block's time while the
// cursor still stands before that block.
void Demo::playForwardsFor(int32_t& speed, double& time, double distance) {
    for (;;) {
        const float current = currentBlock().time;
        const int32_t left = cursor;
        if (!steppedForward(speed)) {
            time = current;
            return;
        }
        const float next = currentBlock().time;
        // The last block of a level lasts no time: the next level starts at once.
        if (next < current) {
            time = next;
            continue;
        }
        const double reached = time + distance;
        if (static_cast<float>(reached) < next) {
            cursor = left;
            time = reached;
            return;
        }
        distance = std::max(reached - next, 0.0);
        time = next;
    }
}

void Demo::playBackwardsFor(int32_t& speed, double& time, double distance) {
    for (;;) {
        const float current = currentBlock().time;
        const double reached = time - distance;
        if (static_cast<float>(reached) >= current) {
            time = reached;
            return;
        }
        distance = current - reached;
        if (!steppedBack(speed)) {
            time = current;
            return;
        }
        // Back into the previous block: at the end of its interval, or, across
        // a level change, at its own time, as the earlier level's last block
        // lasts no time.
        const float previous = currentBlock().time;
        time = previous <= current ? current : previous;
    }
}
