// The commands that ask the web service: the 61 members of the family, then the two image
// transfers, each with the account state under "etat".
#include "commandes/table_commandes.hpp"
#include "compte/session.hpp"
#include "service/famille.hpp"
#include "service/images.hpp"

namespace hd {

// Builds one row per family member, then the two image rows. Each body keeps the same order, token
// first and then the call, so without a session nothing is sent; a failure comes back as a plain
// text.
std::vector<LigneCommande> lignes_service() {
  const EtatDeLigne compte = etat_de<EtatCompte>(kCleEtatCompte);
  std::vector<LigneCommande> lignes;
  for (const auto& m : membres_famille()) {
    // The body keeps this pointer after the loop has ended. It stays valid because
    // membres_famille() returns a static vector that is never destroyed.
    const MembreFamille* membre = &m;
    CorpsCommande corps = [membre](const AppelLu& appel) {
      auto jeton = lire_jeton(appel.etat<EtatCompte>());
      if (!jeton) return Reponse::echec(jeton.erreur().texte);
      // Reached only once the token is known; the arguments were read and checked against
      // m.arguments before the body runs.
      RequeteApi requete = construire_requete(*membre, appel.arguments());
      requete.jeton = std::move(jeton).valeur();
      auto reponse = appeler_api(requete);
      if (!reponse) return Reponse::echec(reponse.erreur().texte);
      return Reponse::succes(std::move(reponse).valeur());
    };
    // m.file is nullptr for members that share no queue, such as moi; ecrire_dex passes
    // file_ecriture_dex.
    lignes.push_back({m.nom, Route::reseau, compte, m.arguments, std::move(corps), m.file});
  }

  lignes.push_back({"image_envoyer", Route::reseau, compte,
                    {requis("profil", TypeArgument::entier), requis("sujet", TypeArgument::texte),
                     requis("mime", TypeArgument::texte), requis("octets", TypeArgument::octets)},
                    [](const AppelLu& appel) {
                      auto jeton = lire_jeton(appel.etat<EtatCompte>());
                      if (!jeton) return Reponse::echec(jeton.erreur().texte);
                      const auto& a = appel.arguments();
                      // The keys and types read here are those of the four arguments declared in
                      // the row; change both together.
                      auto reponse = image_envoyer(jeton.valeur(), a.entier("profil"), a.texte("sujet"),
                                                   a.texte("mime"), a.octets("octets"));
                      return reponse ? Reponse::succes(std::move(reponse).valeur())
                                     : Reponse::echec(reponse.erreur().texte);
                    }});
  lignes.push_back({"image_charger", Route::reseau, compte, {requis("id", TypeArgument::entier)},
                    [](const AppelLu& appel) {
                      auto jeton = lire_jeton(appel.etat<EtatCompte>());
                      if (!jeton) return Reponse::echec(jeton.erreur().texte);
                      auto adresse = image_charger(jeton.valeur(), appel.arguments().entier("id"));
                      // The picture comes back as one text, a data: URL, wrapped here as a JSON
                      // string.
                      return adresse ? Reponse::succes(Json(std::move(adresse).valeur()))
                                     : Reponse::echec(adresse.erreur().texte);
                    }});
  return lignes;
}

}  // namespace hd
