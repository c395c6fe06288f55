/*
 * Keeps the one camera pose of the process, created at first use.
 */
#include "live/FreeCamera.h"

FreeCamera& FreeCamera::global() {
    static FreeCamera camera;
    return camera;
}
