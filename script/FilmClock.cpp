#include "script/FilmClock.h"

#include <algorithm>
#include <cmath>

#include "script/CameraScript.h"

namespace {

// Pieces of each stretch between two keys that set a speed: the speed is a
// line or a cubic there, and Simpson's rule on a piece this short is exact
// to far below a float's step.
constexpr int PIECES_PER_STRETCH = 256;
// Halvings of the search for a film time: below a float's step for any
// stretch between two blocks.
constexpr int SEARCH_STEPS = 60;

}  // namespace

FilmClock::FilmClock(const CameraScript& script, double start) : start(start) {
    std::vector<double> keys;
    // A key at a time no float holds is never reached.
    for (const float time : script.speedKeyTimes()) {
        if (std::isfinite(time)) keys.push_back(time);
    }
    const bool everywhereOne = std::all_of(keys.begin(), keys.end(), [&script](double time) {
        return script.settings.at(static_cast<float>(time)).speed == KeySettings::SPEED_DEFAULT;
    });
    if (keys.empty() || everywhereOne || !std::isfinite(start)) return;
    const auto lagAt = [&script](double t) { return 1 / script.speedAt(static_cast<float>(t)) - 1; };
    const double startLag = lagAt(start);
    nodes.push_back({start, 0, startLag, startLag});
    const auto addNode = [this, &lagAt](double time) {
        const Node& last = nodes.back();
        const double lag = lagAt(time);
        const double middle = lagAt((last.time + time) / 2);
        nodes.push_back({time, last.delay + (time - last.time) * (last.lag + 4 * middle + lag) / 6, lag, middle});
    };
    for (size_t k = 0; k + 1 < keys.size(); ++k) {
        const double from = std::max(keys[k], start);
        const double to = keys[k + 1];
        if (!(to > from)) continue;
        if (from > nodes.back().time) addNode(from);
        const double step = (to - from) / PIECES_PER_STRETCH;
        for (int i = 1; i <= PIECES_PER_STRETCH; ++i) addNode(i == PIECES_PER_STRETCH ? to : from + i * step);
    }
}

// Past the last node the speed holds, and so does the rate the delay grows at.
double FilmClock::delayAt(double t) const {
    if (uniform() || !(t > start)) return 0;
    const auto after =
        std::upper_bound(nodes.begin(), nodes.end(), t, [](double time, const Node& node) { return time < node.time; });
    const Node& node = *(after - 1);
    if (after == nodes.end()) return node.delay + (t - node.time) * node.lag;
    const double length = after->time - node.time;
    const double v = (t - node.time) / length;
    const double v2 = v * v, v3 = v2 * v;
    return node.delay + length * (node.lag * (2 * v3 / 3 - 1.5 * v2 + v) + after->lagBefore * (2 * v2 - 4 * v3 / 3) +
                                  after->lag * (2 * v3 / 3 - v2 / 2));
}

double FilmClock::timelineAt(double film, double from, double to) const {
    if (uniform()) return std::clamp(film, from, to);
    if (!(film > filmAt(from))) return from;
    if (!(film < filmAt(to))) return to;
    for (int i = 0; i < SEARCH_STEPS && to - from > 0; ++i) {
        const double middle = (from + to) / 2;
        (filmAt(middle) < film ? from : to) = middle;
    }
    return (from + to) / 2;
}
