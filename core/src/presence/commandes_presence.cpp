// The two presence commands. They are taken in order on the event-loop thread, but the exchange
// with Discord runs on the runtime, one call after another: a client that accepts and never
// answers must not freeze the window.
#include "commandes/table_commandes.hpp"
#include "presence/presence.hpp"

namespace hd {

std::vector<LigneCommande> lignes_presence(Ordonnanceur& ordonnanceur, std::function<AccesDiscord()> acces) {
  // One queue for both commands, so a clear and the update after it reach Discord in that order.
  auto en_file = [&ordonnanceur](const AppelLu& a, std::function<Reponse(Presence&)> travail) {
    auto presence = a.appel().etats->trouver<Presence>();
    auto reponse = a.appel().reponse;
    ordonnanceur.lancer_en_file("presence", [presence, reponse, travail = std::move(travail)] {
      Reponse fin = travail(*presence);
      if (reponse) reponse->repondre(fin);
    });
    return Reponse::plus_tard();
  };
  const EtatDeLigne etat = etat_de<Presence>("presence");
  return {
      {"presence_effacer", Route::synchrone, etat, {},
       [en_file](const AppelLu& a) {
         return en_file(a, [](Presence& p) {
           presence_effacer(p);
           return Reponse::succes(nullptr);
         });
       }},
      // The argument is read before the state.
      {"presence_maj", Route::synchrone, etat, {requis("etat", TypeArgument::etat)},
       [en_file, acces](const AppelLu& a) {
         return en_file(a, [etat = a.arguments().etat("etat"), acces](Presence& p) {
           return Reponse::succes(presence_maj(p, etat, acces()));
         });
       },
       nullptr, true},
  };
}

std::vector<LigneCommande> lignes_presence() { return lignes_presence(ordonnanceur_partage(), acces_discord); }

}  // namespace hd
