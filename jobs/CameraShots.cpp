#include "jobs/CameraShots.h"

#include "demo/DemoBlock.h"
#include "messages/TextMessage.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"

CameraShots::CameraShots(const CameraScript& script, PathEvaluation& evaluation, int cameraEntity)
    : script(script), evaluation(evaluation), cameraEntity(cameraEntity), zoom(script) {}

CameraShot CameraShots::film(const DemoBlock& block, int32_t index, bool last) {
    evaluation.evaluate(script, block.time, index, position, cameraAngles);
    std::string command = zoom.filmed(script.fovAt(block.time));
    if (last) command = zoom.released();
    return CameraShot(EntityUpdateMessage(cameraEntity, position, cameraAngles, block.protocol), command);
}

std::unique_ptr<ServerMessage> CameraShots::release() {
    const std::string command = zoom.released();
    if (command.empty()) return nullptr;
    return std::make_unique<StuffTextMessage>(command);
}
