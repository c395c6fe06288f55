#pragma once

#include "script/CameraScript.h"

class Demo;
class FilmClock;

// The created script of a demo, with keys a third of the way along that
// take the film down to slow for slowSeconds of the timeline, ramping from
// and back to around over 0.1 s; slowFrom is where the slow stretch begins.
CameraScript slowSegmentScript(const Demo& demo, float around, float slow, float slowSeconds, float& slowFrom);
// How long a film lasts in a client: each level's stretch on its own clock,
// from its first moment to its last.
double filmSeconds(const Demo& demo, const FilmClock& film);
