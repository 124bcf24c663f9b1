#!/usr/bin/env bash
# Sets up, then builds the Debian package into build-paquet/: a release build that leaves its
# updates to the system's package manager. Install it with `sudo apt install ./build-paquet/*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --programme
cmake -S . -B build-paquet -G Ninja -DCMAKE_BUILD_TYPE=Release -DHD_CLE_DE_TEST=OFF -DHD_TESTS=OFF >/dev/null
cmake --build build-paquet -j"$(nproc)" --target hatcheryden
(cd build-paquet && cpack -G DEB)
ls build-paquet/*.deb
