#!/usr/bin/env bash
# Runs the fuzz targets for a long time, all at once, each in the background.
#   tools/fuzz-long.sh [SECONDS] [TARGET...]      (default 3600 s, every target)
# Builds build-fuzz (clang, sanitizers) first.  Each target keeps its corpus
# in build-fuzz/fuzz-corpus/T, writes findings to build-fuzz/fuzz-findings/
# and its log to build-fuzz/fuzz-long-T.log; the last line of the log holds
# the execution count.  JOBS=n runs n processes per target (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-3600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(deck include superelement nastran block)
jobs=${JOBS:-1}
tools/deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DZEK_TESTS=OFF -DZEK_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"
b=$PWD/build-fuzz
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$b/fuzz-corpus/$t" "$b/fuzz-findings"
  "$b/tests/fuzz/fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -jobs="$jobs" -workers="$jobs" -artifact_prefix="$b/fuzz-findings/$t-" \
    "$b/fuzz-corpus/$t" "$b/fuzz-seeds/$t" >"$b/fuzz-long-$t.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for t in "${targets[@]}"; do
  echo "$t: $(grep -h 'stat::number_of_executed_units' "$b"/fuzz-long-"$t".log fuzz-*.log 2>/dev/null | tail -1)"
done
ls "$b/fuzz-findings"
exit $status
