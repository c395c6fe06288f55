// What the script's option lines change: the path kind of each segment, the
// entity each key looks at, and the field of view and the speed along the path.
#include <algorithm>
#include <cmath>
#include <vector>

#include "script/CameraScript.h"
#include "script/SmoothCurve.h"

namespace {

// A key that sets the field of view or the speed, and what it sets.
struct SettingKey {
    double time;
    double value;
};

Chord settingChord(const SettingKey& from, const SettingKey& to) {
    const double length = to.time - from.time;
    return {length, {(to.value - from.value) / length, 0, 0}};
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

bool CameraScript::hasSpeed() const {
    return std::any_of(settings.begin(), settings.end(),
                       [](const auto& entry) { return entry.second.speed.has_value(); });
}

std::vector<float> CameraScript::speedKeyTimes() const {
    std::vector<float> times;
    for (const auto& [time, keySettings] : settings) {
        if (keySettings.speed) times.push_back(time);
    }
    return times;
}

float CameraScript::fovAt(float t) const {
    return keyedSettingAt(t, &KeySettings::fov, KeySettings::FOV_DEFAULT, KeySettings::FOV_LOWEST,
                          KeySettings::FOV_HIGHEST);
}

float CameraScript::speedAt(float t) const {
    return keyedSettingAt(t, &KeySettings::speed, KeySettings::SPEED_DEFAULT, KeySettings::SPEED_LOWEST,
                          KeySettings::SPEED_HIGHEST);
}

// Held before the first key that sets it and after the last; between two such
// keys blended as the segment leaving the earlier one moves: straight, or on
// the curve through every key that sets one.
float CameraScript::keyedSettingAt(float t, std::optional<float> KeySettings::*setting, float fallback, float lowest,
                                   float highest) const {
    std::vector<SettingKey> keys;
    for (const auto& [time, keySettings] : settings) {
        if (keySettings.*setting) keys.push_back({time, *(keySettings.*setting)});
    }
    if (keys.empty()) return fallback;
    if (!(t > keys.front().time)) return static_cast<float>(keys.front().value);
    if (t >= keys.back().time) return static_cast<float>(keys.back().value);
    const size_t i = static_cast<size_t>(
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const SettingKey& key) { return time < key.time; }) -
        keys.begin() - 1);
    const SettingKey& from = keys[i];
    const SettingKey& to = keys[i + 1];
    const double share = (t - from.time) / (to.time - from.time);
    double value = from.value + share * (to.value - from.value);
    if (kindFrom(static_cast<float>(from.time)) == PathKind::SMOOTH) {
        const auto joinOf = [this](const SettingKey& a, const SettingKey& b) {
            const bool smooth = kindFrom(static_cast<float>(a.time)) == PathKind::SMOOTH;
            return CurveJoin{smooth ? CurveJoin::Kind::SMOOTH : CurveJoin::Kind::STRAIGHT, settingChord(a, b)};
        };
        const CurveJoin before = i > 0 ? joinOf(keys[i - 1], from) : CurveJoin();
        const CurveJoin after = i + 2 < keys.size() ? joinOf(to, keys[i + 2]) : CurveJoin();
        const Tangents rates = curveTangents(settingChord(from, to), before, after, Rotation());
        const double curve =
            hermite({from.value, 0, 0}, rates.start, {to.value, 0, 0}, rates.end, to.time - from.time, share)[0];
        if (std::isfinite(curve)) value = curve;
    }
    // Keys at times no float holds (inf) give no share: the earlier key holds.
    if (!std::isfinite(value)) value = from.value;
    return static_cast<float>(std::clamp(value, double{lowest}, double{highest}));
}
