#!/usr/bin/env bash
# Builds Pivora from scratch and runs every test: once as built for users, and
# once under AddressSanitizer and UndefinedBehaviorSanitizer, then fuzzes each
# reader of outside bytes for a minute. The Windows build is cross-built
# first: its test programs run under Wine, and the Linux suite runs pivora.exe
# under Wine against the Linux build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

rm -rf build build-sanitize build-windows
bash scripts/build-windows.sh --with-tests
# The Wine prefix is made once, before tests run side by side in it.
bash scripts/wine-run.sh build-windows/pivora.exe --version >/dev/null

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build
ctest --test-dir build --output-on-failure -j "$jobs"

# Now and then, with many programs starting side by side, Wine fails to start
# one (no output at all, within 0.01 s); such a test is run once more.
ctest --test-dir build-windows --output-on-failure -j "$jobs" --repeat until-pass:2

CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIVORA_SANITIZE=ON
ninja -C build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Every reader of outside bytes, fuzzed for a bounded time on its seeds.
bash fuzz/run-fuzzers.sh 60
