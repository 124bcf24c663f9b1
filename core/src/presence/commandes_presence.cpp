// The two presence commands, answered on the event-loop thread.
#include "presence/presence.hpp"
#include "commandes/table_commandes.hpp"

namespace hd {

std::vector<LigneCommande> lignes_presence() {
  const EtatDeLigne etat = etat_de<Presence>("presence");
  return {
      {"presence_effacer", Route::synchrone, etat, {},
       [](const AppelLu& a) {
         presence_effacer(a.etat<Presence>());
         return Reponse::succes(nullptr);
       }},
      // The argument is read before the state.
      {"presence_maj", Route::synchrone, etat, {requis("etat", TypeArgument::etat)},
       [](const AppelLu& a) {
         return Reponse::succes(presence_maj(a.etat<Presence>(), a.arguments().etat("etat"), acces_discord()));
       },
       nullptr, true},
  };
}

}  // namespace hd
