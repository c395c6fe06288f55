#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant is a finding: name it and abort, so that libFuzzer keeps
// the input that broke it.
[[noreturn]] inline void fuzzCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : fuzzCheckFailed(#condition, __FILE__, __LINE__))
