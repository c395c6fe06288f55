#include "script/CameraScript.h"

#include <algorithm>
#include <iterator>

#include "demo/Demo.h"

namespace {

CameraKey makeKey(float t, const float position[3], const float angles[3]) {
    CameraKey key;
    key.time = t;
    std::copy(position, position + 3, key.position);
    std::copy(angles, angles + 3, key.angles);
    return key;
}

// Gives the key the view of another while keeping its own time.
void takeView(CameraKey& key, const CameraKey& view) {
    std::copy(view.position, view.position + 3, key.position);
    std::copy(view.angles, view.angles + 3, key.angles);
}

// Written so that a nan time lies inside no segment.
bool within(const CameraSegment& segment, float t) { return segment.start.time <= t && t <= segment.end.time; }

}  // namespace

// The script spans the first level only: the camera of a later level is
// the user's choice.
int CameraScript::createFromDemo(const Demo& demo) {
    CameraSegment segment;
    segment.start.time = demo.startTime();
    segment.end.time = demo.levelEndTime(0);
    segments.push_back(segment);
    return segmentCount();
}

// A key inside a segment splits it; a key at a key's time replaces that key.
// The last segment hands the new view on to the script's final key, so the
// camera holds the last placed view to the end. A key before the script's
// first key or after its final one, on another level say, starts or ends
// the script with a segment of its own.
void CameraScript::addKey(float t, const float position[3], const float angles[3]) {
    const CameraKey key = makeKey(t, position, angles);
    bool covered = false;
    for (auto segment = segments.begin(); segment != segments.end(); ++segment) {
        if (!within(*segment, t)) continue;
        covered = true;
        if (t == segment->start.time) {
            segment->start = key;
        } else if (t == segment->end.time) {
            // Only the arriving copy changes; a following segment still leaves from the old view.
            segment->end = key;
            return;
        } else {
            segments.insert(segment, CameraSegment{segment->start, key});
            segment->start = key;
        }
        if (std::next(segment) == segments.end()) takeView(segment->end, key);
    }
    if (!covered) extendTo(key);
}

// Written so that a key or a script end whose time is not a number is never passed.
void CameraScript::extendTo(const CameraKey& key) {
    if (segments.empty()) return;
    if (key.time > segments.back().end.time) {
        segments.push_back(CameraSegment{segments.back().end, key});
    } else if (key.time < segments.front().start.time) {
        segments.push_front(CameraSegment{key, segments.front().start});
    }
}

// Joins the segment ending at t with the one after it; the script's first and
// final keys stay.
void CameraScript::deleteKey(float t) {
    const auto ending =
        std::find_if(segments.begin(), segments.end(), [t](const CameraSegment& segment) { return segment.end.time == t; });
    if (ending == segments.end()) return;
    const auto following = std::next(ending);
    if (following == segments.end()) return;
    ending->end = following->end;
    segments.erase(following);
    settings.erase(t);
}

bool CameraScript::setKeyRoll(float t, float roll) {
    if (!isKeyTime(t)) return false;
    for (CameraSegment& segment : segments) {
        if (segment.start.time == t) segment.start.angles[2] = roll;
        if (segment.end.time == t) segment.end.angles[2] = roll;
    }
    return true;
}

void CameraScript::previousKeyTime(float& t) const {
    const auto found = std::find_if(segments.begin(), segments.end(), [t](const CameraSegment& segment) {
        return segment.start.time < t && t <= segment.end.time;
    });
    if (found != segments.end()) t = found->start.time;
}

void CameraScript::nextKeyTime(float& t) const {
    const auto found = std::find_if(segments.begin(), segments.end(), [t](const CameraSegment& segment) {
        return segment.start.time <= t && t < segment.end.time;
    });
    if (found != segments.end()) t = found->end.time;
}

bool CameraScript::hasKeyAt(float t) const {
    const auto found =
        std::find_if(segments.begin(), segments.end(), [t](const CameraSegment& segment) { return within(segment, t); });
    return found != segments.end() && (t == found->start.time || t == found->end.time);
}

std::vector<CameraKey> CameraScript::keysInPathOrder() const {
    std::vector<CameraKey> keys;
    for (const CameraSegment& segment : segments) {
        const bool shared = !keys.empty() && keys.back().time == segment.start.time &&
                            std::equal(segment.start.position, segment.start.position + 3, keys.back().position) &&
                            std::equal(segment.start.angles, segment.start.angles + 3, keys.back().angles);
        if (!shared) keys.push_back(segment.start);
        keys.push_back(segment.end);
    }
    return keys;
}
