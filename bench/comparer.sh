#!/usr/bin/env bash
# One page benchmark for two builds of the program, alternated in one run so
# that both see the same load (old first in odd rounds, new first in even
# ones, so a load that rises or falls favours neither):
#   bench/comparer.sh <old exe> <new exe> <bench.js> [rounds]
# The fakes come from build-bench/ (bench/run.sh builds them).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 3 ] || { echo "usage: bench/comparer.sh <old exe> <new exe> <bench.js> [rounds]" >&2; exit 2; }
ancien=$(realpath "$1"); nouveau=$(realpath "$2"); banc=$3; manches=${4:-3}
export FAUX_SERVICE="$PWD/build-bench/tests/faux_service/faux-service"
export FAUX_NAVIGATEUR="$PWD/build-bench/tests/faux_service/faux-navigateur"
for i in $(seq "$manches"); do
  ordre="ancien nouveau"; [ $((i % 2)) -eq 0 ] && ordre="nouveau ancien"
  for quoi in $ordre; do
    exe=$ancien; [ "$quoi" = nouveau ] && exe=$nouveau
    echo "== round $i, $quoi ($exe), load $(cut -d' ' -f1-3 /proc/loadavg)"
    HATCHERYDEN_EXE=$exe xvfb-run -a dbus-run-session -- node "$banc"
  done
done
