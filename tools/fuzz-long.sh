#!/usr/bin/env bash
# Runs the fuzz targets for a long time, each in the background, niced.
#   tools/fuzz-long.sh [SECONDS] [TARGET...]      (default 3600 s, every target)
# Targets: deck include superelement nastran block.  Builds build-fuzz (clang,
# sanitizers) first.  Each target keeps its corpus in build-fuzz/fuzz-corpus/T
# and its log in build-fuzz/fuzz-long-T.log, and stops at its first finding,
# kept in build-fuzz/fuzz-findings/.  FORK=n runs n processes per target.
# Every finished run adds its executions to build-fuzz/fuzz-tally.txt, and the
# script ends by printing the total of each target over all its runs.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-3600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(deck include superelement nastran block)
tools/deps.sh
if [ -f build-fuzz/CMakeCache.txt ] && ! grep -q "^ZEK_FUZZ:BOOL=ON" build-fuzz/CMakeCache.txt; then
  rm -rf build-fuzz
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 -DZEK_TESTS=OFF \
  -DZEK_FUZZ=ON >/dev/null
nice -n 19 cmake --build build-fuzz -j "$(($(nproc) < 8 ? $(nproc) : 8))"
b=$PWD/build-fuzz
export OPENBLAS_NUM_THREADS=1
fork=()
[ "${FORK:-1}" -gt 1 ] && fork=(-fork="$FORK")
pids=()
for t in "${targets[@]}"; do
  dict=()
  case $t in
    deck | include) dict=(-dict="$b/fuzz-seeds/zek.dict") ;;
    nastran) dict=(-dict="$b/fuzz-seeds/nastran.dict") ;;
  esac
  mkdir -p "$b/fuzz-corpus/$t" "$b/fuzz-findings"
  nice -n 19 "$b/tests/fuzz/fuzz_$t" "${fork[@]}" "${dict[@]}" -max_total_time="$secs" -timeout=10 -rss_limit_mb=4096 \
    -malloc_limit_mb=1100 -print_final_stats=1 -artifact_prefix="$b/fuzz-findings/$t-" "$b/fuzz-corpus/$t" \
    "$b/fuzz-seeds/$t" >"$b/fuzz-long-$t.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for t in "${targets[@]}"; do
  log=$b/fuzz-long-$t.log
  # The final stats count the run's executions; without them (a fork run)
  # the last stats line does.
  n=$(grep -aoE 'stat::number_of_executed_units: *[0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' ||
    grep -aoE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  s=$(grep -aoE 'stat::average_exec_per_sec: *[0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)
  echo "$t ${n:-0} $(date -u +%FT%TZ) ${secs}s exec/s=${s:-?}" >>"$b/fuzz-tally.txt"
done
for t in "${targets[@]}"; do
  awk -v t="$t" '$1 == t { n += $2; k++ } END { printf "%s: %d executions in %d runs\n", t, n, k }' "$b/fuzz-tally.txt"
done
ls "$b/fuzz-findings"
exit $status
