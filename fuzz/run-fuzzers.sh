#!/usr/bin/env bash
# Builds the libFuzzer harnesses and runs all of them at once, each for a
# bounded time on its seeds and on the corpus earlier runs left. Fails when
# any harness finds an input that crashes, hangs, takes too much memory or
# breaks one of its checks; the input is then kept under the run folder.
#
#   bash fuzz/run-fuzzers.sh [SECONDS]
#
# SECONDS is the fuzzing time of each harness (default 60). FUZZ_BUILD_DIR
# sets the build folder (default build-fuzz), FUZZ_FORKS the worker processes
# per harness (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
forks=${FUZZ_FORKS:-1}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
work=$build/fuzz-runs

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPIVORA_FUZZ=ON -DPIVORA_BENCH=OFF >/dev/null
ninja -C "$build" fuzzers

rm -rf "$work/seeds" "$work/logs" "$work/findings"
mkdir -p "$work/logs" "$work/findings"
# Seeds from the real demos of every protocol; a folder that is absent only
# leaves its demos out.
demo_folders=()
for folder in "$root/../shared/demos" "$root/../shared/demos-fitz"; do
  if [ -d "$folder" ]; then demo_folders+=("$folder"); else echo "no demos in $folder: seeds without them"; fi
done
"$build/fuzz/fuzz-seeds" "${demo_folders[@]}" "$work/seeds"

# Inputs no larger than their reader ever gets: a demo cut of some blocks, one
# block, a script, a received datagram, a run of small datagrams, a small map
# or a pak of a few.
declare -A max_len=([demo_loader]=65536 [demo_block]=16384 [camera_script]=4096
                    [client_datagram]=20000 [control_request]=2048 [live_session]=4096 [map_reader]=16384)
declare -A dict=([demo_loader]=demo.dict [demo_block]=demo.dict [camera_script]=camera_script.dict
                 [client_datagram]=client_datagram.dict [control_request]=control_request.dict
                 [live_session]=client_datagram.dict [map_reader]=map.dict)
harnesses=(demo_loader demo_block camera_script client_datagram control_request live_session map_reader)

# One harness. Every input has 10 s and the process 2 GB; no single allocation
# may pass 64 MB, far beyond what inputs of these sizes justify. The outer
# time-out ends a run that stops answering at all.
run_harness() {
  local name=$1 fork_flag=()
  [ "$forks" -gt 1 ] && fork_flag=(-fork="$forks")
  mkdir -p "$work/corpus/$name"
  timeout -k 10 $((seconds + 300)) "$build/fuzz/fuzz_$name" "${fork_flag[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=64 \
    -max_len="${max_len[$name]}" -dict="$root/fuzz/${dict[$name]}" -print_final_stats=1 \
    -artifact_prefix="$work/findings/$name-" "$work/corpus/$name" "$work/seeds/$name" \
    >"$work/logs/$name.log" 2>&1
}

declare -A pids
for name in "${harnesses[@]}"; do
  run_harness "$name" &
  pids[$name]=$!
done

status=0
for name in "${harnesses[@]}"; do
  if wait "${pids[$name]}"; then
    echo "fuzz_$name: $(grep -E '^#[0-9]+: cov|DONE' "$work/logs/$name.log" | tail -1)"
  else
    echo "fuzz_$name: FAILED (log $work/logs/$name.log)"
    tail -n 40 "$work/logs/$name.log"
    status=1
  fi
done
ls "$work/findings"/* 2>/dev/null && status=1
exit $status
