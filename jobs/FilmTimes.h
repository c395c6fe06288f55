#pragma once

#include "messages/TimeClock.h"

class FilmClock;

// The clock an output demo's time messages write: each recorded time plus
// the delay the film has gathered by that moment, so a demo of several
// levels keeps each level's own clock, later by the slow stretches before.
// A level after a film faster than the recording starts at its recorded
// time all the same: a client plays through every time before its level's
// clock began at once, so the level's start would be lost. The writer names
// the level whose blocks it writes.
class FilmTimes final : public TimeClock {
public:
    explicit FilmTimes(const FilmClock& film) : film(film) {}

    // What the level's recorded times take to be on the timeline, and the
    // timeline time of its first moment.
    void enterLevel(float offset, float firstTime);
    float timeFor(float recorded) override;
    bool keepsRecordedTimes() const override;

private:
    const FilmClock& film;
    float levelOffset = 0;
    double levelShift = 0;  // what the level's times gain back of a negative delay
};
