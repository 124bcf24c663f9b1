/*
 * Joins the rows of seven subsystems into one command table, built on the first call and handed
 * out by reference to each caller after that.
 */
#include "commandes/table_commandes.hpp"

#include <iterator>

namespace hd {

const TableCommandes& table_commandes() {
  static const TableCommandes table([] {
    std::vector<LigneCommande> lignes;
    for (auto groupe : {lignes_service(), lignes_compte(), lignes_installation_mod(), lignes_demarrage(), lignes_pont(), lignes_overlay(),
                        lignes_presence()})
      lignes.insert(lignes.end(), std::make_move_iterator(groupe.begin()), std::make_move_iterator(groupe.end()));
    return lignes;
  }());
  return table;
}

}  // namespace hd
