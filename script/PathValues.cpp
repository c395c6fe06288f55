/*
 * Narrows results to float and blends angles given in degrees.
 */
#include "script/PathValues.h"

#include <cmath>

bool storeFinite(double value, float& out) {
    const float narrowed = static_cast<float>(value);
    if (!std::isfinite(narrowed)) return false;
    out = narrowed;
    return true;
}

double blendAngle(double from, double to, double share) {
    if (to - from > 180) from += 360;
    // From 350 to 10, from becomes -10; a share of 0.25 gives -5, wrapped below to 355.
    if (to - from < -180) from -= 360;
    double angle = (1 - share) * from + share * to;
    if (angle < 0) angle += 360;
    if (angle > 360) angle -= 360;
    return angle;
}
