#pragma once

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

// The demos the benchmarks run on: real ones, and long ones made of a real
// demo's in-game blocks repeated to about 200 MB. An empty path means the
// demo is not on this machine.
std::string largestRealDemo();
std::string largestFitzDemo();
// Protocol 15, and 999 with int32 coordinates and short angles, the layout
// of today's engines.
std::string syntheticDemo();
std::string synthetic999Demo();

// A file of the benchmarks' own, by name, in the build tree: their demos and
// outputs take hundreds of megabytes, too many for a temporary folder that
// is a RAM disk.
std::string benchFile(const std::string& name);

// Reports bytes per second and the process's peak resident memory as a
// multiple of the demo's size; run one benchmark per process
// (--benchmark_filter) for a peak that is its own.
void reportMemory(benchmark::State& state, uintmax_t fileSize);
