#pragma once

// Where the entities a camera may look at stand in the moment being shown.
class AimPoints {
public:
    virtual ~AimPoints() = default;
    // False when the entity has not been placed in the game so far.
    virtual bool originOf(int entity, double origin[3]) const = 0;
};
