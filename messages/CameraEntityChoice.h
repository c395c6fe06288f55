#pragma once

#include <vector>

class DemoBlock;

// The entity number that carries the camera for this demo: CAMERA_ENTITY
// unless the demo already uses it, or the camera of an earlier re-filming
// when the demo is one.
int chooseCameraEntity(const std::vector<DemoBlock>& blocks);
