// The four overlay commands, answered on the event-loop thread.
#include "commandes/table_commandes.hpp"
#include "overlay/overlay.hpp"

namespace hd {

// Three commands wrap their result as a success, so a state text that is refused still answers
// with a success holding false. Only overlay_demarrer builds its own Reponse and can answer with a
// failure.
std::vector<LigneCommande> lignes_overlay() {
  auto overlay = [](const AppelLu& a) -> Overlay& { return a.etat<Overlay>(); };
  // Both locals are copied into the rows or their handlers, so nothing refers back to this call.
  const EtatDeLigne etat = etat_de<Overlay>("overlay");
  return {
      {"overlay_adresse", Route::synchrone, etat, {},
       [=](const AppelLu& a) { return Reponse::succes(overlay_adresse(overlay(a))); }},
      {"overlay_arreter", Route::synchrone, etat, {},
       [=](const AppelLu& a) { return Reponse::succes(overlay_arreter(overlay(a))); }},
      {"overlay_demarrer", Route::synchrone, etat, {},
       [=](const AppelLu& a) { return overlay_demarrer(overlay(a)); }},
      {"overlay_etat", Route::synchrone, etat, {requis("etat", TypeArgument::valeur_json)},
       [=](const AppelLu& a) { return Reponse::succes(overlay_etat(overlay(a), a.arguments().valeur("etat"))); }},
  };
}

}  // namespace hd
