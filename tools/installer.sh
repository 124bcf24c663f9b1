#!/usr/bin/env bash
# Sets up and builds, then installs the program for the desktop under PREFIX (by default the
# user's own ~/.local; /usr/local or /usr with sudo). tools/desinstaller.sh PREFIX removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
prefixe=${1:-$HOME/.local}
HD_TESTS=OFF tools/build.sh
cmake --install build --prefix "$prefixe" --strip
echo "HatcheryDen est installé dans $prefixe : il est dans le menu des applications."
