// Load, save and whole offline conversion of big demos, next to a plain file
// copy measured in the same run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "bench/BenchDemos.h"
#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "messages/MessageWriteState.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/ProcessState.h"

namespace {

namespace fs = std::filesystem;

// Load and save, or the whole offline conversion: load, create a script,
// generate and save the output.
void demoJob(benchmark::State& state, const std::string& path, bool convert) {
    if (path.empty()) return state.SkipWithError("no demo");
    const std::string out = benchFile("out.dem");
    for (auto _ : state) {
        // Repeated for each iteration, so that none starts from process state the one before it
        // left.
        resetProcessState();
        CoutCapture quiet;
        // Local to the iteration: building and destroying the demo are part of the measured time,
        // and no two loaded demos overlap in memory.
        Demo demo;
        demo.load(path);
        if (!convert) {
            demo.save(out);  // with the recorded times, as an output
            continue;
        }
        // The script and evaluation are made afresh too, so their cost counts towards the
        // conversion.
        CameraScript script;
        script.createFromDemo(demo);
        PathEvaluation evaluation(demo);
        writeOutputDemo(demo, script, evaluation, out);
    }
    // Measured against the input's size, whatever the output's, so load-and-save, conversion and
    // copy of one demo give comparable rates.
    reportMemory(state, fs::file_size(path));
}

// The fastest a durable conversion could be: the file read in one piece,
// written in one piece, and the copy synced, as the product syncs its saves.
bool durableCopy(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    if (in < 0) return false;
    std::vector<char> bytes(fs::file_size(from));
    // One call has to deliver the whole file; a short read counts as failure and is not resumed.
    // The result is kept until the end so that the descriptor is closed either way.
    const bool read = ::read(in, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(in);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return false;
    const bool written = ::write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // Without the sync the time would cover little more than filling the page cache.
    const bool synced = ::fsync(out) == 0;
    // close comes first in the chain so that it runs even when an earlier step failed.
    return ::close(out) == 0 && read && written && synced;
}

void copyFile(benchmark::State& state, const std::string& path) {
    if (path.empty()) return state.SkipWithError("no demo");
    const std::string out = benchFile("copy.dem");
    for (auto _ : state) {
        // Returning at once leaves the benchmark marked as failed, with no memory or throughput
        // figures from a partial copy.
        if (!durableCopy(path, out)) return state.SkipWithError("copy failed");
    }
    reportMemory(state, fs::file_size(path));
}

// In all of these the demo's path is worked out before the timed loop starts, so searching for the
// largest demo or building a synthetic one is not measured.
void BM_LoadSaveLargestReal(benchmark::State& state) { demoJob(state, largestRealDemo(), false); }
void BM_LoadSaveSynthetic(benchmark::State& state) { demoJob(state, syntheticDemo(), false); }
void BM_ConvertLargestReal(benchmark::State& state) { demoJob(state, largestRealDemo(), true); }
void BM_ConvertSynthetic(benchmark::State& state) { demoJob(state, syntheticDemo(), true); }
// The copies take the same demos as the conversions, which makes each the baseline for its
// namesake.
void BM_CopyLargestReal(benchmark::State& state) { copyFile(state, largestRealDemo()); }
void BM_CopySynthetic(benchmark::State& state) { copyFile(state, syntheticDemo()); }
void BM_ConvertLargestFitz(benchmark::State& state) { demoJob(state, largestFitzDemo(), true); }
void BM_CopyLargestFitz(benchmark::State& state) { copyFile(state, largestFitzDemo()); }
void BM_ConvertSynthetic999(benchmark::State& state) { demoJob(state, synthetic999Demo(), true); }
void BM_CopySynthetic999(benchmark::State& state) { copyFile(state, synthetic999Demo()); }

}  // namespace

// Real demos vary in size with the machine's collection, so these repeat until about two seconds
// have been measured.
BENCHMARK(BM_LoadSaveLargestReal)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CopyLargestReal)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ConvertLargestReal)->Unit(benchmark::kMillisecond)->MinTime(2);
// The synthetic demos have a known size of at least 200 MiB, so three passes are fixed: some 600
// MiB read for each benchmark.
BENCHMARK(BM_LoadSaveSynthetic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopySynthetic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertSynthetic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyLargestFitz)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ConvertLargestFitz)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CopySynthetic999)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertSynthetic999)->Unit(benchmark::kMillisecond)->Iterations(3);
// Supplies main, which handles the --benchmark_filter option that picks a single benchmark for a
// process.
BENCHMARK_MAIN();
