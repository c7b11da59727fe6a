#!/usr/bin/env bash
# Sets up everything, starts the local game server with its demo games on a free port and the
# desktop client pointed at it; the server stops when the client ends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target ovrel ovrel-devserver

# What the installed ovrel-demo does, with the programs of the build folder.
OVREL_PROGRAM="$PWD/build/src/app/ovrel" OVREL_DEVSERVER="$PWD/build/tools/devserver/ovrel-devserver" \
  exec bash packaging/ovrel-demo
