#pragma once

#include <cstdint>
#include <memory>

#include "jobs/CameraShot.h"
#include "jobs/ZoomCommands.h"

class CameraScript;
class DemoBlock;
class FilmedLevels;
class PathEvaluation;
struct ProtocolFormat;
struct ShownMoment;

// Films an output's blocks from the camera: each filmed block gets the camera
// entity's update at the path's pose for the block's time, and the zoom
// commands that go with it. The pose carries over from block to block, so a
// block outside every segment repeats the last one (zeros before the first).
// A block without a time shows the moment of the block before it: it keeps
// the camera's pose and zoom, and no path is evaluated for it; on a level
// that has shown no moment yet, the camera waits where the level starts it.
class CameraShots {
public:
    CameraShots(const CameraScript& script, const FilmedLevels& path, PathEvaluation& evaluation, int cameraEntity);

    // The message for the filmed block at index, on a level; last says it is
    // the demo's last block, after which the camera applies no longer.
    CameraShot film(const DemoBlock& block, int32_t index, int32_t level, bool last);
    // The message for a moment of its own at timeline time t: an in-between
    // block's, between two blocks.
    CameraShot filmAt(float t, const ProtocolFormat& protocol, const ShownMoment& moment, int32_t level);
    // The message, if any, for the first block that is no longer filmed.
    std::unique_ptr<ServerMessage> release();
    // The camera's angles in the block last filmed: that block's view.
    const float* angles() const { return cameraAngles; }
    const float* position() const { return cameraPosition; }
    // Whether the path has placed the camera in a block filmed so far;
    // before that it stands at the map's origin.
    bool placed() const { return anyPose; }

private:
    // The camera at a timed moment (a block's, or one between two blocks),
    // and the zoom command it needs.
    std::string shoot(float t, const ShownMoment& moment, int32_t level);
    void hold(int32_t level);

    const FilmedLevels& path;
    PathEvaluation& evaluation;
    const int cameraEntity;
    ZoomCommands zoom;
    float cameraPosition[3] = {0, 0, 0};
    float cameraAngles[3] = {0, 0, 0};
    bool anyPose = false;
    int32_t shotLevel = -1;  // the level of the last timed block filmed
};
