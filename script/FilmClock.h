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
    // The speed is the script's (CameraScript::speedAt), read here only: a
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

private:
    // Where the delay is known: the start, points dividing the stretches
    // between keys that set a speed, and the last such key. Between two
    // nodes 1/speed - 1 is taken as the parabola through its values at both
    // and halfway, whose integral Simpson's rule gives exactly.
    struct Node {
        double time;
        double delay;
        double lag;        // 1/speed - 1 there
        double lagBefore;  // halfway back to the node before
    };

    const double start;
    std::vector<Node> nodes;  // in time order; empty for a uniform clock
};
