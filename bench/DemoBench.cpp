// Load, save and whole offline conversion of big demos, next to a plain file
// copy measured in the same run. Each benchmark reports bytes per second and
// the process's peak resident memory as a multiple of the demo's size; run one
// benchmark per process (--benchmark_filter) for a peak that is its own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>

#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "messages/MessageWriteState.h"
#include "script/CameraScript.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t SYNTHETIC_TARGET_BYTES = 200ull << 20;

std::string largestOf(const std::vector<std::string>& demos) {
    std::string largest;
    uintmax_t size = 0;
    for (const std::string& path : demos) {
        if (fs::file_size(path) > size) {
            size = fs::file_size(path);
            largest = path;
        }
    }
    return largest;
}

std::string largestRealDemo() { return largestOf(realDemos()); }
std::string largestFitzDemo() { return largestOf(realFitzDemos()); }

// A long demo made of a real demo's in-game blocks repeated to about 200 MB.
std::string repeatedDemo(const std::string& sourceDemo, const std::string& name) {
    const std::string path = (fs::temp_directory_path() / ("pivora-bench-" + name + ".dem")).string();
    if (fs::exists(path) && fs::file_size(path) >= SYNTHETIC_TARGET_BYTES) return path;
    std::ifstream in(sharedDir() + "/" + sourceDemo, std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), {});
    // Find block boundaries: after the header line, 4-byte size + 12 bytes of angles + data.
    std::vector<size_t> starts;
    size_t at = source.find('\n') + 1;
    while (at + 16 <= source.size()) {
        starts.push_back(at);
        uint32_t size;
        std::memcpy(&size, source.data() + at, 4);
        at += 16 + size;
    }
    starts.push_back(at);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(source.data(), static_cast<std::streamsize>(starts[3]));  // header and sign-on blocks
    const std::string game = source.substr(starts[3], starts[starts.size() - 2] - starts[3]);
    for (uint64_t written = starts[3]; written < SYNTHETIC_TARGET_BYTES; written += game.size()) out << game;
    return path;
}

// Protocol 15, and 999 with int32 coordinates and short angles, the layout of
// today's engines.
std::string syntheticDemo() { return repeatedDemo("demos/jbot_DEMO2.dem", "synthetic"); }
std::string synthetic999Demo() { return repeatedDemo("demos-fitz/qs_e1m2_999.dem", "synthetic-999"); }

void reportMemory(benchmark::State& state, uintmax_t fileSize) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_x_file"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(fileSize);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
}

// Load and save, or the whole offline conversion: load, create a script,
// generate and save the output.
void demoJob(benchmark::State& state, const std::string& path, bool convert) {
    if (path.empty()) return state.SkipWithError("no demo");
    const std::string out = (fs::temp_directory_path() / "pivora-bench-out.dem").string();
    for (auto _ : state) {
        resetProcessState();
        CoutCapture quiet;
        Demo demo;
        demo.load(path);
        if (!convert) {
            // Saved as an output is: with the recorded times.
            MessageWriteState::global().writeRecordedTime = true;
            demo.save(out);
            continue;
        }
        CameraScript script;
        script.createFromDemo(demo);
        writeOutputDemo(demo, script, out);
    }
    reportMemory(state, fs::file_size(path));
}

// The fastest a durable conversion could be: the file read in one piece,
// written in one piece, and the copy synced, as the product syncs its saves.
bool durableCopy(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    if (in < 0) return false;
    std::vector<char> bytes(fs::file_size(from));
    const bool read = ::read(in, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(in);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return false;
    const bool written = ::write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool synced = ::fsync(out) == 0;
    return ::close(out) == 0 && read && written && synced;
}

void copyFile(benchmark::State& state, const std::string& path) {
    if (path.empty()) return state.SkipWithError("no demo");
    const std::string out = (fs::temp_directory_path() / "pivora-bench-copy.dem").string();
    for (auto _ : state) {
        if (!durableCopy(path, out)) return state.SkipWithError("copy failed");
    }
    reportMemory(state, fs::file_size(path));
}

void BM_LoadSaveLargestReal(benchmark::State& state) { demoJob(state, largestRealDemo(), false); }
void BM_LoadSaveSynthetic(benchmark::State& state) { demoJob(state, syntheticDemo(), false); }
void BM_ConvertLargestReal(benchmark::State& state) { demoJob(state, largestRealDemo(), true); }
void BM_ConvertSynthetic(benchmark::State& state) { demoJob(state, syntheticDemo(), true); }
void BM_CopyLargestReal(benchmark::State& state) { copyFile(state, largestRealDemo()); }
void BM_CopySynthetic(benchmark::State& state) { copyFile(state, syntheticDemo()); }
void BM_ConvertLargestFitz(benchmark::State& state) { demoJob(state, largestFitzDemo(), true); }
void BM_CopyLargestFitz(benchmark::State& state) { copyFile(state, largestFitzDemo()); }
void BM_ConvertSynthetic999(benchmark::State& state) { demoJob(state, synthetic999Demo(), true); }
void BM_CopySynthetic999(benchmark::State& state) { copyFile(state, synthetic999Demo()); }

}  // namespace

BENCHMARK(BM_LoadSaveLargestReal)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CopyLargestReal)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ConvertLargestReal)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadSaveSynthetic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopySynthetic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertSynthetic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyLargestFitz)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ConvertLargestFitz)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CopySynthetic999)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertSynthetic999)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
