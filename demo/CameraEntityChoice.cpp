#include "demo/CameraEntityChoice.h"

#include <algorithm>
#include <bitset>
#include <typeinfo>

#include "demo/DemoBlock.h"
#include "messages/BaselineMessage.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"

namespace {

constexpr int LARGEST_WIRE_ENTITY = 0xFFFF;  // entity numbers travel in 16-bit fields
// Today's clients keep 8192 entities by default; a camera past them would
// end playback.
constexpr int LARGEST_CLIENT_ENTITY = 8191;

// The entity numbers of a demo, as far as the choice needs them.
struct EntityCensus {
    bool usesCameraEntity = false;
    int largestEntity = 0;
    int largestHighView = -1;  // largest view entity >= CAMERA_ENTITY, -1 for none
    std::bitset<LARGEST_WIRE_ENTITY + 1> used;

    void countEntity(int entity) {
        usesCameraEntity = usesCameraEntity || entity == CAMERA_ENTITY;
        largestEntity = std::max(largestEntity, entity);
        used.set(static_cast<size_t>(entity));
    }
    void count(const ServerMessage& message);
    int firstUnused() const;
};

// The three classes are final, so comparing exact types finds them; it is
// much cheaper than a cast search over every message of a demo.
void EntityCensus::count(const ServerMessage& message) {
    const std::type_info& type = typeid(message);
    if (type == typeid(EntityUpdateMessage)) {
        countEntity(static_cast<const EntityUpdateMessage&>(message).entity);
    } else if (type == typeid(BaselineMessage)) {
        countEntity(static_cast<const BaselineMessage&>(message).entity);
    } else if (type == typeid(SetViewMessage)) {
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

}  // namespace

int chooseCameraEntity(const std::vector<DemoBlock>& blocks) {
    EntityCensus census;
    for (const DemoBlock& block : blocks) {
        for (const MessagePtr& message : block.messages) census.count(*message);
    }
    if (census.largestHighView >= 0) return census.largestHighView;
    if (!census.usesCameraEntity) return CAMERA_ENTITY;
    return census.largestEntity < LARGEST_CLIENT_ENTITY ? census.largestEntity + 1 : census.firstUnused();
}
