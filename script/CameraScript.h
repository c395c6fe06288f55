#pragma once

#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "script/CameraKey.h"
#include "script/CameraPathState.h"
#include "script/CameraSegment.h"
#include "script/KeySettings.h"
#include "script/ScriptLoad.h"

class AimPoints;
class Demo;

// The camera path: segments in list order, normally in time order, the path
// kind of the whole script and the settings of single keys.
class CameraScript {
public:
    // File format. Numbers are written and read with a decimal point whatever
    // the process locale; save replaces the file only once every line is written.
    ScriptLoad load(const std::string& path);
    bool save(const std::string& path) const;
    // Reads a script's text, named as errors name it; the segments, path kind
    // and settings it holds are added to the script only when all of it reads.
    ScriptLoad read(const std::string& text, const std::string& name);
    int segmentCount() const { return static_cast<int>(segments.size()); }

    // Evaluation: the pose at t, written where a segment covers t (true
    // then); aims gives the targets of the keys that look at an entity
    // (none: they do not aim).
    bool evaluate(float t, float position[3], float angles[3], CameraPathState& state,
                  const AimPoints* aims = nullptr) const;
    float segmentFraction(float t) const;
    // The first segment in list order that covers t, or the end of the list.
    std::list<CameraSegment>::const_iterator segmentAt(float t) const;
    // The field of view at t: from the keys that set one, else the default.
    float fovAt(float t) const;
    bool hasFov() const;
    // The speed at t, demo seconds per second of film: from the keys that set
    // one, as the field of view goes, else SPEED_DEFAULT.
    float speedAt(float t) const;
    bool hasSpeed() const;
    // The times of the keys that set a speed, in order.
    std::vector<float> speedKeyTimes() const;

    // Settings.
    // The kind of the segment that starts at keyTime.
    PathKind kindFrom(float keyTime) const;
    PathKind kindOf(const CameraSegment& segment) const { return kindFrom(segment.start.time); }
    // The entity the key at keyTime looks at: the last look setting at or
    // before it, unless that is "off".
    std::optional<int> lookOf(float keyTime) const;
    bool isKeyTime(float t) const;

    // Editing.
    int createFromDemo(const Demo& demo);
    void addKey(float t, const float position[3], const float angles[3]);
    // Its settings go with the key.
    void deleteKey(float t);
    void previousKeyTime(float& t) const;
    void nextKeyTime(float& t) const;
    bool hasKeyAt(float t) const;
    // The keys in path order; a segment that starts where the previous ended
    // shares that key, which is listed once.
    std::vector<CameraKey> keysInPathOrder() const;
    // Gives every copy of the key at t the roll; false when no key is there.
    bool setKeyRoll(float t, float roll);

    std::list<CameraSegment> segments;
    PathKind path = PathKind::LINEAR;
    // The camera's blocks leave out what only the recording player saw on
    // the screen (see CleanCamera): the option line "clean".
    bool clean = false;
    // By key time; every entry names the time of a key and holds a setting.
    std::map<float, KeySettings> settings;

private:
    void extendTo(const CameraKey& key);
    // A setting of single keys at t, as the field of view and the speed go;
    // none set: fallback.
    float keyedSettingAt(float t, std::optional<float> KeySettings::*setting, float fallback, float lowest,
                         float highest) const;
};
