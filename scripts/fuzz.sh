#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in fuzz-build/ and either replays their
# seed corpora once ("replay", used by the test command) or fuzzes one target for a while:
#   scripts/fuzz.sh replay
#   scripts/fuzz.sh run TARGET [SECONDS]
#   scripts/fuzz.sh campaign [RUNS] [SECONDS] [TARGET...]
#                                              every target (or those named) in turn, at most RUNS executions or
#                                              SECONDS each; the corpora grow in fuzz-build/campaign,
#                                              are minimised back into the repo's, and each run's
#                                              executions, seconds, new findings and processor seconds are appended to
#                                              fuzz-build/campaign/runs.tsv
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-replay}
# OVREL_FUZZ_NO_BUILD=1 uses the targets as built: two campaigns running side by side must not
# rebuild the same tree at once.
if [ -z "${OVREL_FUZZ_NO_BUILD:-}" ]; then
  cmake -S . -B fuzz-build -G Ninja -DOVREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build fuzz-build -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi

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
  campaign)
    runs=${2:-10000000}
    seconds=${3:-7200}
    shift $(( $# < 3 ? $# : 3 ))
    only=" $* "
    root=fuzz-build/campaign
    mkdir -p "$root"
    [ -f "$root/runs.tsv" ] || printf 'date\ttarget\texecutions\tseconds\tfindings\tcpu_seconds\n' >"$root/runs.tsv"
    for bin in fuzz-build/tests/fuzz/fuzz_*; do
      [ -x "$bin" ] || continue
      name=$(basename "$bin"); target=${name#fuzz_}
      [ "$only" = "  " ] || [[ "$only" == *" $target "* ]] || continue
      work="$root/$target"; mkdir -p "$work" "$root/$target.crashes"
      cp -rn "$corpus_root/$target/." "$work/" 2>/dev/null || true
      start=$(date +%s)
      stamp="$root/$target.started"; touch "$stamp"
      # SECONDS caps the time on the clock; the processor time the run had is kept beside it (a
      # campaign shares the machine).
      TIMEFORMAT='%U %S'
      cpu=$( { time "$bin" -runs="$runs" -max_total_time="$seconds" -print_final_stats=1 -report_slow_units=60 \
        -artifact_prefix="$root/$target.crashes/" "$work" >"$root/$target.log" 2>&1 || true; } 2>&1 )
      took=$(( $(date +%s) - start ))
      cpu_seconds=$(awk '{ printf "%d", $1 + $2 }' <<<"$cpu")
      execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$root/$target.log" | tail -1)
      findings=$(find "$root/$target.crashes" -type f -newer "$stamp" | wc -l)
      printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%F)" "$target" "${execs:-0}" "$took" "$findings" "$cpu_seconds" \
        >>"$root/runs.tsv"
      # Keep the repo's corpus small: only inputs that add coverage over what it already holds.
      "$bin" -merge=1 "$corpus_root/$target" "$work" >>"$root/$target.log" 2>&1 || true
    done
    cat "$root/runs.tsv"
    ;;
  *) echo "usage: scripts/fuzz.sh replay | run TARGET [SECONDS] | campaign [RUNS] [SECONDS]"; exit 2 ;;
esac
