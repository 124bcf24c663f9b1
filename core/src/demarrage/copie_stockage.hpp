// A copy of the page's local storage as the previous run left it, kept before the web view opens
// its data: when the web view finds its database damaged it starts over with an empty one, and
// the changes this computer had not sent yet would be gone without a word.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

// The web view's local storage of the page's origin, under its data folder.
inline constexpr std::string_view kBaseStockage = "donnees/localstorage/hatcheryden_localhost_0.localstorage";
// The kept copies, newest first, under the same data folder.
inline constexpr std::string_view kDossierCopies = "copies-stockage";
inline constexpr int kCopiesGardees = 2;

// Shifts the kept copies by one and copies the database as it is now (with its write-ahead
// log) in first place, every file 0600 and written whole. Nothing when there is no database.
// The failure's text, for one line on standard error.
std::optional<std::string> garder_stockage_precedent(const std::filesystem::path& dossier_vue);

// The value stored under `cle` in the newest kept copy that can be read at all, read row by row
// without the database's index. nullopt when that copy has no such key.
std::optional<std::string> valeur_gardee(const std::filesystem::path& dossier_vue, std::string_view cle);

}  // namespace hd
