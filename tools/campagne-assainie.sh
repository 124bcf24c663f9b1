#!/usr/bin/env bash
# The window program built with the sanitizers (in build/sanitize, SANITIZE_BUILD, which
# tools/sanitize.sh configures) under a virtual display, through the campaign of
# tests/e2e/campagne-assainie.js. Fails on the campaign's own failure and on any sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
sortie=${SANITIZE_BUILD:-$racine/build/sanitize}
[ -f "$sortie/build.ninja" ] || { echo "arbre assaini absent : lancer d'abord tools/sanitize.sh" >&2; exit 1; }
cmake --build "$sortie" --target hatcheryden hatcheryden_fenetre -j"${JOBS:-$(nproc)}"
rapports=$(mktemp -d /tmp/hd-campagne-XXXXXX)
trap 'rm -rf "$rapports"' EXIT
# Leaks are the unit lane's business: at exit GTK and WebKit keep what they keep for the process's life.
rc=0
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:log_path="$rapports/asan" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions="$racine/tools/ubsan.supp":log_path="$rapports/ubsan" \
  HATCHERYDEN_EXE="$sortie/core/hatcheryden" NO_AT_BRIDGE=1 \
  xvfb-run -a dbus-run-session -- node tests/e2e/campagne-assainie.js || rc=$?
if compgen -G "$rapports/*" >/dev/null; then
  for f in "$rapports"/*; do echo "== $f"; cat "$f"; done
  echo "rapports des sanitizers pendant la campagne" >&2
  exit 1
fi
exit "$rc"
