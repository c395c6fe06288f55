#pragma once

#include <cstdio>
#include <list>
#include <string>

class Demo;

// One camera key: a demo time and the camera's pose at it.
struct CameraKey {
    float time = 0;
    float position[3] = {0, 0, 0};  // world units
    float angles[3] = {0, 0, 0};    // pitch, yaw, roll in degrees
};

// The stretch of path between two keys; covers start.time to end.time inclusive.
struct CameraSegment {
    CameraKey start;
    CameraKey end;

    float fraction(float t) const;
    void interpolate(float t, float position[3], float angles[3]) const;
};

// The roll derived from turning, smoothed across every evaluation of the run.
struct CameraPathState {
    float smoothedRoll = 0;
    static CameraPathState& global();
};

// The camera path: segments in list order, normally in time order.
class CameraScript {
public:
    // File format.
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
};
