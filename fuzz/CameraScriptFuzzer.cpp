// Any text as a camera script: reading must end, either with all of it read
// or refused with the line at fault, and the path it makes, and the same path
// after the edits live editing makes, must give a finite camera and a field
// of view within bounds at every time asked.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "live/StatusText.h"
#include "script/CameraScript.h"
#include "script/FilmClock.h"
#include "support/ProcessState.h"

namespace {

constexpr size_t TIMED_SEGMENTS = 16;  // evaluation walks the list, so only the first few are probed
constexpr size_t MAX_STATUS_LENGTH = 64;

// Key times of the first segments, the middles of those segments, and times
// no script of sensible keys holds.
std::vector<float> probeTimes(const CameraScript& script) {
    std::vector<float> times = {0.0f, -1.0f, 1e30f, std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()};
    size_t taken = 0;
    for (auto segment = script.segments.begin(); segment != script.segments.end() && taken < TIMED_SEGMENTS;
         ++segment, ++taken) {
        times.push_back(segment->start.time);
        times.push_back(segment->end.time);
        times.push_back(static_cast<float>((static_cast<double>(segment->start.time) + segment->end.time) / 2));
    }
    return times;
}

bool allFinite(const float values[3]) {
    return std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]);
}

// The camera starts finite, as the free camera and output generation start it,
// and must stay so; the fraction is -1 outside every segment, else 0 to 1,
// and the status line drawn from both stays short.
void evaluateAt(const CameraScript& script, const std::vector<float>& times) {
    float position[3] = {0, 0, 0};
    float angles[3] = {0, 0, 0};
    CameraPathState state;
    for (const float t : times) {
        script.evaluate(t, position, angles, state);
        FUZZ_CHECK(std::isfinite(state.smoothedRoll));
        const float fov = script.fovAt(t);
        FUZZ_CHECK(fov >= KeySettings::FOV_LOWEST && fov <= KeySettings::FOV_HIGHEST);
        FUZZ_CHECK(allFinite(position));
        FUZZ_CHECK(allFinite(angles));
        const float fraction = script.segmentFraction(t);
        FUZZ_CHECK(fraction == -1 || (fraction >= 0 && fraction <= 1));
        // Far inside the room the live frame gives the status line.
        FUZZ_CHECK(statusText(script, t, true, t).size() < MAX_STATUS_LENGTH);
    }
}

// The film's clock stays finite and never runs back, whatever the speeds;
// the timeline time of a film time lies where it was looked for.
void filmAt(const CameraScript& script, const std::vector<float>& probes) {
    const FilmClock film(script, 0);
    std::vector<float> times;
    std::copy_if(probes.begin(), probes.end(), std::back_inserter(times), [](float t) { return std::isfinite(t); });
    std::sort(times.begin(), times.end());
    double lastFilm = -INFINITY;
    for (const float t : times) {
        const float speed = script.speedAt(t);
        FUZZ_CHECK(speed >= KeySettings::SPEED_LOWEST && speed <= KeySettings::SPEED_HIGHEST);
        const double at = film.filmAt(t);
        FUZZ_CHECK(std::isfinite(at));
        FUZZ_CHECK(at >= lastFilm);
        lastFilm = at;
        const double back = film.timelineAt(at, 0, std::fmax(t, 0));
        FUZZ_CHECK(back >= 0 && back <= std::fmax(t, 0));
    }
}

// The editing operations live editing applies at the playback time.
void editAt(CameraScript& script, const std::vector<float>& times) {
    const float position[3] = {1, 2, 3};
    const float angles[3] = {10, 20, 30};
    for (const float t : times) {
        float stepped = t;
        script.previousKeyTime(stepped);
        stepped = t;
        script.nextKeyTime(stepped);
        script.hasKeyAt(t);
        script.addKey(t, position, angles);
        script.deleteKey(t);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    resetProcessState();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CameraScript script;
    const ScriptLoad loaded = script.read(text, "fuzz");
    // A refused text leaves the script empty; a read one is all there.
    FUZZ_CHECK(loaded || (script.segments.empty() && script.settings.empty() && !script.clean));
    FUZZ_CHECK(loaded || loaded.error.rfind("Camera script fuzz, line ", 0) == 0);
    FUZZ_CHECK(script.segmentCount() == static_cast<int>(script.segments.size()));
    for (const auto& entry : script.settings) FUZZ_CHECK(script.isKeyTime(entry.first) && !entry.second.empty());

    const std::vector<float> times = probeTimes(script);
    evaluateAt(script, times);
    filmAt(script, times);
    editAt(script, times);
    evaluateAt(script, probeTimes(script));
    return 0;
}
