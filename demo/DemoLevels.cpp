#include "demo/DemoLevels.h"

#include <algorithm>
#include <cmath>

#include "messages/MessageVisitor.h"
#include "messages/ModelRegistry.h"
#include "messages/ServerInfoMessage.h"

namespace {

// The world's name as a player knows it: "maps/e1m2.bsp" is e1m2.
std::string mapNameOf(const std::string& worldModel) {
    std::string name = worldModel.substr(worldModel.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The map and title of the last server info of a block.
class LevelNames : public MessageVisitor {
public:
    LevelNames(const ModelRegistry& models, DemoLevel& level) : models(models), level(level) {}
    void visit(const ServerMessage& message) override {
        if (message.opcode() != ServerInfoMessage::OPCODE_BYTE) return;
        const auto& info = static_cast<const ServerInfoMessage&>(message);
        level.title = info.levelName;
        level.map = info.modelPositions.empty() ? "" : mapNameOf(models.modelName(info.modelPositions.front()));
    }

private:
    const ModelRegistry& models;
    DemoLevel& level;
};

// Names the level after its first block that holds a server info.
void nameLevel(const BlockList& blocks, DemoLevel& level, const ModelRegistry& models) {
    for (int32_t i = level.firstBlock; i < level.endBlock; ++i) {
        const DemoBlock& block = blocks[static_cast<size_t>(i)];
        if (!block.holdsServerInfo) continue;
        LevelNames names(models, level);
        block.visitMessages(names, &models);
        return;
    }
}

// A level after the first begins once the sign-on stages that open it have
// been sent: at the first block that tells no sign-on stage.
int32_t playStartOf(const BlockList& blocks, const DemoLevel& level, int32_t number) {
    if (number == 0) return std::min(DemoLevels::FIRST_SIGNON_BLOCKS, level.endBlock);
    int32_t index = level.firstBlock;
    while (index < level.endBlock && blocks[static_cast<size_t>(index)].holdsSignOnNumber) ++index;
    return index;
}

// The block before the level's last intermission; without one its last
// timed block, where the demo's last level leaves out the demo's final
// block (usually a lone disconnect).
int32_t playEndOf(const BlockList& blocks, const DemoLevel& level, bool lastLevel) {
    const int32_t last = level.endBlock - 1;
    int32_t end = -2;  // no intermission seen
    for (int32_t i = level.firstBlock; i <= last; ++i) {
        if (blocks[static_cast<size_t>(i)].intermission) end = i - 1;
    }
    if (end == -2) {
        const int32_t searchFrom = lastLevel ? last - 1 : last;
        end = std::max(searchFrom, level.firstBlock);
        for (int32_t i = searchFrom; i >= level.firstBlock; --i) {
            if (blocks[static_cast<size_t>(i)].timed()) {
                end = i;
                break;
            }
        }
    }
    return std::clamp(end, level.firstBlock, std::max(last, level.firstBlock));
}

// A time moved by an offset; where corrupt times would take it past the
// float range, it stays as recorded.
float shifted(float time, float offset) {
    const float moved = time + offset;
    return std::isfinite(moved) ? moved : time;
}

// Moves the level's timed blocks by its offset and notes its span.
void placeLevel(BlockList& blocks, DemoLevel& level, bool first, bool& anyTimedBefore, float& lastTimeBefore) {
    for (int32_t i = level.firstBlock; i < level.endBlock; ++i) {
        DemoBlock& block = blocks[static_cast<size_t>(i)];
        if (!block.timed()) continue;
        if (!level.timed) {
            level.timed = true;
            // One second after the last moment before the level.
            if (!first && anyTimedBefore) {
                const float offset = static_cast<float>(static_cast<double>(lastTimeBefore) - block.time + 1);
                level.offset = std::isfinite(offset) ? offset : 0;
            }
            level.firstTime = shifted(block.time, level.offset);
        }
        block.time = shifted(block.time, level.offset);
        level.lastTime = block.time;
    }
    if (level.timed) {
        anyTimedBefore = true;
        lastTimeBefore = level.lastTime;
    }
}

}  // namespace

DemoLevels DemoLevels::placeOnTimeline(BlockList& blocks, const ModelRegistry& models) {
    // The first level reaches back to block 0, whatever comes before its server info.
    DemoLevels found;
    const int32_t count = static_cast<int32_t>(blocks.size());
    bool serverInfoSeen = false;
    for (int32_t i = 0; i < count; ++i) {
        if (!blocks[static_cast<size_t>(i)].holdsServerInfo) continue;
        if (serverInfoSeen) {
            found.levels.back().endBlock = i;
            DemoLevel level;
            level.firstBlock = i;
            found.levels.push_back(level);
        }
        serverInfoSeen = true;
    }
    found.levels.back().endBlock = count;

    bool anyTimedBefore = false;
    float lastTimeBefore = 0;
    const int32_t levelCount = found.count();
    for (int32_t number = 0; number < levelCount; ++number) {
        DemoLevel& level = found.levels[static_cast<size_t>(number)];
        nameLevel(blocks, level, models);
        level.playStart = playStartOf(blocks, level, number);
        level.playEnd = playEndOf(blocks, level, number == levelCount - 1);
        placeLevel(blocks, level, number == 0, anyTimedBefore, lastTimeBefore);
    }
    return found;
}

int32_t DemoLevels::levelOfBlock(int32_t index) const {
    const auto after = std::upper_bound(levels.begin(), levels.end(), index,
                                        [](int32_t at, const DemoLevel& level) { return at < level.firstBlock; });
    return after == levels.begin() ? 0 : static_cast<int32_t>(after - levels.begin()) - 1;
}
