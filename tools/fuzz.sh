#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each from its committed corpus for a fixed number of
# executions with a fixed seed, so that a run is repeatable. FUZZ_RUNS replaces each target's count;
# other arguments go to every target, e.g. `tools/fuzz.sh -max_total_time=600 -runs=-1` for a long
# local run. New inputs land in the build folder; crashes too, named after their target.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
sortie=${FUZZ_BUILD:-$racine/build/fuzz}
CC=clang CXX=clang++ cmake -S "$racine/core/fuzz" -B "$sortie" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$sortie" -j"${FUZZ_JOBS:-2}"
while read -r cible executions; do
  [ -n "$cible" ] || continue
  nouveaux="$sortie/nouveaux/$cible"
  rm -rf "$nouveaux" && mkdir -p "$nouveaux"
  dico=()
  [ -f "$racine/core/fuzz/$cible.dict" ] && dico=(-dict="$racine/core/fuzz/$cible.dict")
  echo "== $cible"
  journal="$sortie/$cible.log"
  rc=0
  "$sortie/$cible" -seed=1 -runs="${FUZZ_RUNS:-$executions}" "${dico[@]}" -artifact_prefix="$sortie/$cible-" \
    -print_final_stats=1 -print_funcs=0 "$@" "$nouveaux" "$racine/core/fuzz/corpus/$cible" >"$journal" 2>&1 || rc=$?
  grep -Ev '^(#|INFO:|"|Dictionary:|MS: |\s*$)' "$journal" || true
  [ "$rc" -eq 0 ] || { echo "$cible failed"; exit 1; }
done < "$sortie/cibles.txt"
