#!/usr/bin/env bash
# Builds Pivora from scratch and re-films the project's sample demo offline.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
rm -rf build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
ninja -C build pivora make-sample-demo
mkdir -p out
build/tests/make-sample-demo out/sample.dem
rm -f out/sample.pvk
build/pivora out/sample.dem out/sample.pvk out/sample-refilmed.dem noedit
