// The rows each subsystem contributes to the command table, one function per file.
#pragma once

#include <functional>
#include <vector>

#include "commandes/aiguillage.hpp"
#include "presence/presence.hpp"

namespace hd {

// The family's 61 members, then image_envoyer, image_charger (service/commandes_service.cpp).
std::vector<LigneCommande> lignes_service();
// etat, deconnexion, connexion (compte/commandes_compte.cpp).
std::vector<LigneCommande> lignes_compte();
// pont_minecraft_mod (minecraft_installation/commande_mod.cpp).
std::vector<LigneCommande> lignes_installation_mod();
// lire_copie_locale, ecrire_copie_locale, mettre_copie_de_cote, lire_copies_de_cote,
// retirer_copie_de_cote (demarrage/commandes_demarrage.cpp).
std::vector<LigneCommande> lignes_demarrage();
// pont_minecraft_pret, pont_minecraft_reponse (minecraft/commandes_pont.cpp).
std::vector<LigneCommande> lignes_pont();
// overlay_* (overlay/commandes_overlay.cpp).
std::vector<LigneCommande> lignes_overlay();
// presence_maj, presence_effacer (presence/commandes_presence.cpp), answered from the runtime;
// tests give their own runtime and Discord access.
std::vector<LigneCommande> lignes_presence();
std::vector<LigneCommande> lignes_presence(Ordonnanceur& ordonnanceur, std::function<AccesDiscord()> acces);

}  // namespace hd
