#!/usr/bin/env bash
# Signs a release's program for the updater: a minisign signature whose trusted comment vouches
# for the version, in the one form the updater accepts (see version_du_commentaire in
# core/src/mise_a_jour/mise_a_jour.hpp). Without it, an older signed build could be announced
# as a newer version.
# Usage: tools/signer-version.sh <minisign secret key> <program> [version, the project's by default]
# Writes <program>.minisig and prints its Base64, the manifest's "signature" for linux-x86_64.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage : $0 <clé secrète minisign> <programme> [version]" >&2; exit 2; }
cle=$1 programme=$2
racine=$(cd "$(dirname "$0")/.." && pwd)
version=${3:-$(sed -n 's/^project(hatcheryden VERSION \([^ )]*\).*/\1/p' "$racine/CMakeLists.txt")}
[ -n "$version" ] || { echo "version du projet introuvable dans CMakeLists.txt" >&2; exit 2; }
command -v minisign >/dev/null || { echo "minisign manque : sudo apt-get install minisign" >&2; exit 2; }
commentaire=$(printf 'timestamp:%s\tfile:hatcheryden-%s\tversion:%s' "$(date +%s)" "$version" "$version")
minisign -S -s "$cle" -m "$programme" -x "$programme.minisig" -t "$commentaire" >&2
base64 -w0 "$programme.minisig"
echo
