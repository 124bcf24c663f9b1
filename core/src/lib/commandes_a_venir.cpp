// Placeholder rows: every command whose body is not written yet, with its route, state and
// arguments already as the table gives them, so that each name routes and checks its arguments.
// Each body answers "Commande pas encore disponible : <nom>". When a subsystem writes the
// bodies of its commands, it moves their rows from here into a file of its own (a
// `lignes_...()` function declared in table_commandes.hpp and gathered in table_commandes.cpp),
// keeping the row's route, state, arguments and queue key (`ecrire_dex`, `carte_ecrire`).
#include "lib/table_commandes.hpp"

namespace hd {

namespace {

LigneCommande a_venir(std::string_view nom, Route route, std::string_view etat, std::vector<SpecArgument> arguments,
                      GenreResultat resultat, std::string (*file)(const Json&) = nullptr,
                      bool arguments_avant_etat = false) {
  CorpsCommande corps = [nom](const AppelLu&) {
    return Reponse::echec("Commande pas encore disponible : " + std::string(nom));
  };
  return {nom, route, etat, std::move(arguments), resultat, std::move(corps), file, arguments_avant_etat};
}

}  // namespace

std::vector<LigneCommande> lignes_a_venir() {
  return {
      a_venir("connexion", Route::tache, kEtatCompte, {}, GenreResultat::session),
  };
}

}  // namespace hd
