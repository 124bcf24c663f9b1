#!/usr/bin/env bash
# Builds the C++ unit tests with AddressSanitizer and UndefinedBehaviorSanitizer in build/sanitize
# and runs them (the window tests too when a virtual display is at hand). Run by hand: too long for
# CI on two cores beside the plain build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHD_SANITIZE=ON >/dev/null
cmake --build build/sanitize --target hatcheryden_tests -j"${JOBS:-$(nproc)}"
cd build/sanitize
# The C++ lanes only: the page, the mod, the fakes and the package are not built here.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/../../tools/lsan.supp" \
  ctest --output-on-failure -j"${JOBS:-$(nproc)}" -E '^(page|mod_|e2e|fuzz|paquet|faux_service)' "$@"
