/*
 * Keeps one state for the process, created at first use.
 */
#include "script/CameraPathState.h"

CameraPathState& CameraPathState::global() {
    static CameraPathState state;
    return state;
}
