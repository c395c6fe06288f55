#pragma once

#include <cstdint>
#include <vector>

#include "script/CameraKey.h"

class CameraScript;
class DemoLevels;
class PathEvaluation;
struct ShownMoment;

// The camera path as the levels of a demo see it. A camera's coordinates
// belong to one map, so a level is filmed only when a key lies on it, and
// on a level after the first the camera takes only that level's keys: it
// waits at the level's first key until the path reaches it, and after the
// level's last key it keeps its pose. A demo of one level is filmed whatever
// the keys' times, as it always was.
class FilmedLevels {
public:
    FilmedLevels(const DemoLevels& levels, const CameraScript& script);

    bool filmed(int32_t level) const;
    // The camera at timeline time t in a moment of a level: the outputs keep
    // their values where the path gives none (false then).
    bool evaluate(PathEvaluation& evaluation, int32_t level, float t, const ShownMoment& moment, float position[3],
                  float angles[3]) const;
    // Where the camera waits on a level until the path reaches its keys: at
    // the first key on a filmed level after the first; elsewhere the outputs
    // keep their values (false then), as the first level's start always did.
    bool waitingPose(int32_t level, float position[3], float angles[3]) const;

private:
    struct LevelKeys {
        bool any = false;
        CameraKey first;  // the earliest key on the level, in path order among equal times
        float lastTime = 0;
    };

    const CameraScript& script;
    bool oneLevel = true;
    std::vector<LevelKeys> keys;
};
