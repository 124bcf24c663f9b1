#!/usr/bin/env bash
# Builds the C++ unit tests and the window program with AddressSanitizer and UndefinedBehaviorSanitizer
# in build/sanitize (SANITIZE_BUILD) and runs the tests, the window tests too when a virtual display
# is at hand, unless UNITAIRES_SEULS is set, as the lane of a tree that runs them itself does (the
# window program goes through tools/campagne-assainie.sh). PAGE_EMBARQUEE names an up-to-date
# build's core/page to embed as it stands (CI's lane, which runs after that build).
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
# The C++ lanes only: the page, the mod, the fakes and the package are not built here.
exclus='page|mod_|e2e|fuzz|paquet|faux_service'
[ -z "${UNITAIRES_SEULS:-}" ] || exclus+='|xvfb\.|Fenetre\.'
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:suppressions="$racine/tools/ubsan.supp" \
  LSAN_OPTIONS=suppressions="$racine/tools/lsan.supp" \
  ctest --output-on-failure -j"${JOBS:-$(nproc)}" -E "^($exclus)" "$@"
