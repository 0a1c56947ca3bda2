#!/usr/bin/env bash
# Static runs of the BEAM building frames with two programs in turn (A B A
# B ...), for comparing a change with the program it started from on a
# shared machine: the median wall, user and system seconds and peak memory
# from /usr/bin/time, the median of each phase of the time log, and the
# wall time outside the factorisation.  A measurement, not a test.
#
#   bench/frame_pairs.sh ZEK_A ZEK_B [RUNS] [FRAME ...]
#
# RUNS: runs of each program (5); FRAME: bays x bays x storeys, "9 9 10"
# and so on (default the 9x9x10 frame).  ZEK_THREADS and ZEK_MEMORY pass
# through to both programs; MESHGEN names the model generator (default
# shared/tools/meshgen.py beside the work tree or one level up).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
a=$(realpath "$1")
b=$(realpath "$2")
runs=${3:-5}
shift 3 2>/dev/null || shift $#
frames=("$@")
[ ${#frames[@]} -gt 0 ] || frames=("9 9 10")
meshgen=${MESHGEN:-}
if [ -z "$meshgen" ]; then
  for d in "$top/.." "$top/../.."; do
    [ -f "$d/shared/tools/meshgen.py" ] && meshgen=$d/shared/tools/meshgen.py && break
  done
fi
[ -f "$meshgen" ] || { echo "no model generator (set MESHGEN)" >&2; exit 2; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/zekpairs.XXXXXX")
trap 'rm -rf "$dir"' EXIT

for f in "${frames[@]}"; do
  read -r bx by ns <<<"$f"
  python3 "$meshgen" --outdir "$dir/model" frame --bx "$bx" --by "$by" --storeys "$ns" >/dev/null
  deck=$(ls "$dir"/model/frame_"${bx}x${by}x${ns}"_*_static.zek)
  for p in A B; do
    mkdir -p "$dir/$p"
    cp "$deck" "$dir/$p/frame.dat"
    : >"$dir/$p.log"
  done
  for _ in $(seq "$runs"); do
    for p in A B; do
      zek=$a
      [ "$p" = B ] && zek=$b
      (cd "$dir/$p" && /usr/bin/time -f "%e %U %S %M" -o time.txt "$zek" frame.dat >/dev/null 2>&1 || true
       # One line a run: the phase times (real seconds), then wall user sys peak.
       { sed -n '/SOLUTION TYPE/,/TOTAL PROCESS TIME/p' frame.REZ | tr -d '\r' | grep '_ ' |
           awk '{print $NF}' | tr '\n' ' '; cat time.txt; } >>"$dir/$p.log")
    done
  done
  echo "frame ${bx}x${by}x${ns}, $runs runs each, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  names=$(sed -n '/SOLUTION TYPE/,/TOTAL PROCESS TIME/p' "$dir/A/frame.REZ" | tr -d '\r' | grep '_ ' |
            sed 's/ *_.*//; s/^ *//; s/ /-/g' | tr '\n' ' ')
  for p in A B; do
    zek=$a
    [ "$p" = B ] && zek=$b
    python3 - "$dir/$p.log" "$p" "$zek" $names <<'PY'
import statistics, sys
log, tag, prog, names = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
rows = [list(map(float, l.split())) for l in open(log) if l.strip()]
n = len(names)
med = lambda k: statistics.median(r[k] for r in rows)
decomp = next((k for k, s in enumerate(names) if "DECOMP" in s), None)
print(f"{tag} {prog}")
print(f"  wall {med(n):.2f} s  user {med(n + 1):.2f} s  sys {med(n + 2):.2f} s  peak {max(r[n + 3] for r in rows) / 1024:.1f} MB")
if decomp is not None:
    print(f"  wall outside {names[decomp]}: {statistics.median(r[n] - r[decomp] for r in rows):.2f} s")
for k, s in enumerate(names):
    print(f"  {s:<45} {med(k):8.2f}")
PY
  done
  echo
done
