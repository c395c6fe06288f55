#pragma once

#include <cstdio>
#include <list>
#include <string>

#include "script/CameraKey.h"
#include "script/CameraPathState.h"
#include "script/CameraSegment.h"

class Demo;

// The camera path: segments in list order, normally in time order.
class CameraScript {
public:
    // File format. Numbers are written and read with a decimal point whatever
    // the process locale; save replaces the file only once every key is written.
    bool load(const std::string& path);
    bool save(const std::string& path) const;
    // Reads keys from an open text stream and appends the segments they make.
    void read(std::FILE* in);
    int segmentCount() const { return static_cast<int>(segments.size()); }

    // Evaluation.
    void evaluate(float t, float position[3], float angles[3]) const;
    float segmentFraction(float t) const;

    // Editing.
    int createFromDemo(const Demo& demo);
    void addKey(float t, const float position[3], const float angles[3]);
    void deleteKey(float t);
    void previousKeyTime(float& t) const;
    void nextKeyTime(float& t) const;
    bool hasKeyAt(float t) const;

    std::list<CameraSegment> segments;

private:
    const CameraSegment* segmentAt(float t) const;
    void extendTo(const CameraKey& key);
};
