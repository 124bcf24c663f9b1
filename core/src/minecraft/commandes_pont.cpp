// The page's two commands of the game bridge, answered on the event-loop thread.
#include "commandes/table_commandes.hpp"
#include "minecraft/pont_serveur.hpp"

namespace hd {

// Both rows share one state description, built for `Pont`. Each body only unpacks its arguments,
// calls the bridge function that bears the command's name and wraps what it returns in a success,
// so neither body builds a failure of its own.
std::vector<LigneCommande> lignes_pont() {
  const EtatDeLigne etat = etat_de<Pont>("pont");
  return {
      {"pont_minecraft_pret", Route::synchrone, etat, {},
       [](const AppelLu& appel) { return Reponse::succes(pont_minecraft_pret(appel.etat<Pont>())); }},
      {"pont_minecraft_reponse", Route::synchrone, etat,
       {requis("id", TypeArgument::non_signe), requis("reponse", TypeArgument::valeur_json)},
       [](AppelLu& appel) {
         return Reponse::succes(pont_minecraft_reponse(appel.etat<Pont>(), appel.arguments().non_signe("id"),
                                                       appel.arguments().emporter("reponse")));
       }},
  };
}

}  // namespace hd
