#pragma once

#include <vector>

class DemoBlock;

// The entity number the camera is written with for a loaded demo: normally
// CAMERA_ENTITY, but never a number the demo itself uses for something else.
// A demo whose view entity is already at or above CAMERA_ENTITY (for instance
// one written by this program) keeps that view entity as the camera.
int chooseCameraEntity(const std::vector<DemoBlock>& blocks);
