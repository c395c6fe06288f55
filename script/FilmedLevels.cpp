/*
 * Sorts the script's keys by the demo level that holds their time, then uses each level's earliest
 * key and last key time to choose between the path, a fixed waiting pose and no pose at all. The
 * sorting is done once, in the constructor, while evaluation reads the script through a reference,
 * so the script must outlive this object and a changed key needs a new one.
 */
#include "script/FilmedLevels.h"

#include <algorithm>

#include "demo/DemoLevels.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"

FilmedLevels::FilmedLevels(const DemoLevels& levels, const CameraScript& script)
    : script(script), oneLevel(levels.count() <= 1), keys(static_cast<size_t>(levels.count())) {
    for (const CameraSegment& segment : script.segments) {
        for (const CameraKey* key : {&segment.start, &segment.end}) {
            const auto on = std::find_if(levels.begin(), levels.end(),
                                         [key](const DemoLevel& level) { return level.holdsTime(key->time); });
            // A key whose time lies on no level makes none filmed.
            if (on == levels.end()) continue;
            LevelKeys& level = keys[static_cast<size_t>(on - levels.begin())];
            if (!level.any || key->time < level.first.time) level.first = *key;
            level.lastTime = level.any ? std::max(level.lastTime, key->time) : key->time;
            level.any = true;
        }
    }
}

bool FilmedLevels::filmed(int32_t level) const {
    if (oneLevel) return true;
    return level >= 0 && level < static_cast<int32_t>(keys.size()) && keys[static_cast<size_t>(level)].any;
}

bool FilmedLevels::evaluate(PathEvaluation& evaluation, int32_t level, float t, const ShownMoment& moment,
                            float position[3], float angles[3]) const {
    if (oneLevel) return evaluation.evaluate(script, t, moment, position, angles);
    if (!filmed(level)) return false;
    const LevelKeys& own = keys[static_cast<size_t>(level)];
    // With keys at 40 and 55 on level 1, t = 30 gives the pose of the key at 40, t = 50 asks the
    // path, and t = 60 returns false with the outputs untouched.
    if (level > 0 && t < own.first.time) return waitingPose(level, position, angles);
    if (t > own.lastTime) return false;
    return evaluation.evaluate(script, t, moment, position, angles);
}

bool FilmedLevels::waitingPose(int32_t level, float position[3], float angles[3]) const {
    if (oneLevel || level <= 0 || !filmed(level)) return false;
    const CameraKey& first = keys[static_cast<size_t>(level)].first;
    std::copy(first.position, first.position + 3, position);
    std::copy(first.angles, first.angles + 3, angles);
    return true;
}
