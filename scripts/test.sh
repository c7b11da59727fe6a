#!/usr/bin/env bash
# Sets up everything and runs all tests: installs the packages, builds from scratch in build/,
# runs the GoogleTest suites through CTest, then replays the fuzzers' seed corpora.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

if [ -f tests/fuzz/CMakeLists.txt ]; then
  bash scripts/fuzz.sh replay
fi

# Last, so that the output ends with CTest's summary line.
ctest --test-dir build --output-on-failure -j "$jobs"
