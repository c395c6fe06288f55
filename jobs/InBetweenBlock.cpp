/*
 * Builds the messages of a moment between two recorded blocks. The constructor reads both blocks
 * once through StateReader; encodeInto can then be called for many shares, since it changes
 * nothing in the object. Each earlier update is paired by entity number with a later one and
 * blended by entityAt, which returns the earlier update unchanged where the two don't blend. The
 * baselines are held by reference and must outlive the object.
 */
#include "jobs/InBetweenBlock.h"

#include <cmath>

#include "demo/DemoBlock.h"
#include "demo/EntityBaselines.h"
#include "demo/EntityTracks.h"
#include "messages/ClientDataMessage.h"
#include "messages/MessageVisitor.h"
#include "messages/TimeMessage.h"
#include "script/PathValues.h"

namespace {

// Bits 8 to 15 of an update's flags.
constexpr uint32_t SECOND_FLAG_BYTE = 0xFF00;

// The player state and the entity updates of a block.
class StateReader : public MessageVisitor {
public:
    // With a null playerState only entity updates are gathered, as for the later block.
    explicit StateReader(std::vector<MessagePtr>* playerState) : playerState(playerState) {}
    void visit(const ServerMessage& message) override {
        if (playerState && message.opcode() == ClientDataMessage::OPCODE_BYTE) playerState->push_back(message.clone());
    }
    void visitUpdate(const EntityUpdateMessage& update) override { updates.push_back(update); }

    std::vector<EntityUpdateMessage> updates;

private:
    std::vector<MessagePtr>* playerState;
};

// Where an update puts an entity, the fields it leaves out taken from the baseline.
struct Placement {
    // Held in units and degrees rather than wire values, so that blending works on plain numbers.
    double units[3];
    double degrees[3];
    int32_t model;
};

Placement placementOf(const EntityUpdateMessage& update, const EntityState& baseline) {
    Placement placement{};
    for (int axis = 0; axis < 3; ++axis) {
        const bool sent = (update.flags & EntityUpdateMessage::AXIS_FLAGS[axis]) != 0;
        placement.units[axis] = update.format.unitsFromCoord(sent ? update.origin[axis] : baseline.origin[axis]);
        const bool turned = (update.flags & EntityUpdateMessage::ANGLE_FLAGS[axis]) != 0;
        placement.degrees[axis] = update.format.degreesFromAngle(turned ? update.angles[axis] : baseline.angles[axis]);
    }
    placement.model = (update.flags & EntityUpdateMessage::ENT_MODEL) != 0 ? update.model : baseline.model;
    return placement;
}

}  // namespace

InBetweenBlock::InBetweenBlock(const DemoBlock& earlier, const DemoBlock& later, const EntityBaselines& baselines,
                               const ModelRegistry* models)
    : baselines(baselines) {
    StateReader earlierState(&playerState);
    earlier.visitMessages(earlierState, models);
    earlierUpdates = std::move(earlierState.updates);
    StateReader laterState(nullptr);
    later.visitMessages(laterState, models);
    // If the later block updates an entity twice, the last update wins; earlierUpdates keeps its
    // duplicates and their order.
    for (EntityUpdateMessage& update : laterState.updates) laterUpdates.insert_or_assign(update.entity, std::move(update));
}

void InBetweenBlock::encodeInto(MessageBuffer& out, const MessageWriteState& output, float recordedTime, double share,
                                const ServerMessage* extra) const {
    TimeMessage(recordedTime).write(out, output);
    for (const MessagePtr& message : playerState) message->write(out, output);
    for (const EntityUpdateMessage& update : earlierUpdates) {
        const auto later = laterUpdates.find(update.entity);
        if (later == laterUpdates.end()) {
            update.write(out, output);
        } else {
            entityAt(update, later->second, share).write(out, output);
        }
    }
    if (extra) extra->write(out, output);
}

EntityUpdateMessage InBetweenBlock::entityAt(const EntityUpdateMessage& from, const EntityUpdateMessage& to,
                                             double share) const {
    // The result is built on from and encoded in its format, so a layout change between the blocks
    // falls back to the earlier update.
    if (!(from.format == to.format)) return from;
    const EntityState& baseline = baselines.of(from.entity);
    const Placement start = placementOf(from, baseline);
    const Placement end = placementOf(to, baseline);
    if (start.model != end.model) return from;
    for (int axis = 0; axis < 3; ++axis) {
        // The negated <= also sends a NaN distance down this path. The limit applies to each axis,
        // not to the length of the move.
        if (!(std::fabs(end.units[axis] - start.units[axis]) <= EntityTracks::TELEPORT_UNITS)) return from;
    }
    EntityUpdateMessage between = from;
    for (int axis = 0; axis < 3; ++axis) {
        // A field neither update sends stays at the baseline in both.
        if (((from.flags | to.flags) & EntityUpdateMessage::AXIS_FLAGS[axis]) != 0) {
            // Set even where only the later update sent the field: with a baseline of 100, a later
            // value of 140 and a share of 0.25, the update has to carry 110.
            between.flags |= EntityUpdateMessage::AXIS_FLAGS[axis];
            between.origin[axis] =
                from.format.coordFromUnits(start.units[axis] + share * (end.units[axis] - start.units[axis]));
        }
        if (((from.flags | to.flags) & EntityUpdateMessage::ANGLE_FLAGS[axis]) != 0) {
            between.flags |= EntityUpdateMessage::ANGLE_FLAGS[axis];
            between.angles[axis] =
                from.format.angleFromDegrees(blendAngle(start.degrees[axis], end.degrees[axis], share));
        }
    }
    // A flag gained above may be the first in the second byte, which a reader looks for only when
    // ENT_MORE_FLAGS is set.
    if ((between.flags & SECOND_FLAG_BYTE) != 0) between.flags |= EntityUpdateMessage::ENT_MORE_FLAGS;
    return between;
}
