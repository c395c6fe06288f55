#pragma once

#include <string>
#include <vector>

#include "jobs/LevelSketch.h"

class CameraScript;
class Demo;
class GameData;
class PathEvaluation;

// The picture of a camera path: an SVG file with one top view of each
// filmed level (x to the right, y up), stacked in level order. A view
// (a group of class "level", its map in data-map) holds a heading with the
// map, its title and its span on the timeline, the floor plan (group
// "map"), the recording player's track (polylines "player"), the camera's
// path (polyline "camera"), each key as a dot (class "key", with data-time,
// data-x and data-y in six decimals) labelled with its time, an arrow
// along its view and a line to where an entity it looks at stands
// ("look"), and a scale bar in map units. The file is replaced only once
// it is whole; false when it cannot be written.
bool drawPathPicture(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation, GameData& game,
                     const std::string& path);
// The SVG text of sketches.
std::string pictureOf(const std::vector<LevelSketch>& sketches);
