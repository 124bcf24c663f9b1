// Where the page's downloads land: the user's downloads folder, each file written under a
// temporary name and renamed into place once complete.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "outils/resultat.hpp"

namespace hd {

// The value of XDG_DOWNLOAD_DIR in the text of a user-dirs.dirs file ("$HOME/..." or an
// absolute path, as xdg-user-dirs writes them); nullopt when the file does not set it.
std::optional<std::filesystem::path> lire_dossier_utilisateur(std::string_view contenu,
                                                              const std::filesystem::path& home);

// As `xdg-user-dir DOWNLOAD` reads it: user-dirs.dirs of $XDG_CONFIG_HOME (else ~/.config),
// then $XDG_DOWNLOAD_DIR, else ~/Downloads. nullopt when no home is known.
std::optional<std::filesystem::path> dossier_telechargements();

// A name suggested by the page reduced to a plain file name: never a folder, never hidden,
// never empty.
std::string nom_de_telechargement(std::string_view suggere);

// Creates the folder when missing and an empty temporary file of our own inside it, in a
// hidden folder only the user can enter.
Resultat<std::filesystem::path> preparer_telechargement(const std::filesystem::path& dossier);

// Removes a temporary file and its hidden folder.
void abandonner_telechargement(const std::filesystem::path& temporaire);

// Moves the complete temporary file, made readable by the user alone (0600), to `nom` in the
// downloads folder, or to "nom (2).ext" and so on when the name is taken: an earlier file is
// never replaced. The path it now has.
Resultat<std::filesystem::path> deposer_telechargement(const std::filesystem::path& temporaire,
                                                       const std::string& nom);

}  // namespace hd
