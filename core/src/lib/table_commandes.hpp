// The rows each subsystem contributes to the command table, one function per file.
#pragma once

#include <vector>

#include "lib/aiguillage.hpp"

namespace hd {

// Commands whose bodies are not written yet (commandes_a_venir.cpp).
std::vector<LigneCommande> lignes_a_venir();
// pont_minecraft_mod (minecraft_installation/commande_mod.cpp).
std::vector<LigneCommande> lignes_installation_mod();
// pont_minecraft_pret, pont_minecraft_reponse (minecraft/commandes_pont.cpp).
std::vector<LigneCommande> lignes_pont();

}  // namespace hd
