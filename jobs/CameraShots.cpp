/*
 * Turns blocks and in-between moments into camera messages, keeping the pose in cameraPosition and
 * cameraAngles from call to call. Timed moments go through shoot, which evaluates the path and
 * asks for a zoom command; untimed blocks go through hold.
 */
#include "jobs/CameraShots.h"

#include "demo/DemoBlock.h"
#include "messages/TextMessage.h"
#include "script/FilmedLevels.h"
#include "script/PathEvaluation.h"

CameraShots::CameraShots(const CameraScript& script, const FilmedLevels& path, PathEvaluation& evaluation,
                         int cameraEntity)
    : path(path), evaluation(evaluation), cameraEntity(cameraEntity), zoom(script) {}

CameraShot CameraShots::film(const DemoBlock& block, int32_t index, int32_t level, bool last) {
    std::string command;
    if (block.timed()) {
        command = shoot(block.time, index, level);
    } else {
        hold(level);
    }
    // Replaces the command shoot may have returned, as no later block could carry the release.
    if (last) command = zoom.released();
    return CameraShot(EntityUpdateMessage(cameraEntity, cameraPosition, cameraAngles, block.protocol), command);
}

CameraShot CameraShots::filmAt(float t, const ProtocolFormat& protocol, const ShownMoment& moment, int32_t level) {
    std::string command = shoot(t, moment, level);
    return CameraShot(EntityUpdateMessage(cameraEntity, cameraPosition, cameraAngles, protocol), command);
}

std::string CameraShots::shoot(float t, const ShownMoment& moment, int32_t level) {
    // evaluate stands before the || so that it still runs once anyPose is true.
    anyPose = path.evaluate(evaluation, level, t, moment, cameraPosition, cameraAngles) || anyPose;
    shotLevel = level;
    return zoom.filmed(t);
}

void CameraShots::hold(int32_t level) {
    // Only shoot sets shotLevel, so each untimed block before a level's first moment asks for the
    // waiting pose.
    if (level != shotLevel) anyPose = path.waitingPose(level, cameraPosition, cameraAngles) || anyPose;
}

std::unique_ptr<ServerMessage> CameraShots::release() {
    const std::string command = zoom.released();
    if (command.empty()) return nullptr;
    return std::make_unique<StuffTextMessage>(command);
}
