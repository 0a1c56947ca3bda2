#!/usr/bin/env bash
# Runs the fuzz targets for a long time, all at once, each in the background.
#   tools/fuzz-long.sh [SECONDS] [TARGET...]      (default 3600 s, every target)
# Targets: deck include superelement nastran block.  Builds build-fuzz (clang,
# sanitizers) first.  Each target keeps its corpus in build-fuzz/fuzz-corpus/T
# and its log in build-fuzz/fuzz-long-T.log, and stops at its first finding,
# kept in build-fuzz/fuzz-findings/.  FORK=n runs n processes per target.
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
cmake --build build-fuzz -j "$(nproc)"
b=$PWD/build-fuzz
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
  "$b/tests/fuzz/fuzz_$t" "${fork[@]}" "${dict[@]}" -max_total_time="$secs" -timeout=10 -rss_limit_mb=4096 -malloc_limit_mb=1100 \
    -print_final_stats=1 -artifact_prefix="$b/fuzz-findings/$t-" "$b/fuzz-corpus/$t" "$b/fuzz-seeds/$t" \
    >"$b/fuzz-long-$t.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for t in "${targets[@]}"; do
  echo "$t: $(grep -E '^#[0-9]+' "$b/fuzz-long-$t.log" | tail -1 | cut -c1-60)"
done
ls "$b/fuzz-findings"
exit $status
