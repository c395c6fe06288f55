/*
 * Gathers a level's entity baselines by passing its blocks, up to the play start, through a
 * message visitor that fills the map; lookups then read only that map.
 */
#include "demo/EntityBaselines.h"

#include <algorithm>

#include "demo/Demo.h"
#include "messages/BaselineMessage.h"
#include "messages/MessageVisitor.h"

namespace {

class BaselineReader : public MessageVisitor {
public:
    explicit BaselineReader(std::map<int, EntityState>& baselines) : baselines(baselines) {}
    void visit(const ServerMessage& message) override {
        const uint8_t opcode = message.opcode();
        if (opcode != BaselineMessage::OPCODE_BYTE && opcode != BaselineMessage::LONG_OPCODE_BYTE) return;
        const auto* baseline = dynamic_cast<const BaselineMessage*>(&message);
        // A later baseline for the same entity replaces the earlier one.
        if (baseline) baselines[baseline->entity] = baseline->state;
    }

private:
    std::map<int, EntityState>& baselines;
};

}  // namespace

EntityBaselines::EntityBaselines(const Demo& demo, const DemoLevel& level) {
    BaselineReader reader(baselines);
    // A play start past the demo's last block is cut to the block count, so the loop cannot index
    // beyond the blocks.
    const int32_t end = std::min(level.playStart, static_cast<int32_t>(demo.blocks.size()));
    for (int32_t i = level.firstBlock; i < end; ++i) demo.blocks[static_cast<size_t>(i)].visitMessages(reader, &demo.models);
}

const EntityState& EntityBaselines::of(int entity) const {
    const auto found = baselines.find(entity);
    return found != baselines.end() ? found->second : none;
}
