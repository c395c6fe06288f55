#pragma once

#include <vector>

// A map seen from above: the outline of its floors as lines in the map's
// x, y plane, in map units, each line once.
struct FloorPlan {
    struct Line {
        float x1, y1, x2, y2;
    };
    std::vector<Line> lines;
};
