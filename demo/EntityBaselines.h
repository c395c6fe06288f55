#pragma once

#include <map>

#include "messages/EntityState.h"

class Demo;
struct DemoLevel;

// The baselines a level's sign-on gives its entities: the state each starts
// from, which every field an update leaves out keeps.
class EntityBaselines {
public:
    EntityBaselines() = default;
    // From the level's blocks before its play start.
    EntityBaselines(const Demo& demo, const DemoLevel& level);

    // An entity without a baseline starts all zero, as a client starts it.
    const EntityState& of(int entity) const;

private:
    std::map<int, EntityState> baselines;
    EntityState none;
};
