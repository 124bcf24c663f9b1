// The program's per-user folder and the files that must never be half-written.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

inline constexpr std::string_view kIdentifiantProgramme = "fr.ardenvel.curioledger";

// The roaming application-data folder: $APPDATA when set, else $XDG_CONFIG_HOME, else ~/.config,
// each variable only when it is an absolute path. nullopt when none of them is known.
std::optional<std::filesystem::path> dossier_donnees_itinerantes();

// The local application-data folder: $XDG_DATA_HOME when set, else ~/.local/share.
std::optional<std::filesystem::path> dossier_donnees_locales();

// The roaming folder joined with the identifier. Creates nothing.
std::optional<std::filesystem::path> dossier_programme();

// $XDG_DATA_HOME, else ~/.local/share: where the web view keeps the page's data.
// nullopt when neither is known. Creates nothing.
std::optional<std::filesystem::path> dossier_local();

// Creates the folder and its missing parents, those it creates with mode 0700.
// The system's error text on failure.
std::optional<std::string> creer_dossier_prive(const std::filesystem::path& dossier);

// The whole content of a regular file of at most `limite` bytes; nullopt for anything else (a
// folder, a FIFO, a device, a file too large, a read error), without ever waiting on it.
std::optional<std::string> lire_fichier_regulier(const std::filesystem::path& fichier, std::size_t limite);

// Writes the bytes to `<fichier>.tmp` with the given mode, then renames it over the file, so a
// reader sees the old content or the new one, never a part. The system's error text on failure.
std::optional<std::string> ecrire_fichier_atomique(const std::filesystem::path& fichier, std::string_view octets,
                                                   mode_t mode);

}  // namespace hd
