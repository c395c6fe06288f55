#pragma once

#include <vector>

#include "script/CameraScript.h"

// A key at time t at position (x, 0, 0) with all angles 0.
CameraKey keyAt(float t, float x);
// A script whose segments join the given keys in order.
CameraScript scriptThrough(const std::vector<CameraKey>& keys);
