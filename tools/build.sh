#!/usr/bin/env bash
# Sets up, then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
# Only the tests' build (tools/test.sh) trusts the tests' updater key; the program started or
# installed from here never does.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHD_CLE_DE_TEST="${HD_CLE_DE_TEST:-OFF}" >/dev/null
cmake --build build -j"$(nproc)"
