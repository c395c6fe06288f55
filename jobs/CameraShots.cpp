#include "jobs/CameraShots.h"

#include "demo/DemoBlock.h"
#include "messages/TextMessage.h"
#include "script/FilmedLevels.h"
#include "script/PathEvaluation.h"

CameraShots::CameraShots(const CameraScript& script, const FilmedLevels& path, PathEvaluation& evaluation,
                         int cameraEntity)
    : path(path), evaluation(evaluation), cameraEntity(cameraEntity), zoom(script) {}

CameraShot CameraShots::film(const DemoBlock& block, int32_t index, int32_t level, bool last) {
    CameraShot shot = filmAt(block.time, block.protocol, index, level);
    if (last) shot.command = zoom.released();
    return shot;
}

CameraShot CameraShots::filmAt(float t, const ProtocolFormat& protocol, const ShownMoment& moment, int32_t level) {
    anyPose = path.evaluate(evaluation, level, t, moment, cameraPosition, cameraAngles) || anyPose;
    std::string command = zoom.filmed(t);
    return CameraShot(EntityUpdateMessage(cameraEntity, cameraPosition, cameraAngles, protocol), command);
}

std::unique_ptr<ServerMessage> CameraShots::release() {
    const std::string command = zoom.released();
    if (command.empty()) return nullptr;
    return std::make_unique<StuffTextMessage>(command);
}
