#!/usr/bin/env bash
# Whole static runs of the QUAD4 plate and the SOLID cantilever beside
# CalculiX (ccx) on the same meshes: wall time and peak memory of each
# program from /usr/bin/time, ZEK's phase times from its time log, and the
# check values of the model description.  A measurement, not a test: run it
# by hand on a quiet machine and quote medians of several runs.
#
#   bench/peer_runs.sh [ZEK binary] [threads] [runs]
#
# Defaults: build/ZEK, 1 thread, 3 runs.  MESHGEN names the model generator
# (default shared/tools/meshgen.py beside the work tree or one level up); PLATE_N and
# SOLID_SIZE ("NX NY NZ") change the models.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
zek=$(realpath "${1:-$top/build/ZEK}")
threads=${2:-1}
runs=${3:-3}
meshgen=${MESHGEN:-}
if [ -z "$meshgen" ]; then
  for d in "$top/.." "$top/../.."; do
    [ -f "$d/shared/tools/meshgen.py" ] && meshgen=$d/shared/tools/meshgen.py && break
  done
fi
plate_n=${PLATE_N:-200}
read -r nx ny nz <<<"${SOLID_SIZE:-100 20 20}"
[ -x "$zek" ] || { echo "no ZEK binary at $zek" >&2; exit 2; }
[ -f "$meshgen" ] || { echo "no model generator at $meshgen (set MESHGEN)" >&2; exit 2; }
have_ccx=1
command -v ccx >/dev/null || { have_ccx=0; echo "ccx not found (Debian calculix-ccx): ZEK alone" >&2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 "$meshgen" --outdir . plate --n "$plate_n"
python3 "$meshgen" --outdir . solid --nx "$nx" --ny "$ny" --nz "$nz"
models=("plate_n${plate_n}_static" "solid_${nx}x${ny}x${nz}_static")

# One timed run: prints "wall_s peak_MiB exit".
timed() {
  local log=$1
  shift
  /usr/bin/time -f "%e %M %x" -o "$log.time" "$@" >"$log" 2>&1 || true
  awk '{printf "%s %.0f %s\n", $1, $2 / 1024, $3}' "$log.time"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for m in "${models[@]}"; do
  echo "== $m, $threads thread(s), $runs run(s) each, load $(cut -d' ' -f1-3 /proc/loadavg)"
  : >zek.runs
  : >ccx.runs
  for ((r = 1; r <= runs; ++r)); do
    (mkdir -p z && cd z && ZEK_THREADS=$threads timed ../zek.log "$zek" "../$m.zek") >>zek.runs
    if ((have_ccx)); then
      (mkdir -p c && cd c && cp "../$m.inp" . && OMP_NUM_THREADS=$threads timed ../ccx.log ccx -i "$m") >>ccx.runs
    fi
  done
  printf '   ZEK  wall median %s s (runs: %s), peak %s MiB, exit %s\n' "$(cut -d' ' -f1 zek.runs | median)" \
    "$(cut -d' ' -f1 zek.runs | tr '\n' ' ')" "$(cut -d' ' -f2 zek.runs | median)" "$(tail -1 zek.runs | cut -d' ' -f3)"
  if ((have_ccx)); then
    printf '   ccx  wall median %s s (runs: %s), peak %s MiB, exit %s\n' "$(cut -d' ' -f1 ccx.runs | median)" \
      "$(cut -d' ' -f1 ccx.runs | tr '\n' ' ')" "$(cut -d' ' -f2 ccx.runs | median)" "$(tail -1 ccx.runs | cut -d' ' -f3)"
    paste -d' ' <(cut -d' ' -f1 zek.runs) <(cut -d' ' -f1 ccx.runs) | awk '{print $1 / $2}' | median |
      xargs printf '   ZEK / ccx wall, median of the pairs: %.3f\n'
  fi
  echo "   ZEK phases of the last run (CPU, REAL seconds):"
  sed -n '/SOLUTION TYPE/,$p' "z/$m.REZ" | grep '____' | sed 's/^ */     /'
done
echo "== check values: $(ls ./*.json | tr '\n' ' ')"
cat ./*.json
