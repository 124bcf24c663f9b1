#!/usr/bin/env bash
# Builds the C++ unit tests and the window program with AddressSanitizer and UndefinedBehaviorSanitizer
# in build/sanitize (SANITIZE_BUILD) and runs the tests, the window tests too when a virtual display
# is at hand, unless UNITAIRES_SEULS is set, as the lane of a tree that runs them itself does (the
# window program goes through tools/campagne-assainie.sh). PAGE_EMBARQUEE names an up-to-date
# build's core/page to embed as it stands (CI's lane, which runs after that build). Arguments go
# to CTest, which then runs the tests it names one process a test.
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
sortie=${SANITIZE_BUILD:-$racine/build/sanitize}
# clang when at hand: it builds this tree in half gcc's time and finds stack use after scope.
compilateurs=()
if command -v clang++ >/dev/null; then
  compilateurs=(-DCMAKE_C_COMPILER="$(command -v clang)" -DCMAKE_CXX_COMPILER="$(command -v clang++)")
fi
cmake -S . -B "$sortie" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHD_SANITIZE=ON -DHD_TESTS_UNITAIRES=ON "${compilateurs[@]}" \
  -DHD_CLE_DE_TEST="${HD_CLE_DE_TEST:-OFF}" -DHD_PAGE_EMBARQUEE="${PAGE_EMBARQUEE:-}" >/dev/null
# The window program too, for the campaign of tools/campagne-assainie.sh.
cmake --build "$sortie" --target hatcheryden_tests hatcheryden hatcheryden_fenetre -j"${JOBS:-$(nproc)}"
cd "$sortie"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:suppressions="$racine/tools/ubsan.supp"
export LSAN_OPTIONS=suppressions="$racine/tools/lsan.supp"
jobs=${JOBS:-$(nproc)}
# Tests named through CTest's options, as registered one process a test.
if [ $# -gt 0 ]; then
  # The C++ lanes only: the page, the mod, the fakes and the package are not built here.
  exclus='page|mod_|e2e|fuzz|paquet|faux_service'
  [ -z "${UNITAIRES_SEULS:-}" ] || exclus+='|xvfb\.|Fenetre\.'
  exec ctest --output-on-failure -j"$jobs" -E "^($exclus)" "$@"
fi
# Every unit test, in as many processes as jobs (gtest's shards): a process of this binary spends a
# third of a second loading and poisoning its memory before its first test, which one process a
# test paid for every test. The window tests skip themselves there; they run after, under xvfb-run.
journaux=$(mktemp -d)
trap 'rm -rf "$journaux"' EXIT
pids=()
# From the folder CTest runs them in.
for ((i = 0; i < jobs; i++)); do
  (cd core && GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$i exec ./hatcheryden_tests --gtest_filter='-Fenetre.*') \
    >"$journaux/$i" 2>&1 &
  pids+=($!)
done
echecs=0
for i in "${!pids[@]}"; do
  rc=0
  wait "${pids[$i]}" || rc=$?
  echo "== tests unitaires, part $((i + 1)) sur $jobs"
  cat "$journaux/$i"
  [ "$rc" -eq 0 ] || { echo "part $((i + 1)) en échec ($rc)"; echecs=$((echecs + 1)); }
done
[ "$echecs" -eq 0 ] || exit 1
[ -n "${UNITAIRES_SEULS:-}" ] || ctest --output-on-failure -R '^xvfb\.'
