#pragma once

// The roll derived from turning, smoothed across every evaluation of the run.
struct CameraPathState {
    float smoothedRoll = 0;  // always finite
    static CameraPathState& global();
};
