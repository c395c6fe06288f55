/*
 * Builds camera keys and scripts from a few numbers.
 */
#include "support/ScriptKeys.h"

CameraKey keyAt(float t, float x) {
    CameraKey key;
    key.time = t;
    key.position[0] = x;
    return key;
}

CameraScript scriptThrough(const std::vector<CameraKey>& keys) {
    CameraScript script;
    // Neighbouring segments share a key, so three keys give two segments, and one key or none
    // gives none.
    for (size_t i = 1; i < keys.size(); ++i) script.segments.push_back(CameraSegment{keys[i - 1], keys[i]});
    return script;
}
