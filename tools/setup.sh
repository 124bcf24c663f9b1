#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, then the page lane's npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

paquets=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev
  libwebkit2gtk-4.1-dev libnotify-dev libkeybinder-3.0-dev
  libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev libssl-dev libbrotli-dev libsodium-dev libsqlite3-dev
  xvfb xauth webkit2gtk-driver dbus-x11
  # the web view plays the Pokémon cries, Ogg Vorbis files, through GStreamer
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  librsvg2-bin
  # the metainfo's screenshots (tools/captures.js) are kept small
  pngquant
  # without a colour emoji font every emoji of the page draws blank
  fonts-noto-color-emoji
  # the full-width signs of some buttons (＋) and the Korean and Japanese names of the data
  fonts-droid-fallback
  # the arrows, stars, ticks and narrow spaces past the page's own fonts, and the power sign (⏻)
  fonts-dejavu-core fonts-symbola
  # the package lane: lintian reads the Debian package, gio launches the menu entry
  desktop-file-utils appstream lintian libglib2.0-bin x11-utils xdotool
  # the benches' real key events and their watch on what the window draws
  libxtst-dev libxdamage-dev
  # the end-to-end lane damages the web view's local storage as a cut power would
  sqlite3
  # the end-to-end lane reads the stacks of a window it lost
  gdb
  clang libclang-rt-14-dev
  openjdk-17-jdk-headless libgoogle-gson-java liblog4j2-java libcommons-lang3-java junit5
)
# A machine may carry Node.js from elsewhere, whose npm conflicts with Debian's.
command -v node >/dev/null || paquets+=(nodejs)
command -v npm >/dev/null || paquets+=(npm)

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

if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
