#!/usr/bin/env bash
# Sets up everything and runs the client. Until the desktop window is there, it writes a sample
# world with the developer kit and shows it with ovrelctl.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"

sample=$(mktemp -d)
trap 'rm -rf "$sample"' EXIT
build/tools/devkit/ovrel-sample-world "$sample/1.ovrgam"
build/tools/ovrelctl/ovrelctl state "$sample/1.ovrgam"
