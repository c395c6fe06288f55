// What the script's option lines change: the path kind of each segment, the
// entity each key looks at, and the field of view along the path.
#include <algorithm>
#include <cmath>
#include <vector>

#include "script/CameraScript.h"
#include "script/SmoothCurve.h"

namespace {

struct FovKey {
    double time;
    double fov;
};

Chord fovChord(const FovKey& from, const FovKey& to) {
    const double length = to.time - from.time;
    return {length, {(to.fov - from.fov) / length, 0, 0}};
}

}  // namespace

PathKind CameraScript::kindFrom(float keyTime) const {
    const auto found = settings.find(keyTime);
    return found != settings.end() && found->second.path ? *found->second.path : path;
}

std::optional<int> CameraScript::lookOf(float keyTime) const {
    if (!std::isfinite(keyTime)) return std::nullopt;
    for (auto entry = settings.upper_bound(keyTime); entry != settings.begin();) {
        --entry;
        if (!entry->second.look) continue;
        if (*entry->second.look == KeySettings::LOOK_OFF) return std::nullopt;
        return entry->second.look;
    }
    return std::nullopt;
}

bool CameraScript::isKeyTime(float t) const {
    return std::any_of(segments.begin(), segments.end(),
                       [t](const CameraSegment& segment) { return segment.start.time == t || segment.end.time == t; });
}

bool CameraScript::hasFov() const {
    return std::any_of(settings.begin(), settings.end(), [](const auto& entry) { return entry.second.fov.has_value(); });
}

// Held before the first key that sets it and after the last; between two such
// keys blended as the segment leaving the earlier one moves: straight, or on
// the curve through every key that sets one.
float CameraScript::fovAt(float t) const {
    std::vector<FovKey> keys;
    for (const auto& [time, keySettings] : settings) {
        if (keySettings.fov) keys.push_back({time, *keySettings.fov});
    }
    if (keys.empty()) return KeySettings::FOV_DEFAULT;
    if (!(t > keys.front().time)) return static_cast<float>(keys.front().fov);
    if (t >= keys.back().time) return static_cast<float>(keys.back().fov);
    const size_t i = static_cast<size_t>(
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const FovKey& key) { return time < key.time; }) -
        keys.begin() - 1);
    const FovKey& from = keys[i];
    const FovKey& to = keys[i + 1];
    const double share = (t - from.time) / (to.time - from.time);
    double fov = from.fov + share * (to.fov - from.fov);
    if (kindFrom(static_cast<float>(from.time)) == PathKind::SMOOTH) {
        const auto joinOf = [this](const FovKey& a, const FovKey& b) {
            const bool smooth = kindFrom(static_cast<float>(a.time)) == PathKind::SMOOTH;
            return CurveJoin{smooth ? CurveJoin::Kind::SMOOTH : CurveJoin::Kind::STRAIGHT, fovChord(a, b)};
        };
        const CurveJoin before = i > 0 ? joinOf(keys[i - 1], from) : CurveJoin();
        const CurveJoin after = i + 2 < keys.size() ? joinOf(to, keys[i + 2]) : CurveJoin();
        const Tangents rates = curveTangents(fovChord(from, to), before, after, Rotation());
        fov = hermite({from.fov, 0, 0}, rates.start, {to.fov, 0, 0}, rates.end, to.time - from.time, share)[0];
    }
    return static_cast<float>(std::clamp(fov, double{KeySettings::FOV_LOWEST}, double{KeySettings::FOV_HIGHEST}));
}
