// The page's save as the core keeps it beside the web view's storage: read at start, written at
// every change while the service does not hold it yet (or while that storage refuses it); and the
// copies the page sets aside rather than overwrite.
#include "commandes/table_commandes.hpp"
#include "demarrage/copie_locale.hpp"
#include "outils/dossiers.hpp"

namespace hd {
namespace {

constexpr std::string_view kSansDossier = "Copie locale impossible : aucun dossier de données connu.";
// Under the channel's bound on a reply, with room for its escaping.
constexpr std::size_t kLimiteDeCote = 8 << 20;

// One queue: two copies made one after the other are written in that order, the newer last.
std::string file_copie_locale(const Json&) { return {}; }

}  // namespace

std::vector<LigneCommande> lignes_demarrage() {
  // A folder refused is no "none kept": the page is told so.
  CorpsCommande lire = [](const AppelLu&) {
    auto dossier = dossier_programme();
    if (!dossier) return Reponse::echec(std::string(kSansDossier));
    std::string refus;
    auto texte = copie_locale_gardee(*dossier, &refus);
    if (!refus.empty()) return Reponse::echec(refus);
    return Reponse::succes(texte ? Json(*texte) : Json(nullptr));
  };
  CorpsCommande ecrire = [](const AppelLu& appel) {
    auto dossier = dossier_programme();
    if (!dossier) return Reponse::echec(std::string(kSansDossier));
    const std::string* texte = appel.arguments().trouver<std::string>("texte");
    auto echec = garder_copie_locale(*dossier, texte ? std::optional<std::string>(*texte) : std::nullopt);
    return echec ? Reponse::echec(*echec) : Reponse::succes(nullptr);
  };
  // Answers the file's path, for the page to say where it went.
  CorpsCommande mettre_de_cote = [](const AppelLu& appel) {
    auto dossier = dossier_programme();
    if (!dossier) return Reponse::echec(std::string(kSansDossier));
    auto copie = mettre_copie_de_cote(*dossier, appel.arguments().texte("texte"), std::time(nullptr));
    return copie.echec ? Reponse::echec(*copie.echec) : Reponse::succes(Json(copie.chemin.string()));
  };
  // The copies set aside, for the page to give each trainer's back at their sign-in: [{nom, texte}].
  CorpsCommande lire_de_cote = [](const AppelLu&) {
    auto dossier = dossier_programme();
    if (!dossier) return Reponse::echec(std::string(kSansDossier));
    auto lues = copies_mises_de_cote(*dossier, kLimiteDeCote);
    if (lues.echec) return Reponse::echec(*lues.echec);
    Json liste = Json::array();
    for (CopieDeCote& c : lues.copies) liste.push_back(Json{{"nom", std::move(c.nom)}, {"texte", std::move(c.texte)}});
    return Reponse::succes(std::move(liste));
  };
  CorpsCommande retirer = [](const AppelLu& appel) {
    auto dossier = dossier_programme();
    if (!dossier) return Reponse::echec(std::string(kSansDossier));
    auto echec = retirer_copie_de_cote(*dossier, appel.arguments().texte("nom"));
    return echec ? Reponse::echec(*echec) : Reponse::succes(nullptr);
  };
  std::vector<LigneCommande> lignes;
  lignes.push_back({"lire_copie_locale", Route::tache, {}, {}, std::move(lire)});
  lignes.push_back({"ecrire_copie_locale", Route::tache, {}, {optionnel("texte", TypeArgument::texte)},
                    std::move(ecrire), file_copie_locale});
  // In the same queue: a copy is set aside before the write that replaces it.
  lignes.push_back({"mettre_copie_de_cote", Route::tache, {}, {requis("texte", TypeArgument::texte)},
                    std::move(mettre_de_cote), file_copie_locale});
  lignes.push_back({"lire_copies_de_cote", Route::tache, {}, {}, std::move(lire_de_cote), file_copie_locale});
  lignes.push_back({"retirer_copie_de_cote", Route::tache, {}, {requis("nom", TypeArgument::texte)},
                    std::move(retirer), file_copie_locale});
  return lignes;
}

}  // namespace hd
