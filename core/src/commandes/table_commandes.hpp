// The rows each subsystem contributes to the command table, one function per file.
#pragma once

#include <vector>

#include "commandes/aiguillage.hpp"

namespace hd {

// The 61 members of the service-command family (service/famille.cpp).
std::vector<LigneCommande> lignes_famille();
// image_envoyer, image_charger (service/images.cpp).
std::vector<LigneCommande> lignes_images();
// etat, deconnexion (compte/session.cpp).
std::vector<LigneCommande> lignes_session();
// connexion (compte/connexion.cpp).
std::vector<LigneCommande> lignes_connexion();
// pont_minecraft_mod (minecraft_installation/commande_mod.cpp).
std::vector<LigneCommande> lignes_installation_mod();
// pont_minecraft_pret, pont_minecraft_reponse (minecraft/commandes_pont.cpp).
std::vector<LigneCommande> lignes_pont();
// overlay_* (overlay/commandes_overlay.cpp).
std::vector<LigneCommande> lignes_overlay();
// presence_maj, presence_effacer (presence/commandes_presence.cpp).
std::vector<LigneCommande> lignes_presence();

}  // namespace hd
