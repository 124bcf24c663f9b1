// The account's own commands: `etat` and `deconnexion` on the event-loop thread, and the
// browser sign-in, which waits on the blocking pool.
#include "commandes/table_commandes.hpp"
#include "compte/connexion.hpp"
#include "compte/session.hpp"
#include "outils/erreur_systeme.hpp"

namespace hd {

LigneCommande ligne_connexion(ReglagesConnexion reglages, Ordonnanceur& ordonnanceur) {
  CorpsCommande corps = [reglages, &ordonnanceur](const AppelLu& appel) {
    // The wait lasts minutes: it runs on the blocking pool and answers from there.
    auto compte = appel.etat_partage<EtatCompte>();
    auto reponse = appel.appel().reponse;
    ordonnanceur.lancer_bloquant([compte, reponse, reglages] {
      Reponse fin = Reponse::echec("connexion interrompue");
      try {
        auto resultat = connecter(*compte, reglages);
        fin = resultat ? Reponse::succes(std::move(resultat).valeur()) : Reponse::echec(resultat.erreur().texte);
      } catch (const std::exception& e) {
        fin = Reponse::echec(texte_exception(e));
      }
      if (reponse) reponse->repondre(fin);
    });
    return Reponse::plus_tard();
  };
  return {"connexion", Route::tache, etat_de<EtatCompte>(kCleEtatCompte), {}, std::move(corps)};
}

std::vector<LigneCommande> lignes_compte() {
  const EtatDeLigne compte = etat_de<EtatCompte>(kCleEtatCompte);
  return {
      {"etat", Route::synchrone, compte, {},
       [](const AppelLu& appel) { return Reponse::succes_ecrite(reponse_etat(appel.etat<EtatCompte>())); }},
      {"deconnexion", Route::synchrone, compte, {},
       [](const AppelLu& appel) {
         // Also how the page gives a sign-in up: none still in flight may store a session later.
         if (auto echec = deconnecter(appel.etat<EtatCompte>())) return Reponse::echec(*echec);
         return Reponse::succes(nullptr);
       }},
      ligne_connexion({}, ordonnanceur_partage()),
  };
}

}  // namespace hd
