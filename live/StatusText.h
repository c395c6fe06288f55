#pragma once

#include <string>

#include "demo/DemoClock.h"

class CameraScript;

// The centre-screen status line of a live frame: where the playback time
// stands in the camera path (only while following it), then the demo time.
constexpr int STATUS_BAR_WIDTH = 30;  // dashes in the segment bar

// "(+)\n" at a key, else a bar of dashes with "+" at the segment fraction
// rounded to thirtieths, or nothing when no segment covers the time
// (fraction -1).
std::string segmentMark(bool atKey, float fraction);
// The whole status text for the frame of a block at blockTime, its time
// after the level's name when one is given ("e1m2 1:15.50").
std::string statusText(const CameraScript& script, float playbackTime, bool followScript, float blockTime,
                       const std::string& levelName = "");
