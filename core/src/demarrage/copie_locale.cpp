/*
 * Keeps the page's save on disk as one current file, replaced whole or removed, plus a subfolder
 * of copies set aside, each under a new name. The folder is checked with dossier_douteux before it
 * is read, written or cleared, and a refusal ends the call. Setting aside builds names of one
 * fixed form; listing returns only names of that form, and removal accepts no other, so the three
 * must change together. Failures come back as French text, and an empty optional error means
 * success.
 */
#include "demarrage/copie_locale.hpp"

#include <algorithm>
#include <system_error>

#include "outils/dossiers.hpp"
#include "outils/erreur_systeme.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;

// Far above any collection; a file larger than this is not ours.
constexpr std::size_t kTailleMax = 64 << 20;

fs::path fichier(const fs::path& dossier) { return dossier / std::string(kFichierCopieLocale); }

// "pokedex-" then digits and dashes, then ".json": the names mettre_copie_de_cote gives, and no path.
bool nom_mis_de_cote(std::string_view nom) {
  constexpr std::string_view debut = "pokedex-", fin = ".json";
  // all_of is true on an empty range, so the length test is what refuses "pokedex-.json": 13
  // characters, exactly 8 + 5.
  if (nom.size() <= debut.size() + fin.size() || !nom.starts_with(debut) || !nom.ends_with(fin)) return false;
  std::string_view milieu = nom.substr(debut.size(), nom.size() - debut.size() - fin.size());
  return std::all_of(milieu.begin(), milieu.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace

std::optional<std::string> garder_copie_locale(const fs::path& dossier, const std::optional<std::string>& texte) {
  // The collection goes nowhere another user could read or change it.
  if (auto refus = dossier_douteux(dossier)) return "Copie locale non gardée : " + *refus + ".";
  if (!texte) {
    std::error_code ec;
    fs::remove(fichier(dossier), ec);
    // Removing a file that is not there leaves ec clear, so clearing twice succeeds.
    if (ec) return "Copie locale non effacée : " + texte_errno(ec.value());
    return std::nullopt;
  }
  if (texte->size() > kTailleMax) return std::string("Copie locale non gardée : trop grande.");
  if (auto echec = creer_dossier_prive(dossier)) return "Copie locale non gardée : " + *echec;
  if (auto echec = ecrire_fichier_atomique(fichier(dossier), *texte, 0600)) return "Copie locale non gardée : " + *echec;
  return std::nullopt;
}

// `refus` is written only when the folder is refused. A caller passes it in empty and tests it
// afterwards to tell a refusal from no copy.
std::optional<std::string> copie_locale_gardee(const fs::path& dossier, std::string* refus) {
  if (auto raison = dossier_douteux(dossier)) {
    if (refus) *refus = "Copie locale non lue : " + *raison + ".";
    return std::nullopt;
  }
  return lire_fichier_a_moi(fichier(dossier), kTailleMax);
}

CopieMiseDeCote mettre_copie_de_cote(const fs::path& dossier, const std::string& texte, std::time_t quand) {
  if (texte.size() > kTailleMax) return {{}, std::string("Copie non mise de côté : trop grande.")};
  fs::path sous_dossier = dossier / std::string(kDossierMisDeCote);
  // Nowhere another user could read or change it.
  if (auto refus = dossier_douteux(dossier, std::string(kDossierMisDeCote))) return {{}, "Copie non mise de côté : " + *refus + "."};
  if (auto echec = creer_dossier_prive(sous_dossier)) return {{}, "Copie non mise de côté : " + *echec};
  std::tm local{};
  ::localtime_r(&quand, &local);
  // The date takes 17 characters, as in "2026-06-09-101320", and holds only digits and dashes,
  // which nom_mis_de_cote requires.
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", &local);
  // Two in one second get a number: none replaces another.
  for (int n = 1; n <= 1000; ++n) {
    fs::path chemin = sous_dossier / ("pokedex-" + std::string(date) + (n > 1 ? "-" + std::to_string(n) : "") + ".json");
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as a name taken.
    if (fs::exists(fs::symlink_status(chemin, ec))) continue;
    if (auto echec = ecrire_fichier_atomique(chemin, texte, 0600)) return {{}, "Copie non mise de côté : " + *echec};
    return {chemin, std::nullopt};
  }
  return {{}, std::string("Copie non mise de côté : trop de copies dans la même seconde.")};
}

CopiesMisesDeCote copies_mises_de_cote(const fs::path& dossier, std::size_t limite) {
  constexpr std::string_view kNonLues = "Copies mises de côté non lues : ";
  CopiesMisesDeCote lues;
  if (auto refus = dossier_douteux(dossier, std::string(kDossierMisDeCote))) {
    lues.echec = std::string(kNonLues) + *refus + ".";
    return lues;
  }
  std::vector<std::string> noms;
  std::error_code ec;
  fs::directory_iterator it(dossier / std::string(kDossierMisDeCote), ec);
  for (fs::directory_iterator fin; !ec && it != fin; it.increment(ec)) {
    std::string nom = it->path().filename().string();
    // Separate from ec, which ends the loop and is tested after it: one entry whose type can't be
    // read is just left out.
    std::error_code ec_type;
    if (nom_mis_de_cote(nom) && it->symlink_status(ec_type).type() == fs::file_type::regular) noms.push_back(std::move(nom));
  }
  // Nothing set aside yet is no failure; any other is not an empty list.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    lues.echec = std::string(kNonLues) + texte_errno(ec.value());
    return lues;
  }
  // Directory order is unspecified. Names sort by local time to the second; within one second
  // "-2.json" comes before the plain ".json", since '-' sorts before '.'.
  std::sort(noms.begin(), noms.end());
  std::size_t total = 0;
  for (std::string& nom : noms) {
    auto texte = lire_fichier_a_moi(dossier / std::string(kDossierMisDeCote) / nom, kTailleMax);
    // One that no call could carry waits for the import, never in the way of the others.
    if (!texte || texte->size() > limite) continue;
    // Stops rather than skips, so a later, smaller copy never jumps ahead. With a limit of 12, a
    // first copy of 7 bytes leaves 5, and one of 8 ends the list.
    if (texte->size() > limite - std::min(limite, total)) break;
    total += texte->size();
    lues.copies.push_back({std::move(nom), std::move(*texte)});
  }
  return lues;
}

std::optional<std::string> retirer_copie_de_cote(const fs::path& dossier, std::string_view nom) {
  if (!nom_mis_de_cote(nom)) return std::string("Copie mise de côté inconnue.");
  if (auto refus = dossier_douteux(dossier, std::string(kDossierMisDeCote))) return "Copie mise de côté non retirée : " + *refus + ".";
  std::error_code ec;
  // A well-formed name already gone is a success too.
  fs::remove(dossier / std::string(kDossierMisDeCote) / std::string(nom), ec);
  if (ec) return "Copie mise de côté non retirée : " + texte_errno(ec.value());
  return std::nullopt;
}

}  // namespace hd
