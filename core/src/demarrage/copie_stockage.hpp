// A copy of the page's local storage as the previous run left it, kept before the web view opens
// its data: when the web view finds its database damaged it starts over with an empty one, and
// everything it held (the changes this computer had not sent yet, the preferences, the data kept
// for offline use) would be gone without a word.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "outils/dossiers.hpp"

namespace hd {

// The web view's local storage of the page's origin, under its data folder.
inline constexpr std::string_view kBaseStockage = "donnees/localstorage/hatcheryden_localhost_0.localstorage";
// The kept copies, newest first, under the same data folder.
inline constexpr std::string_view kDossierCopies = "copies-stockage";
inline constexpr int kCopiesGardees = 2;
// The page's key for its adventure save.
inline constexpr std::string_view kCleSauvegarde = "living-dex-progress";

// At every start, before the web view opens them: what lies in the folders of the page's storage
// and its kept copies, which another user may have left there while the folder was open to them,
// judged by ecarter_entrees_douteuses; what is set aside goes into the data folder's "mis-de-cote".
// `echec`, in words the player can act on and with the system's own reason, stops the window from
// opening.
EntreesEcartees ecarter_stockage_douteux(const std::filesystem::path& dossier_vue);

struct StockageGarde {
  // The failure's text, for one line on standard error.
  std::optional<std::string> echec;
  // The database does not read whole and sound: the web view will start over with an empty one.
  bool abime = false;
};

// Copies the database as it is now (with its write-ahead log), every file 0600 and written whole,
// and checks the copy. One that reads whole becomes the first kept copy, the others shifted by
// one; one that does not read at all is dropped, so it never pushes out a copy that does.
// Nothing when there is no database.
StockageGarde garder_stockage_precedent(const std::filesystem::path& dossier_vue);

// Every key and value of the newest kept copy that reads whole, read row by row without the
// database's index. nullopt when no copy reads.
std::optional<std::map<std::string, std::string>> valeurs_gardees(const std::filesystem::path& dossier_vue);

// The script, run at document start before the page's own, that puts these values back into a
// local storage the web view started over: only an empty one, so a page reloaded later in the
// run (a crashed web process) never has a removed key come back.
std::string script_de_reprise(const std::map<std::string, std::string>& valeurs);

}  // namespace hd
