/*
 * Makes a camera script with a slow stretch in it, and adds up how long a film of a demo plays.
 */
#include "support/SpeedScripts.h"

#include "demo/Demo.h"
#include "script/FilmClock.h"

namespace {
constexpr float RAMP = 0.1f;
}  // namespace

CameraScript slowSegmentScript(const Demo& demo, float around, float slow, float slowSeconds, float& slowFrom) {
    CameraScript script;
    script.createFromDemo(demo);
    const float first = demo.startTime(), last = demo.endTime();
    slowFrom = first + (last - first) / 3;
    const float position[3] = {demo.playerStart.position[0], demo.playerStart.position[1],
                               demo.playerStart.position[2] + 24};
    const float angles[3] = {0, demo.playerStart.angles[1], 0};
    // For a demo from 0 to 30 s with 2 slow seconds, the keys fall at 9.9, 10, 12 and 12.1 s.
    const float times[4] = {slowFrom - RAMP, slowFrom, slowFrom + slowSeconds, slowFrom + slowSeconds + RAMP};
    const float speeds[4] = {around, slow, slow, around};
    for (int k = 0; k < 4; ++k) {
        script.addKey(times[k], position, angles);
        // The speed is filed under the very float the key was added with, as a recomputed time
        // might differ in its last bit.
        script.settings[times[k]].speed = speeds[k];
    }
    return script;
}

double filmSeconds(const Demo& demo, const FilmClock& film) {
    double seconds = 0;
    for (const DemoLevel& level : demo.levels) {
        // Taking the difference level by level leaves out film time between levels; a level
        // without times adds nothing.
        if (level.timed) seconds += film.filmAt(level.lastTime) - film.filmAt(level.firstTime);
    }
    return seconds;
}
