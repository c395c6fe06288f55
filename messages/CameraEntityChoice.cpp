#include "messages/CameraEntityChoice.h"

#include <algorithm>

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

void EntityCensus::count(const ServerMessage& message) {
    if (const auto* update = dynamic_cast<const EntityUpdateMessage*>(&message)) {
        countEntity(update->entity);
    } else if (const auto* baseline = dynamic_cast<const BaselineMessage*>(&message)) {
        countEntity(baseline->entity);
    } else if (const auto* view = dynamic_cast<const SetViewMessage*>(&message)) {
        countEntity(view->parsedEntity);
        if (view->parsedEntity >= CAMERA_ENTITY) largestHighView = std::max<int>(largestHighView, view->parsedEntity);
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
