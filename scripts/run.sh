#!/usr/bin/env bash
# Sets up everything, starts the local game server with its demo games on a free port and the
# desktop client pointed at it; the server stops when the client ends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target ovrel ovrel-devserver

# The demo world lives in the user's data folder, so that games joined survive a restart.
root="${OVREL_DEMO_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/ovrel-demo}"
mkdir -p "$root"

# A port nobody listens on.
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port=18080
while ! port_free "$port"; do
  port=$((port + 1))
  if [ "$port" -gt 18180 ]; then echo "Kein freier Port zwischen 18080 und 18180" >&2; exit 1; fi
done

# The server's own folder holds nothing but its world; its log lies beside it.
build/tools/devserver/ovrel-devserver --root "$root/server" --port "$port" --demo >"$root/devserver.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

# Wait until the server answers (or has died).
for _ in $(seq 1 100); do
  if ! kill -0 "$server" 2>/dev/null; then cat "$root/devserver.log" >&2; exit 1; fi
  if ! port_free "$port"; then break; fi
  sleep 0.1
done
echo "Spielserver auf localhost:$port (Protokoll: $root/devserver.log)"

build/src/app/ovrel --server "localhost:$port"
