/*
 * Answers where an entity stands in a block from a track holding one position a block. The first
 * request for an entity replays the whole demo through a follower and stores the result; later
 * requests only index it. Blocks have to be replayed in order, because a position carries over
 * until a message changes it. A stored track is not rebuilt, so blocks changed afterwards do not
 * show in it.
 */
#include "demo/EntityTracks.h"

#include <cmath>
#include <limits>

#include "demo/Demo.h"
#include "messages/BaselineMessage.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageVisitor.h"

namespace {

constexpr float NOWHERE = std::numeric_limits<float>::quiet_NaN();

// Follows one entity through the messages of the blocks shown to it.
class EntityFollower : public MessageVisitor {
public:
    explicit EntityFollower(int entity) : entity(entity) {}

    // A new level's entity is another map's: it is nowhere until placed there.
    void enterLevel() {
        origin = {NOWHERE, NOWHERE, NOWHERE};
        for (float& coordinate : baseline) coordinate = 0;
    }

    void visit(const ServerMessage& message) override {
        const uint8_t opcode = message.opcode();
        if (opcode != BaselineMessage::OPCODE_BYTE && opcode != BaselineMessage::LONG_OPCODE_BYTE) return;
        const auto* baseline = dynamic_cast<const BaselineMessage*>(&message);
        if (!baseline || baseline->entity != entity) return;
        for (int axis = 0; axis < 3; ++axis) {
            this->baseline[axis] = static_cast<float>(baseline->state.format.unitsFromCoord(baseline->state.origin[axis]));
            origin[axis] = this->baseline[axis];
        }
    }

    void visitUpdate(const EntityUpdateMessage& update) override {
        if (update.entity != entity) return;
        const uint32_t sent[3] = {EntityUpdateMessage::ENT_X, EntityUpdateMessage::ENT_Y, EntityUpdateMessage::ENT_Z};
        for (int axis = 0; axis < 3; ++axis) {
            // A coordinate left out returns to the baseline, not to the last position: with a
            // baseline x of 100 and a last x of 140, an update without ENT_X gives 100.
            origin[axis] = (update.flags & sent[axis]) != 0
                               ? static_cast<float>(update.format.unitsFromCoord(update.origin[axis]))
                               : baseline[axis];
        }
    }

    std::array<float, 3> origin = {NOWHERE, NOWHERE, NOWHERE};

private:
    const int entity;
    // A client starts every entity at the origin until a baseline says otherwise.
    float baseline[3] = {0, 0, 0};
};

}  // namespace

bool EntityTracks::originAt(int entity, int32_t block, double origin[3]) const {
    const Track& track = trackOf(entity);
    // The follower sets or clears all three coordinates together, so x alone tells whether the
    // entity is placed.
    if (block < 0 || static_cast<size_t>(block) >= track.size() || std::isnan(track[static_cast<size_t>(block)][0])) {
        return false;
    }
    for (int axis = 0; axis < 3; ++axis) origin[axis] = track[static_cast<size_t>(block)][static_cast<size_t>(axis)];
    return true;
}

const EntityTracks::Track& EntityTracks::trackOf(int entity) const {
    const auto known = tracks.find(entity);
    if (known != tracks.end()) return known->second;
    // Map references survive later insertions, so a returned track stays valid while other
    // entities are added.
    Track& track = tracks[entity];
    track.reserve(demo.blocks.size());
    EntityFollower follower(entity);
    for (const DemoBlock& block : demo.blocks) {
        // The reset comes before the block's messages, or it would wipe a baseline that the same
        // block brings.
        if (block.holdsServerInfo) follower.enterLevel();
        block.visitMessages(follower, &demo.models);
        track.push_back(follower.origin);
    }
    return track;
}
