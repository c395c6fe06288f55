#include "demo/CameraEntityChoice.h"

#include <algorithm>
#include <bitset>

#include "demo/DemoBlock.h"
#include "messages/BaselineMessage.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"

namespace {

// Today's clients keep 8192 entities by default; a camera past them would
// end playback.
constexpr int LARGEST_CLIENT_ENTITY = 8191;

}  // namespace

void EntityCensus::countEntity(int entity) {
    usesCameraEntity = usesCameraEntity || entity == CAMERA_ENTITY;
    largestEntity = std::max(largestEntity, entity);
    used.set(static_cast<size_t>(entity));
}

void EntityCensus::visitUpdate(const EntityUpdateMessage& update) { countEntity(update.entity); }

// The opcode tells the other two classes apart: each opcode is read by one
// class. That is much cheaper than comparing types over every message of a
// demo.
void EntityCensus::visit(const ServerMessage& message) {
    const uint8_t opcode = message.opcode();
    if (opcode & EntityUpdateMessage::ENT_MARKER) {
        visitUpdate(static_cast<const EntityUpdateMessage&>(message));
    } else if (opcode == BaselineMessage::OPCODE_BYTE || opcode == BaselineMessage::LONG_OPCODE_BYTE) {
        countEntity(static_cast<const BaselineMessage&>(message).entity);
    } else if (opcode == SetViewMessage::OPCODE_BYTE) {
        const uint16_t viewEntity = static_cast<const SetViewMessage&>(message).parsedEntity;
        countEntity(viewEntity);
        if (viewEntity >= CAMERA_ENTITY) largestHighView = std::max<int>(largestHighView, viewEntity);
    }
}

// For a demo whose numbers reach the clients' limit: a free number above the
// camera's, else below it. Only a demo using every number leaves none, and
// keeps the camera's.
int EntityCensus::firstUnused() const {
    for (int entity = CAMERA_ENTITY + 1; entity <= LARGEST_CLIENT_ENTITY; ++entity) {
        if (!used.test(static_cast<size_t>(entity))) return entity;
    }
    for (int entity = 1; entity < CAMERA_ENTITY; ++entity) {
        if (!used.test(static_cast<size_t>(entity))) return entity;
    }
    return CAMERA_ENTITY;
}

int EntityCensus::cameraEntity() const {
    if (largestHighView >= 0) return largestHighView;
    if (!usesCameraEntity) return CAMERA_ENTITY;
    return largestEntity < LARGEST_CLIENT_ENTITY ? largestEntity + 1 : firstUnused();
}

// Above the camera first, where the demo's own numbers seldom reach.
int EntityCensus::freeRun(int count, int camera) const {
    const auto freeFrom = [&](int first) {
        for (int entity = first; entity < first + count; ++entity) {
            if (entity == camera || used.test(static_cast<size_t>(entity))) return false;
        }
        return true;
    };
    for (int first = camera + 1; first + count - 1 <= LARGEST_CLIENT_ENTITY; ++first) {
        if (freeFrom(first)) return first;
    }
    for (int first = PLAYER_ENTITY + 1; first + count - 1 < camera; ++first) {
        if (freeFrom(first)) return first;
    }
    return 0;
}

int chooseCameraEntity(const BlockList& blocks) {
    EntityCensus census;
    // Entity numbers do not depend on the models, which are not looked up.
    for (const DemoBlock& block : blocks) block.visitMessages(census, nullptr);
    return census.cameraEntity();
}
