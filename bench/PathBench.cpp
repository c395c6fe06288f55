// The cost of a smooth camera path, of a slow segment, and of a clean camera
// against one that shows the player's screen, each against the straight path
// at speed 1: the same keys on the same loaded demo, written out with each;
// and how much the camera's
// velocity changes at the keys with each, reported as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "bench/BenchDemos.h"
#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/ProcessState.h"

namespace {

namespace fs = std::filesystem;

constexpr int KEYS = 5;
constexpr float KEY_SPACING = 2;  // seconds
constexpr float SIDE = 256;       // world units

// Five keys 2 s apart from a second into the demo, going round a square and
// turning 90 degrees at each, with whatever options follow the key lines.
CameraScript squareScript(const Demo& demo, const std::string& options) {
    const float corners[KEYS][2] = {{0, 0}, {SIDE, 0}, {SIDE, SIDE}, {0, SIDE}, {0, 0}};
    std::string text;
    std::string previous;
    for (int k = 0; k < KEYS; ++k) {
        char key[160];
        std::snprintf(key, sizeof key, "%.6f:(%.6f,%.6f,64.000000)->(0.000000,%.6f,0.000000)   ",
                      demo.startTime() + 1 + KEY_SPACING * static_cast<float>(k), corners[k][0], corners[k][1], 90.0f * k);
        if (!previous.empty()) text += previous + key + "\n";
        previous = key;
    }
    CameraScript script;
    script.read(text + options, "bench");
    return script;
}

// The largest change of velocity at an inner key, in world units per
// second: from the velocity over the span before the key to the one after
// it, spans of one block interval (as the film shows it) or of spanSeconds.
double largestVelocityChange(const Demo& demo, const CameraScript& script, double spanSeconds) {
    PathEvaluation evaluation(demo);
    const auto positionAt = [&](double t, size_t block) {
        float position[3] = {0, 0, 0}, angles[3] = {0, 0, 0};
        evaluation.evaluate(script, static_cast<float>(t), static_cast<int32_t>(block), position, angles);
        return std::array<double, 3>{position[0], position[1], position[2]};
    };
    double largest = 0;
    for (auto segment = script.segments.begin(); std::next(segment) != script.segments.end(); ++segment) {
        const double key = segment->end.time;
        size_t at = Demo::SIGNON_BLOCKS + 1;
        while (at + 1 < demo.blocks.size() && demo.blocks[at].time < key) ++at;
        if (at + 1 >= demo.blocks.size()) continue;
        const bool byBlock = spanSeconds == 0;
        const double t0 = byBlock ? demo.blocks[at - 1].time : key - spanSeconds;
        const double t1 = byBlock ? demo.blocks[at].time : key;
        const double t2 = byBlock ? demo.blocks[at + 1].time : key + spanSeconds;
        const auto before = positionAt(t0, at - 1), now = positionAt(t1, at), after = positionAt(t2, at + 1);
        double change = 0;
        for (size_t i = 0; i < 3; ++i) {
            const double d = (after[i] - now[i]) / (t2 - t1) - (now[i] - before[i]) / (t1 - t0);
            change += d * d;
        }
        largest = std::max(largest, std::sqrt(change));
    }
    return largest;
}

void convertWithPath(benchmark::State& state, std::string (*optionsFor)(const Demo&)) {
    const std::string path = largestRealDemo();
    if (path.empty()) return state.SkipWithError("no demo");
    resetProcessState();
    CoutCapture quiet;
    Demo demo;
    demo.load(path);
    const CameraScript script = squareScript(demo, optionsFor(demo));
    const std::string out = benchFile("path.dem");
    for (auto _ : state) {
        PathEvaluation evaluation(demo);
        if (!writeOutputDemo(demo, script, evaluation, out)) return state.SkipWithError("output not written");
    }
    state.counters["velocity_change_per_block"] = largestVelocityChange(demo, script, 0);
    state.counters["velocity_change_1ms"] = largestVelocityChange(demo, script, 0.001);
    reportMemory(state, fs::file_size(path));
}

std::string linear(const Demo&) { return ""; }
std::string smooth(const Demo&) { return "path smooth\n"; }
std::string clean(const Demo&) { return "clean\n"; }
// Smooth, zooming and looking at the player all along: the most a path asks.
std::string smoothLookZoom(const Demo& demo) {
    char options[96];
    std::snprintf(options, sizeof options, "path smooth\nkey %.6f fov 60 look 1\nkey %.6f fov 100\n",
                  demo.startTime() + 1, demo.startTime() + 1 + KEY_SPACING * (KEYS - 1));
    return options;
}

// Four seconds at a quarter of the speed, ramping from and back to 1 over
// the segments on either side: in-between blocks and film times.
std::string slowSegment(const Demo& demo) {
    std::string options;
    const float speeds[4] = {1, 0.25f, 0.25f, 1};
    const int keys[4] = {0, 1, 3, 4};
    for (int k = 0; k < 4; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "key %.6f speed %g\n", demo.startTime() + 1 + KEY_SPACING * keys[k],
                      static_cast<double>(speeds[k]));
        options += line;
    }
    return options;
}

void BM_ConvertLinearPath(benchmark::State& state) { convertWithPath(state, linear); }
void BM_ConvertSlowSegment(benchmark::State& state) { convertWithPath(state, slowSegment); }
void BM_ConvertSmoothPath(benchmark::State& state) { convertWithPath(state, smooth); }
void BM_ConvertSmoothLookZoom(benchmark::State& state) { convertWithPath(state, smoothLookZoom); }
void BM_ConvertCleanCamera(benchmark::State& state) { convertWithPath(state, clean); }

}  // namespace

BENCHMARK(BM_ConvertLinearPath)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ConvertSmoothPath)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ConvertSmoothLookZoom)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ConvertSlowSegment)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ConvertCleanCamera)->Unit(benchmark::kMillisecond)->MinTime(2);
