// The program's per-user folder and the files that must never be half-written.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

inline constexpr std::string_view kIdentifiantProgramme = "fr.ardenvel.curioledger";

// The roaming application-data folder: $APPDATA when set, else $XDG_CONFIG_HOME, else ~/.config,
// each variable only when it is an absolute path. nullopt when none of them is known.
std::optional<std::filesystem::path> dossier_donnees_itinerantes();

// The local application-data folder, where the web view keeps the page's data: $XDG_DATA_HOME
// when it is an absolute path, else ~/.local/share. nullopt when neither is known.
std::optional<std::filesystem::path> dossier_donnees_locales();

// The roaming folder joined with the identifier. Creates nothing.
std::optional<std::filesystem::path> dossier_programme();

// Where the web view keeps the page's data: dossier_donnees_locales() (the working folder when
// unknown) joined with the identifier and "webview". Creates nothing.
std::filesystem::path dossier_vue_web();

// Where the web view keeps its cache: $XDG_CACHE_HOME when it is an absolute path, else ~/.cache,
// joined with the identifier and "webview"; without any home folder, beside the page's data
// (dossier_vue_web() / "cache"). Creates nothing.
std::filesystem::path dossier_cache_vue_web();

// Creates the folder and its missing parents, those it creates with mode 0700.
// The system's error text on failure.
std::optional<std::string> creer_dossier_prive(const std::filesystem::path& dossier);

// Why a folder of the program cannot be trusted, in French: it belongs to another user, or
// others can write in it. One of this user's that others could write in is closed to them
// first (only their rights go); a link is judged by what it leads to. The folders above it, as
// named and where it really lies, must be root's or this user's and closed to others but with
// the sticky bit (as /tmp): else another user could move it aside and put their own in its place.
// nullopt for a trusted folder, and for one that does not exist (yet) in a trusted place.
std::optional<std::string> dossier_douteux(const std::filesystem::path& dossier);
// The first of `dossier` and its sub-folders down to `sous` (a relative path) that is doubtful.
std::optional<std::string> dossier_douteux(const std::filesystem::path& dossier, const std::filesystem::path& sous);
// What the player can do about a reason dossier_douteux gave, in French, a sentence ending
// "relance HatcheryDen.": for a folder above the program's, the remedy lies there.
std::string remede_dossier(std::string_view raison);

// The nearest of the folder and its parents that exists but is not a folder: the file that stands
// where creer_dossier_prive needs a folder. nullopt when there is none.
std::optional<std::filesystem::path> fichier_en_travers(const std::filesystem::path& dossier);

// A private folder that a copy, a restore or an older version left open to others is closed
// again: the folder to 0700, each of the named secret files in it to 0600 (the others' rights
// removed, the owner's kept). Only what this user owns is changed; a secret that is a link or
// not a regular file is left alone. A missing folder is nothing to do. The system's error text
// on failure. A secret that others may write in is left for its reader to refuse.
std::optional<std::string> resserrer_dossier_prive(const std::filesystem::path& dossier,
                                                   std::initializer_list<std::string_view> secrets);

// What ecarter_entrees_douteuses did: one French line per entry set aside or copied, and the
// failure that stopped it (nothing after it was judged): the entry, why it was judged, and the
// system's reason.
struct EntreesEcartees {
  std::vector<std::string> lignes;
  std::optional<std::string> echec;
};
// What lies in one of the program's private folders, its sub-folders included: each entry must be
// this user's, a folder closed to others (one of this user's open to them is closed first), a
// file that no other user may change and that has no other name elsewhere. Another user's entry,
// one that others may change, a link to such a file, or anything but a file, folder or link is
// moved into `a_l_ecart` (created 0700): never used, never deleted. A file of this user's with
// other names, through which someone may read it, is replaced by a private copy of itself.
EntreesEcartees ecarter_entrees_douteuses(const std::filesystem::path& dossier, const std::filesystem::path& a_l_ecart);

// The whole content of a regular file of at most `limite` bytes; nullopt for anything else (a
// folder, a FIFO, a device, a file too large, a read error), without ever waiting on it.
std::optional<std::string> lire_fichier_regulier(const std::filesystem::path& fichier, std::size_t limite);
// The same, for a file only this user may have written: another user's reads as nothing.
std::optional<std::string> lire_fichier_a_moi(const std::filesystem::path& fichier, std::size_t limite,
                                              bool* etranger = nullptr);
// The same, for a secret: neither another user's nor one that others may change (its others'
// write right, or its group's when the group is not this user's). The French reason in `refus`.
std::optional<std::string> lire_fichier_prive(const std::filesystem::path& fichier, std::size_t limite,
                                              std::string* refus = nullptr);

// Writes the bytes to `<fichier>.tmp` with the given mode, then renames it over the file, so a
// reader sees the old content or the new one, never a part. The system's error text on failure.
std::optional<std::string> ecrire_fichier_atomique(const std::filesystem::path& fichier, std::string_view octets,
                                                   mode_t mode);

}  // namespace hd
