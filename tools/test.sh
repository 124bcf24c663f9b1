#!/usr/bin/env bash
# Sets up, builds and runs every lane (C++, page, mod, end-to-end) through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
# The unit tests are built and run once, in the sanitized lane (unitaires_assainis).
HD_CLE_DE_TEST=ON HD_TESTS_UNITAIRES=OFF tools/build.sh
cd build
# End-to-end windows at once: drawn without compositing they mostly wait on their driver, so two
# share even a small machine.
coeurs=$(nproc)
affichages=2
printf '{"version":{"major":1,"minor":0},"local":[{"affichages":[{"id":"0","slots":%d}]}]}\n' "$affichages" > ressources.json
ctest --output-on-failure -j"$coeurs" --timeout 600 --resource-spec-file ressources.json
