#!/usr/bin/env bash
# Sets up, builds and starts the program: only what running it needs is installed and built.
set -euo pipefail
cd "$(dirname "$0")/.."
HD_TESTS=OFF tools/build.sh
exec build/core/hatcheryden
