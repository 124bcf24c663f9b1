// The rows each subsystem contributes to the command table, one function per file.
#pragma once

#include <vector>

#include "lib/aiguillage.hpp"

namespace hd {

// The 61 members of the service-command family (lib/famille.cpp).
std::vector<LigneCommande> lignes_famille();
// image_envoyer, image_charger (lib/images.cpp).
std::vector<LigneCommande> lignes_images();
// etat, deconnexion (lib/session.cpp).
std::vector<LigneCommande> lignes_session();
// connexion (lib/connexion.cpp).
std::vector<LigneCommande> lignes_connexion();
// pont_minecraft_mod (minecraft_installation/commande_mod.cpp).
std::vector<LigneCommande> lignes_installation_mod();
// pont_minecraft_pret, pont_minecraft_reponse (minecraft/commandes_pont.cpp).
std::vector<LigneCommande> lignes_pont();
// overlay_* (overlay/commandes_overlay.cpp).
std::vector<LigneCommande> lignes_overlay();
// presence_maj, presence_effacer (commandes_presence.cpp).
std::vector<LigneCommande> lignes_presence();

}  // namespace hd
