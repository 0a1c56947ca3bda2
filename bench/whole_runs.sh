#!/usr/bin/env bash
# Whole-run timings of the big models: the data check (SOLUTION 0) of a
# 1,000,000-element BEAM grid, written in numbering order and shuffled (the
# deck sort's whole work), and the static run of the 9x9x10 BEAM frame.
#
#   bench/whole_runs.sh ZEK [RUNS] [MESHGEN]
#
# ZEK: the program to time; RUNS: runs of each model (5); MESHGEN: the frame
# generator (../shared/tools/meshgen.py beside the worktrees).  Prints the
# median wall, user and system seconds and the largest peak memory of each
# model, and the time log of its last run.  The machine is shared: compare
# two programs by alternating their runs, never by one run each.
set -euo pipefail
zek=$(realpath "$1")
runs=${2:-5}
here=$(dirname "$(realpath "$0")")
meshgen=${3:-$here/../../../shared/tools/meshgen.py}
dir=$(mktemp -d "${TMPDIR:-/tmp}/zekruns.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir"

python3 "$here/beam_grid.py" 50 10100 grid.dat 0 >/dev/null
python3 "$here/beam_grid.py" 50 10100 shuffled.dat 0 shuffle >/dev/null
python3 "$meshgen" --outdir "$dir" frame --bx 9 --by 9 --storeys 10 >/dev/null
cp frame_9x9x10_s4_static.zek frame.dat

for model in grid shuffled frame; do
  : >"$model.times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %U %S %M" -a -o "$model.times" "$zek" "$model.dat" >/dev/null 2>&1 || true
  done
  sort -n -k1 "$model.times" | awk -v m="$model" '{w[NR]=$1; u[NR]=$2; s[NR]=$3; if ($4 > k) k = $4}
    END {h = int((NR + 1) / 2); printf "%-6s wall %6.2f s  user %6.2f s  sys %6.2f s  peak %7.1f MB  (%d runs, median by wall)\n",
         m, w[h], u[h], s[h], k / 1024, NR}'
  sed -n '/SOLUTION TYPE/,/TOTAL PROCESS TIME/p' "$model.REZ" | tr -d '\r'
  echo
done
