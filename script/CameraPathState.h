#pragma once

// What path evaluation carries from one evaluation to the next: the roll
// derived from turning on linear segments, smoothed across every evaluation
// of a run. The run owns it; live editing hands it on to the output.
struct CameraPathState {
    float smoothedRoll = 0;  // always finite
};
