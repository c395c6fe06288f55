#pragma once

#include <array>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "base/LineEnd.h"
#include "script/CameraScript.h"

using Vec3 = std::array<float, 3>;

// The saved line of a segment from 2.5 s to 180 s with both keys at the origin, all angles zero.
inline constexpr char EXAMPLE_LINE[] =
    "2.500000:(0.000000,0.000000,0.000000)->(0.000000,0.000000,0.000000)   "
    "180.000000:(0.000000,0.000000,0.000000)->(0.000000,0.000000,0.000000)   \n";
// The same line as a save on this platform writes it, with its own line end.
inline std::string savedExampleLine() { return std::string(EXAMPLE_LINE, sizeof EXAMPLE_LINE - 2) + TEXT_LINE_END; }

inline CameraKey makeKey(float time, const Vec3& position = {}, const Vec3& angles = {}) {
    CameraKey key;
    key.time = time;
    for (int i = 0; i < 3; ++i) {
        key.position[i] = position[static_cast<size_t>(i)];
        key.angles[i] = angles[static_cast<size_t>(i)];
    }
    return key;
}

inline CameraSegment makeSegment(const CameraKey& start, const CameraKey& end) { return CameraSegment{start, end}; }

// Consecutive keys joined into segments: {a, b, c} gives a -> b, b -> c, with
// the shared key copied into both.
inline CameraScript scriptThrough(std::initializer_list<CameraKey> keys) {
    CameraScript script;
    const std::vector<CameraKey> list(keys);
    for (size_t i = 1; i < list.size(); ++i) script.segments.push_back(makeSegment(list[i - 1], list[i]));
    return script;
}

// A key at each time whose position x equals its time, so keys are told apart by value too.
inline CameraScript scriptWithKeyTimes(std::initializer_list<float> times) {
    CameraScript script;
    const std::vector<float> list(times);
    for (size_t i = 1; i < list.size(); ++i) {
        script.segments.push_back(makeSegment(makeKey(list[i - 1], {list[i - 1], 0, 0}), makeKey(list[i], {list[i], 0, 0})));
    }
    return script;
}

// Every key of the script in list order, start then end of each segment.
inline std::vector<CameraKey> keysOf(const CameraScript& script) {
    std::vector<CameraKey> keys;
    for (const CameraSegment& segment : script.segments) {
        keys.push_back(segment.start);
        keys.push_back(segment.end);
    }
    return keys;
}

inline bool operator==(const CameraKey& a, const CameraKey& b) {
    for (int i = 0; i < 3; ++i) {
        if (a.position[i] != b.position[i] || a.angles[i] != b.angles[i]) return false;
    }
    return a.time == b.time;
}

// Test output names a table row by its name field; test files bring this into
// their own namespace with `using ::operator<<;` so GoogleTest finds it.
template <class Row>
auto operator<<(std::ostream& out, const Row& row) -> decltype(out << row.name) {
    return out << row.name;
}

inline std::ostream& operator<<(std::ostream& out, const CameraKey& key) {
    return out << key.time << ":(" << key.position[0] << "," << key.position[1] << "," << key.position[2] << ")->("
               << key.angles[0] << "," << key.angles[1] << "," << key.angles[2] << ")";
}
