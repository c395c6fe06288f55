#include "script/PathEvaluation.h"

#include <cmath>

#include "script/AimPoints.h"
#include "script/CameraScript.h"

namespace {

// The entities of the demo as they stand in the moment shown.
class MomentAimPoints : public AimPoints {
public:
    MomentAimPoints(const EntityTracks& tracks, const ShownMoment& moment) : tracks(tracks), moment(moment) {}
    bool originOf(int entity, double origin[3]) const override {
        if (!tracks.originAt(entity, moment.block, origin)) return false;
        double next[3];
        if (moment.next < 0 || !tracks.originAt(entity, moment.next, next)) return true;
        for (int axis = 0; axis < 3; ++axis) {
            if (!(std::fabs(next[axis] - origin[axis]) <= EntityTracks::TELEPORT_UNITS)) return true;
        }
        for (int axis = 0; axis < 3; ++axis) origin[axis] += moment.share * (next[axis] - origin[axis]);
        return true;
    }

private:
    const EntityTracks& tracks;
    const ShownMoment moment;
};

}  // namespace

bool PathEvaluation::evaluate(const CameraScript& script, float t, const ShownMoment& moment, float position[3],
                              float angles[3]) {
    const MomentAimPoints aims(tracks, moment);
    return script.evaluate(t, position, angles, state, &aims);
}
