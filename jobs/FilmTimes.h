#pragma once

#include "messages/TimeClock.h"

class FilmClock;

// The clock an output demo's time messages write: each recorded time plus
// the delay the film has gathered by that moment, so a demo of several
// levels keeps each level's own clock, later by the slow stretches before.
// The writer names the level whose blocks it writes.
class FilmTimes final : public TimeClock {
public:
    explicit FilmTimes(const FilmClock& film) : film(film) {}

    // What the level's recorded times take to be on the timeline.
    void enterLevel(float offset) { levelOffset = offset; }
    float timeFor(float recorded) override;
    bool keepsRecordedTimes() const override;

private:
    const FilmClock& film;
    float levelOffset = 0;
};
