#include "messages/CameraEntityChoice.h"

#include <algorithm>
#include <typeinfo>

#include "demo/DemoBlock.h"
#include "messages/BaselineMessage.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/SetViewMessage.h"

namespace {

// The entity numbers of a demo, as far as the choice needs them.
struct EntityCensus {
    bool usesCameraEntity = false;
    int largestEntity = 0;
    int largestHighView = -1;  // largest view entity >= CAMERA_ENTITY, -1 for none

    void countEntity(int entity) {
        usesCameraEntity = usesCameraEntity || entity == CAMERA_ENTITY;
        largestEntity = std::max(largestEntity, entity);
    }
    void count(const ServerMessage& message);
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

}  // namespace

int chooseCameraEntity(const std::vector<DemoBlock>& blocks) {
    EntityCensus census;
    for (const DemoBlock& block : blocks) {
        for (const MessagePtr& message : block.messages) census.count(*message);
    }
    if (census.largestHighView >= 0) return census.largestHighView;
    return census.usesCameraEntity ? census.largestEntity + 1 : CAMERA_ENTITY;
}
