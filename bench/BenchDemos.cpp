/*
 * Picks or builds the input demos and turns a finished run into counters. A real demo is the
 * largest file of a list. A synthetic one is cut from a recorded demo into blocks and written once
 * to the bench directory, where later runs find it and skip the building.
 */
#include "bench/BenchDemos.h"

#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t SYNTHETIC_TARGET_BYTES = 200ull << 20;

std::string largestOf(const std::vector<std::string>& demos) {
    std::string largest;
    uintmax_t size = 0;
    for (const std::string& path : demos) {
        // Strictly greater, so the first of equal sizes wins and an empty list leaves the path
        // empty.
        if (fs::file_size(path) > size) {
            size = fs::file_size(path);
            largest = path;
        }
    }
    return largest;
}

std::string repeatedDemo(const std::string& sourceDemo, const std::string& name) {
    const std::string path = benchFile(name + ".dem");
    // A file below the target, such as one left by an interrupted build, is written again from the
    // start.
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
        // A block with 100 bytes of data moves the position by 116.
        at += 16 + size;
    }
    // The end of the last block also goes in, so the second entry from the back is where the last
    // block starts.
    starts.push_back(at);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(source.data(), static_cast<std::streamsize>(starts[3]));  // header and sign-on blocks
    // From the fourth block up to, but without, the last one.
    const std::string game = source.substr(starts[3], starts[starts.size() - 2] - starts[3]);
    // Whole runs only, so no block is cut and the file may pass the target by less than one run.
    for (uint64_t written = starts[3]; written < SYNTHETIC_TARGET_BYTES; written += game.size()) out << game;
    return path;
}

}  // namespace

std::string largestRealDemo() { return largestOf(realDemos()); }
std::string largestFitzDemo() { return largestOf(realFitzDemos()); }
std::string syntheticDemo() { return repeatedDemo("demos/jbot_DEMO2.dem", "synthetic"); }
std::string synthetic999Demo() { return repeatedDemo("demos-fitz/qs_e1m2_999.dem", "synthetic-999"); }

void reportMemory(benchmark::State& state, uintmax_t fileSize) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB: 409600 for a 200 MiB demo reports 2.0.
    state.counters["peak_rss_x_file"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(fileSize);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
}

std::string benchFile(const std::string& name) {
    std::filesystem::create_directories(PIVORA_BENCH_DATA_DIR);
    return (std::filesystem::path(PIVORA_BENCH_DATA_DIR) / name).string();
}
