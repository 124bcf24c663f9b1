#!/usr/bin/env bash
# Builds and runs every benchmark, one after the other, in one run. Release build in
# build-bench/, apart from the build/ that tools/build.sh keeps.
set -euo pipefail
cd "$(dirname "$0")/.."
sortie=build-bench
cmake -S . -B "$sortie" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$sortie" --target benchmarks hatcheryden hatcheryden_fenetre faux-service faux-navigateur
# The page benchmarks take the program and the fakes from that folder too.
export HATCHERYDEN_EXE="$PWD/$sortie/core/hatcheryden"
export FAUX_SERVICE="$PWD/$sortie/tests/faux_service/faux-service"
export FAUX_NAVIGATEUR="$PWD/$sortie/tests/faux_service/faux-navigateur"
"$sortie"/bench/banc_page
"$sortie"/bench/banc_overlay
"$sortie"/bench/banc_reseau
# The window as users get it: one display and one session bus for every start of a bench.
for banc in demarrage grille pages messages; do
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- node "bench/$banc.js"
done
xvfb-run -a dbus-run-session -- node bench/pont.js
xvfb-run -a dbus-run-session -- node bench/relais.js
xvfb-run -a dbus-run-session -- node bench/reserves.js
xvfb-run -a dbus-run-session -- node bench/import.js
# The heavy session's memory curve, 4 minutes (MINUTES=20 for the long one).
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- node bench/endurance.js
