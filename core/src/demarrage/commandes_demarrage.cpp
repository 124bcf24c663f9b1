// The page asks for the copy of its save that the start kept, when it finds none of its own.
#include "commandes/table_commandes.hpp"
#include "demarrage/copie_stockage.hpp"
#include "outils/dossiers.hpp"

namespace hd {

std::vector<LigneCommande> lignes_demarrage() {
  CorpsCommande corps = [](const AppelLu&) {
    auto valeur = valeur_gardee(dossier_vue_web(), "living-dex-progress");
    return Reponse::succes(valeur ? Json(*valeur) : Json(nullptr));
  };
  // A database file to open and scan: off the local workers.
  return {{"copie_gardee", Route::bloquant, {}, {}, std::move(corps)}};
}

}  // namespace hd
