#include "jobs/FilmTimes.h"

#include <cmath>

#include "script/FilmClock.h"

void FilmTimes::enterLevel(float offset, float firstTime) {
    levelOffset = offset;
    const double delay = film.delayAt(firstTime);
    levelShift = delay < 0 ? -delay : 0;
}

// A time the film cannot place (not finite) is written as recorded.
float FilmTimes::timeFor(float recorded) {
    const float timeline = recorded + levelOffset;
    const float written = static_cast<float>(recorded + film.delayAt(timeline) + levelShift);
    return std::isfinite(written) ? written : recorded;
}

bool FilmTimes::keepsRecordedTimes() const { return film.uniform(); }
