#!/usr/bin/env bash
# Installs on Debian 12 what building and running the program need, then, unless given
# --programme, what the tests need too and the page lane's npm packages.
#   tools/setup.sh               everything (tools/test.sh)
#   tools/setup.sh --programme   the program alone (tools/start.sh)
#   tools/setup.sh --liste [--programme]   prints the packages it would want, installs nothing
set -euo pipefail
cd "$(dirname "$0")/.."

programme_seul=0
liste=0
for a in "$@"; do
  case "$a" in
    --programme) programme_seul=1 ;;
    --liste) liste=1 ;;
    *) echo "tools/setup.sh : option inconnue « $a »" >&2; exit 2 ;;
  esac
done

# Building the program, the page it embeds and the mod jar it carries, and running it.
paquets=(
  build-essential cmake ninja-build pkg-config
  libwebkit2gtk-4.1-dev libnotify-dev libkeybinder-3.0-dev
  libcurl4-openssl-dev nlohmann-json3-dev libssl-dev libbrotli-dev libsodium-dev libsqlite3-dev
  # the web view plays the Pokémon cries, Ogg Vorbis files, through GStreamer
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # without a colour emoji font every emoji of the page draws blank
  fonts-noto-color-emoji
  # the full-width signs of some buttons (＋) and the Korean and Japanese names of the data
  fonts-droid-fallback
  # the arrows, stars, ticks and narrow spaces past the page's own fonts, and the power sign (⏻)
  fonts-dejavu-core fonts-symbola
  # the mod jar: Java 8 class files against Gson, log4j and commons-lang3
  openjdk-17-jdk-headless libgoogle-gson-java liblog4j2-java libcommons-lang3-java
)
# Only the tests, the benches and the generators.
paquets_tests=(
  git libgtest-dev libgmock-dev libcpp-httplib-dev
  xvfb xauth webkit2gtk-driver dbus-x11
  librsvg2-bin
  # the metainfo's screenshots (tools/captures.js) are kept small
  pngquant
  # the package lane: lintian reads the Debian package, gio launches the menu entry
  desktop-file-utils appstream lintian libglib2.0-bin x11-utils xdotool
  # the benches' real key events and their watch on what the window draws; the end-to-end lane's
  # stand-in for the window manager's close request
  libxtst-dev libxdamage-dev libx11-dev
  # the end-to-end lane damages the web view's local storage as a cut power would
  sqlite3
  # the end-to-end lane reads the stacks of a window it lost
  gdb
  # the end-to-end lane hears the live region where a screen reader does: on the accessibility bus
  at-spi2-core python3-pyatspi
  clang libclang-rt-14-dev
  junit5
)
[ "$programme_seul" = 1 ] || paquets+=("${paquets_tests[@]}")
# A machine may carry Node.js from elsewhere, whose npm conflicts with Debian's. The build runs
# node for the package's documents; npm only serves the page lane and the generators.
command -v node >/dev/null || paquets+=(nodejs)
[ "$programme_seul" = 1 ] || command -v npm >/dev/null || paquets+=(npm)

if [ "$liste" = 1 ]; then
  printf '%s\n' "${paquets[@]}"
  exit 0
fi

manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  sudo_=""
  [ "$(id -u)" -eq 0 ] || sudo_="sudo"
  $sudo_ apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -q --no-install-recommends "${manquants[@]}"
fi

[ "$programme_seul" = 1 ] && exit 0
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
