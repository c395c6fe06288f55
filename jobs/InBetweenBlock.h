#pragma once

#include <map>
#include <vector>

#include "messages/EntityUpdateMessage.h"

class DemoBlock;
class EntityBaselines;
class MessageBuffer;
class ModelRegistry;

// A block an output adds between two recorded ones, where the film runs
// slower than the recording, so that the game moves on smoothly between
// them: the moment at a share of the way from the earlier block to the
// later. It holds the earlier block's player state and its entities, each
// that the later block updates too standing between its two places
// (positions straight, angles the short way round), and no message that
// happens once. An entity that moves further than a teleport would, or
// changes model, keeps its earlier state; frames and effects are the
// earlier block's, so they change only where the recording changes them.
class InBetweenBlock {
public:
    InBetweenBlock(const DemoBlock& earlier, const DemoBlock& later, const EntityBaselines& baselines,
                   const ModelRegistry* models);

    // Writes the block at the buffer's cursor: its time (recorded time on the
    // level's clock, written on the output's clock), the player state, the
    // entities at share (0 to 1) of the way, then the extra message if one
    // is given. The buffer's overflow mark tells whether they fitted.
    void encodeInto(MessageBuffer& out, const MessageWriteState& output, float recordedTime, double share,
                    const ServerMessage* extra) const;
    // An entity's update at share of the way between two of its updates.
    EntityUpdateMessage entityAt(const EntityUpdateMessage& from, const EntityUpdateMessage& to, double share) const;

private:
    const EntityBaselines& baselines;
    std::vector<MessagePtr> playerState;
    std::vector<EntityUpdateMessage> earlierUpdates;
    std::map<int, EntityUpdateMessage> laterUpdates;
};
