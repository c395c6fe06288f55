#include "jobs/FilmTimes.h"

#include <cmath>

#include "script/FilmClock.h"

// A time the film cannot place (not finite) is written as recorded.
float FilmTimes::timeFor(float recorded) {
    const float timeline = recorded + levelOffset;
    const float written = static_cast<float>(recorded + film.delayAt(timeline));
    return std::isfinite(written) ? written : recorded;
}

bool FilmTimes::keepsRecordedTimes() const { return film.uniform(); }
