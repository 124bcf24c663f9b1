#!/usr/bin/env bash
# Removes what tools/installer.sh wrote under PREFIX (by default ~/.local), from the list the
# install left there, and the folders that this leaves empty. The player's own data stays.
set -euo pipefail
prefixe=$(realpath -m "${1:-$HOME/.local}")
liste="$prefixe/share/hatcheryden/fichiers-installes"
if [ ! -f "$liste" ]; then
  echo "HatcheryDen n'est pas installé dans $prefixe (la liste $liste est introuvable)." >&2
  exit 1
fi
mapfile -t fichiers < "$liste"
for f in "${fichiers[@]}"; do
  [ -n "$f" ] || continue
  # The list names files below the prefix only.
  case "/$f/" in */../*|*/./*) echo "entrée ignorée : $f" >&2; continue ;; esac
  [ "${f#/}" = "$f" ] || { echo "entrée ignorée : $f" >&2; continue; }
  chemin="$prefixe/$f"
  if [ -f "$chemin" ] || [ -L "$chemin" ]; then rm -f -- "$chemin"; fi
  dossier=$(dirname "$chemin")
  while [ "$dossier" != "$prefixe" ] && [ "${dossier#"$prefixe"/}" != "$dossier" ] && rmdir -- "$dossier" 2>/dev/null; do
    dossier=$(dirname "$dossier")
  done
done
echo "HatcheryDen est désinstallé de $prefixe ; tes données restent dans ton dossier personnel."
