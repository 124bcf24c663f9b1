#!/usr/bin/env bash
# Sets up, then configures and builds into build/: everything, or with HD_TESTS=OFF the program
# alone (its window, the page it embeds and the mod jar it carries; tools/start.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tests="${HD_TESTS:-ON}"
if [ "$tests" = OFF ]; then tools/setup.sh --programme; else tools/setup.sh; fi
# Only the tests' build (tools/test.sh) trusts the tests' updater key; the program started or
# installed from here never does.
# Line tables are debug information enough for a stack, and a fifth cheaper to build than the full.
# HD_TESTS_UNITAIRES=OFF leaves the C++ unit tests to the sanitized tree (tools/test.sh).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHD_CLE_DE_TEST="${HD_CLE_DE_TEST:-OFF}" \
  -DHD_TESTS="$tests" -DHD_TESTS_UNITAIRES="${HD_TESTS_UNITAIRES:-ON}" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build -j"$(nproc)"
