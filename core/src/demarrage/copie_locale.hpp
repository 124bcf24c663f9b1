// The page's adventure save as the core keeps it, beside the web view's local storage: a copy
// that storage refuses (full, its database unwritable), or one the web view had no time to write
// before a close or a crash of its process, still comes back at the next start.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

// Under the program's folder.
inline constexpr std::string_view kFichierCopieLocale = "copie-locale.json";

// Writes the text whole (a temporary name, then a rename), 0600, creating the folder when need
// be; without a text the file goes. The failure's text, in French, for the page.
std::optional<std::string> garder_copie_locale(const std::filesystem::path& dossier, const std::optional<std::string>& texte);

// The text kept, nullopt when there is none (or anything but a regular file stands there). In a
// folder refused (dossier_douteux), nullopt too, and why in `refus`, in French.
std::optional<std::string> copie_locale_gardee(const std::filesystem::path& dossier, std::string* refus = nullptr);

// Under the program's folder: what the page set aside rather than overwrite (another owner's
// changes not sent yet, the side of a conflict the player did not keep), one file each, never
// replaced, for the player to bring back.
inline constexpr std::string_view kDossierMisDeCote = "mis-de-cote";

struct CopieMiseDeCote {
  std::filesystem::path chemin;       // where it went
  std::optional<std::string> echec;   // or why it could not, in French
};

// Writes the text whole under a new name "pokedex-<local date and time>[-n].json", 0600, through
// a temporary name; `quand` names it (seconds since the epoch).
CopieMiseDeCote mettre_copie_de_cote(const std::filesystem::path& dossier, const std::string& texte, std::time_t quand);

struct CopieDeCote {
  std::string nom;    // the file's name, as retirer_copie_de_cote takes it
  std::string texte;
};

struct CopiesMisesDeCote {
  std::vector<CopieDeCote> copies;
  std::optional<std::string> echec;  // the folder refused or unreadable, in French: nothing is known
};

// The copies set aside, by name; anything but this user's regular files of that name is left out,
// and what would take the whole lot past `limite` bytes stays for a later read. No folder yet is
// no copy; a folder refused (dossier_douteux) or unreadable is a failure, never an empty list.
CopiesMisesDeCote copies_mises_de_cote(const std::filesystem::path& dossier, std::size_t limite);

// Removes one, named as copies_mises_de_cote named it (never a path); the failure in French.
std::optional<std::string> retirer_copie_de_cote(const std::filesystem::path& dossier, std::string_view nom);

}  // namespace hd
