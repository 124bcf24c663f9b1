// The four overlay commands, answered on the event-loop thread.
#include "commandes/table_commandes.hpp"
#include "overlay/overlay.hpp"

namespace hd {

std::vector<LigneCommande> lignes_overlay() {
  auto overlay = [](const AppelLu& a) -> Overlay& { return a.etat<Overlay>(); };
  return {
      {"overlay_adresse", Route::synchrone, kEtatOverlay, {}, GenreResultat::texte,
       [=](const AppelLu& a) { return Reponse::succes(overlay_adresse(overlay(a))); }},
      {"overlay_arreter", Route::synchrone, kEtatOverlay, {}, GenreResultat::vrai,
       [=](const AppelLu& a) { return Reponse::succes(overlay_arreter(overlay(a))); }},
      {"overlay_demarrer", Route::synchrone, kEtatOverlay, {}, GenreResultat::texte,
       [=](const AppelLu& a) { return overlay_demarrer(overlay(a)); }},
      {"overlay_etat", Route::synchrone, kEtatOverlay, {requis("etat", TypeArgument::valeur_json)},
       GenreResultat::booleen,
       [=](const AppelLu& a) { return Reponse::succes(overlay_etat(overlay(a), a.arguments().valeur("etat"))); }},
  };
}

}  // namespace hd
