#!/usr/bin/env bash
# Sets up, builds and runs every lane (C++, page, mod, end-to-end) through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
HD_CLE_DE_TEST=ON tools/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 600
