#pragma once

#include <vector>

class CameraScript;

// The film's clock: at speed S, one second of film shows S seconds of the
// timeline. Film time runs from the timeline's start, where both clocks
// agree; from there each dt of the timeline lasts dt / speed of film, so a
// moment's film time is its timeline time plus the delay gathered before
// it, the integral of 1/speed - 1 over the timeline up to that moment. A
// script without a speed runs at 1: its film time is its timeline time.
class FilmClock {
public:
    // The speed is the script's (CameraScript::speedAt), read once here: a
    // script changed afterwards needs a clock of its own.
    FilmClock(const CameraScript& script, double start);

    // Speed 1 everywhere: no moment has a delay.
    bool uniform() const { return nodes.empty(); }
    // The delay gathered from the start up to timeline time t; 0 before the
    // start, and for a time that is not a number.
    double delayAt(double t) const;
    double filmAt(double t) const { return t + delayAt(t); }
    // The timeline time between from and to whose film time is film, for
    // from <= to; from or to when film lies outside their film times.
    double timelineAt(double film, double from, double to) const;
    // Demo seconds per second of film at timeline time t.
    double speedAt(double t) const;

private:
    // Where the delay is known: the start, points dividing the stretches
    // between keys that set a speed, and the last such key.
    struct Node {
        double time;
        double delay;
        double lag;  // 1/speed - 1 there
    };
    double lagAt(double t) const { return 1 / speedAt(t) - 1; }

    const CameraScript& script;
    const double start;
    std::vector<Node> nodes;  // in time order; empty for a uniform clock
};
