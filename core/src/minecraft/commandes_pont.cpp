// The page's two commands of the game bridge, answered on the event-loop thread.
#include "commandes/table_commandes.hpp"
#include "minecraft/pont_serveur.hpp"

namespace hd {

std::vector<LigneCommande> lignes_pont() {
  return {
      {"pont_minecraft_pret", Route::synchrone, kEtatPont, {}, GenreResultat::vrai,
       [](const AppelLu& appel) { return Reponse::succes(pont_minecraft_pret(appel.etat<Pont>())); }},
      {"pont_minecraft_reponse", Route::synchrone, kEtatPont,
       {requis("id", TypeArgument::non_signe), requis("reponse", TypeArgument::valeur_json)}, GenreResultat::booleen,
       [](const AppelLu& appel) {
         return Reponse::succes(pont_minecraft_reponse(appel.etat<Pont>(), appel.arguments().non_signe("id"),
                                                       appel.arguments().valeur("reponse")));
       }},
  };
}

}  // namespace hd
