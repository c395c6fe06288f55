#pragma once

#include <cstdint>
#include <optional>

// How the camera moves along a segment: straight at constant speed, turning
// each angle on its own and banking from the turn (the original path), or
// along a curve with continuous velocity and rate of turn.
enum class PathKind : uint8_t { LINEAR, SMOOTH };

// What a script's option lines say about one key, beyond its pose. An unset
// field leaves the script's defaults in force.
struct KeySettings {
    static constexpr float FOV_LOWEST = 10;
    static constexpr float FOV_HIGHEST = 170;
    static constexpr float FOV_DEFAULT = 90;  // the client's own, shown without a zoom
    static constexpr int LOOK_OFF = 0;        // entity 0 is the world, never a target
    static constexpr int LOOK_HIGHEST = 65535;
    // Demo seconds per second of film.
    static constexpr float SPEED_LOWEST = 0.05f;
    static constexpr float SPEED_HIGHEST = 20;
    static constexpr float SPEED_DEFAULT = 1;  // as recorded

    std::optional<PathKind> path;  // of the segment that starts at the key
    std::optional<float> fov;      // degrees, FOV_LOWEST to FOV_HIGHEST
    std::optional<int> look;       // entity from this key on, or LOOK_OFF
    std::optional<float> speed;    // from this key on, SPEED_LOWEST to SPEED_HIGHEST

    bool empty() const { return !path && !fov && !look && !speed; }
};
