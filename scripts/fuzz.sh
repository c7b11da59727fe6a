#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in fuzz-build/ and either replays their
# seed corpora once ("replay", used by the test command) or fuzzes one target for a while:
#   scripts/fuzz.sh replay
#   scripts/fuzz.sh run TARGET [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-replay}
cmake -S . -B fuzz-build -G Ninja -DOVREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build fuzz-build -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

corpus_root=tests/fuzz/corpus
case "$mode" in
  replay)
    for bin in fuzz-build/tests/fuzz/fuzz_*; do
      [ -x "$bin" ] || continue
      name=$(basename "$bin")
      dir="$corpus_root/${name#fuzz_}"
      [ -d "$dir" ] || continue
      "$bin" -runs=0 "$dir" >/dev/null 2>"fuzz-build/$name.log" || {
        echo "fuzz replay failed: $name (see fuzz-build/$name.log)"; tail -30 "fuzz-build/$name.log"; exit 1; }
      echo "fuzz replay ok: $name ($(ls "$dir" | wc -l) inputs)"
    done
    ;;
  run)
    target=${2:?target name, for example state_loader}
    seconds=${3:-600}
    work=$(mktemp -d)
    cp -r "$corpus_root/$target/." "$work/" 2>/dev/null || true
    "fuzz-build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "$work" "$corpus_root/$target"
    ;;
  *) echo "usage: scripts/fuzz.sh replay | run TARGET [SECONDS]"; exit 2 ;;
esac
