#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each from its committed corpus for a fixed number of
# executions with a fixed seed, so that a run is repeatable. FUZZ_RUNS replaces each target's count;
# other arguments go to every target, e.g. `tools/fuzz.sh -max_total_time=600 -runs=-1` for a long
# local run. New inputs land in the build folder; crashes too, named after their target. FUZZ_JOBS
# targets build and run at once (2 by default); their reports come in the list's order.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
sortie=${FUZZ_BUILD:-$racine/build/fuzz}
jobs=${FUZZ_JOBS:-2}
CC=clang CXX=clang++ cmake -S "$racine/core/fuzz" -B "$sortie" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$sortie" -j"$jobs"

# One target's run: its log in the build folder, its exit status beside it.
lancer() {
  local cible=$1 executions=$2 rc=0
  local nouveaux="$sortie/nouveaux/$cible"
  rm -rf "$nouveaux" && mkdir -p "$nouveaux"
  local dico=()
  [ -f "$racine/core/fuzz/$cible.dict" ] && dico=(-dict="$racine/core/fuzz/$cible.dict")
  shift 2
  "$sortie/$cible" -seed=1 -runs="${FUZZ_RUNS:-$executions}" "${dico[@]}" -artifact_prefix="$sortie/$cible-" \
    -print_final_stats=1 -print_funcs=0 "$@" "$nouveaux" "$racine/core/fuzz/corpus/$cible" >"$sortie/$cible.log" 2>&1 || rc=$?
  echo "$rc" >"$sortie/$cible.rc"
}

cibles=()
while read -r cible executions; do
  [ -n "$cible" ] || continue
  cibles+=("$cible")
  rm -f "$sortie/$cible.rc"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  lancer "$cible" "$executions" "$@" </dev/null &
done < "$sortie/cibles.txt"
wait
for cible in "${cibles[@]}"; do
  echo "== $cible"
  grep -Ev '^(#|INFO:|"|Dictionary:|MS: |\s*$)' "$sortie/$cible.log" || true
  [ "$(cat "$sortie/$cible.rc")" -eq 0 ] || { echo "$cible failed"; exit 1; }
done
