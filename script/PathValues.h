#pragma once

// Small rules every way of evaluating the path shares.

// Stores value when it narrows to a finite float; otherwise out keeps its
// value, so a key holding nan or inf never spreads into the camera pose.
bool storeFinite(double value, float& out);

// Blends two angles along the smaller arc between them; for keys within 0..360
// the result lies in 0..360, both ends included.
double blendAngle(double from, double to, double share);
