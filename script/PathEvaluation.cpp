/*
 * Hands the script's evaluation the state carried between calls and an adapter that answers aim
 * queries from the entity tracks at one fixed block.
 */
#include "script/PathEvaluation.h"

#include "script/AimPoints.h"
#include "script/CameraScript.h"

namespace {

// The entities of the demo as they stand in one block.
class BlockAimPoints : public AimPoints {
public:
    BlockAimPoints(const EntityTracks& tracks, int32_t block) : tracks(tracks), block(block) {}
    bool originOf(int entity, double origin[3]) const override { return tracks.originAt(entity, block, origin); }

private:
    const EntityTracks& tracks;
    const int32_t block;
};

}  // namespace

bool PathEvaluation::evaluate(const CameraScript& script, float t, int32_t block, float position[3], float angles[3]) {
    // Lives only for this call, so the script must not keep the pointer.
    const BlockAimPoints aims(tracks, block);
    return script.evaluate(t, position, angles, state, &aims);
}
