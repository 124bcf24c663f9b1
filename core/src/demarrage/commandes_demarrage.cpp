// The page's save as the core keeps it beside the web view's storage: read at start, written at
// every change while the service does not hold it yet (or while that storage refuses it).
#include "commandes/table_commandes.hpp"
#include "demarrage/copie_locale.hpp"
#include "outils/dossiers.hpp"

namespace hd {
namespace {

constexpr std::string_view kSansDossier = "Copie locale impossible : aucun dossier de données connu.";

// One queue: two copies made one after the other are written in that order, the newer last.
std::string file_copie_locale(const Json&) { return {}; }

}  // namespace

std::vector<LigneCommande> lignes_demarrage() {
  CorpsCommande lire = [](const AppelLu&) {
    auto dossier = dossier_programme();
    auto texte = dossier ? copie_locale_gardee(*dossier) : std::nullopt;
    return Reponse::succes(texte ? Json(*texte) : Json(nullptr));
  };
  CorpsCommande ecrire = [](const AppelLu& appel) {
    auto dossier = dossier_programme();
    if (!dossier) return Reponse::echec(std::string(kSansDossier));
    const std::string* texte = appel.arguments().trouver<std::string>("texte");
    auto echec = garder_copie_locale(*dossier, texte ? std::optional<std::string>(*texte) : std::nullopt);
    return echec ? Reponse::echec(*echec) : Reponse::succes(nullptr);
  };
  std::vector<LigneCommande> lignes;
  lignes.push_back({"lire_copie_locale", Route::tache, {}, {}, std::move(lire)});
  lignes.push_back({"ecrire_copie_locale", Route::tache, {}, {optionnel("texte", TypeArgument::texte)},
                    std::move(ecrire), file_copie_locale});
  return lignes;
}

}  // namespace hd
