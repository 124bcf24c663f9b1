#!/usr/bin/env bash
# Builds and runs every benchmark, one after the other, in one run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target benchmarks hatcheryden faux-service faux-navigateur
build/bench/banc_page
xvfb-run -a build/bench/banc_demarrage
xvfb-run -a dbus-run-session -- env HATCHERYDEN_EXE="$PWD/build/core/hatcheryden" node bench/accueil.js
xvfb-run -a dbus-run-session -- env HATCHERYDEN_EXE="$PWD/build/core/hatcheryden" node bench/grille.js
xvfb-run -a dbus-run-session -- env HATCHERYDEN_EXE="$PWD/build/core/hatcheryden" node bench/pont.js
