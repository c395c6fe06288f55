#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map/FloorPlan.h"

class CameraScript;
class Demo;
class GameData;
class PathEvaluation;

// What the picture of a camera path shows of one filmed level, in map units
// seen from above.
struct LevelSketch {
    struct Point {
        double x, y;
    };
    struct Key {
        float time;
        float position[3];
        float angles[3];
        std::optional<Point> lookTarget;  // where the entity it looks at stands at its time
    };

    std::string map;    // as the demo names it, "e1m2"
    std::string title;  // the server info's level name
    bool timed = false;
    float firstTime = 0;  // the level's span on the timeline
    float lastTime = 0;
    std::optional<FloorPlan> plan;
    std::string noPlan;  // why there is no plan: the console line
    // The recording player's track, one piece between jumps (teleports, respawns).
    std::vector<std::vector<Point>> playerTrack;
    // The camera as the output films it, one point a block, from the first
    // block the path places it in.
    std::vector<Point> camera;
    std::vector<Key> keys;  // the level's keys in time order, each once
};

// The sketches of a demo's filmed levels, in level order. The camera runs
// through them as the output's does, with the same evaluation. Each level's
// map comes from the game data; one without prints the line that says why
// ("No map for e1m2: no game folder given"), and a demo without a filmed
// level prints that it has none.
std::vector<LevelSketch> sketchFilmedLevels(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation,
                                            GameData& game);
