// Placeholder rows: every command whose body is not written yet, with its route, state and
// arguments already as the table gives them, so that each name routes and checks its arguments.
// Each body answers "Commande pas encore disponible : <nom>". When a subsystem writes the
// bodies of its commands, it moves their rows from here into a file of its own (a
// `lignes_...()` function declared in table_commandes.hpp and gathered in table_commandes.cpp),
// keeping the row's route, state, arguments and queue key (`ecrire_dex`, `carte_ecrire`).
#include "lib/file_ecritures.hpp"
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
      a_venir("changer_echanges_ouverts", Route::tache, kEtatCompte, {requis("ouverts", TypeArgument::booleen)}, GenreResultat::api_json),
      a_venir("changer_messages_de", Route::tache, kEtatCompte, {requis("valeur", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("changer_pseudo", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("changer_visibilite", Route::tache, kEtatCompte, {requis("visible", TypeArgument::booleen)}, GenreResultat::api_json),
      a_venir("connexion", Route::tache, kEtatCompte, {}, GenreResultat::session),
      a_venir("creer_profil", Route::tache, kEtatCompte, {requis("nom", TypeArgument::texte), optionnel("mode", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("deconnexion", Route::synchrone, kEtatCompte, {}, GenreResultat::nul),
      a_venir("dex_de", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte), optionnel("profil", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("ecrire_dex", Route::tache, kEtatCompte, {requis("donnees", TypeArgument::valeur_json), optionnel("profil", TypeArgument::entier)}, GenreResultat::api_json, file_ecriture_dex),
      a_venir("etat", Route::synchrone, kEtatCompte, {}, GenreResultat::reponse_etat),
      a_venir("exporter", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("fermer_les_autres", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("fermer_session", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("historique", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier), optionnel("avant", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("importer", Route::tache, kEtatCompte, {requis("contenu", TypeArgument::valeur_json)}, GenreResultat::api_json),
      a_venir("journal", Route::tache, kEtatCompte, {optionnel("avant", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("lire_dex", Route::tache, kEtatCompte, {optionnel("profil", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("modifier_profil", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier), optionnel("nom", TypeArgument::texte), optionnel("public", TypeArgument::booleen), optionnel("parDefaut", TypeArgument::booleen), optionnel("mode", TypeArgument::texte), optionnel("niveauFormes", TypeArgument::entier), optionnel("notes", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("moi", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("partage_creer", Route::tache, kEtatCompte, {requis("profil", TypeArgument::entier), requis("jeu", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("partage_revoquer", Route::tache, kEtatCompte, {requis("code", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("partages", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("profils", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("profils_de", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("renommer_dresseur", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte), requis("nouveau", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("sessions", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("supprimer_profil", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("carte", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("carte_ecrire", Route::tache, kEtatCompte, {requis("donnees", TypeArgument::valeur_json)}, GenreResultat::api_json,
              file_ecriture_carte),
      a_venir("retrospective", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("succes_de", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("rarete", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("amis", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("amis_fil", Route::tache, kEtatCompte, {optionnel("avant", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("amis_nouveautes", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("amis_vu", Route::tache, kEtatCompte, {requis("jusqua", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("dresseurs", Route::tache, kEtatCompte, {optionnel("recherche", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("echange_annuler", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("echange_ecrire", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier), requis("texte", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("echange_fait", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("echange_messages", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("echange_proposer", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte), requis("dex", TypeArgument::texte), requis("offert", TypeArgument::texte), requis("demande", TypeArgument::texte), optionnel("mot", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("echange_reponse", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier), requis("reponse", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("echanges", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("messages_avec", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("messages_chercher", Route::tache, kEtatCompte, {requis("q", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("messages_ecrire", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte), requis("texte", TypeArgument::texte), optionnel("espece", TypeArgument::texte), optionnel("image", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("messages_liste", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("ne_plus_suivre", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("notifications", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("notifications_lues", Route::tache, kEtatCompte, {optionnel("jusqua", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("qui_a", Route::tache, kEtatCompte, {requis("noms", TypeArgument::liste_textes)}, GenreResultat::api_json),
      a_venir("suivre", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("veille", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("image_charger", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier)}, GenreResultat::adresse_donnees),
      a_venir("image_envoyer", Route::tache, kEtatCompte, {requis("profil", TypeArgument::entier), requis("sujet", TypeArgument::texte), requis("mime", TypeArgument::texte), requis("octets", TypeArgument::octets)}, GenreResultat::api_json_direct),
      a_venir("image_supprimer", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("images_place", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("overlay_adresse", Route::synchrone, kEtatOverlay, {}, GenreResultat::texte),
      a_venir("overlay_arreter", Route::synchrone, kEtatOverlay, {}, GenreResultat::vrai),
      a_venir("overlay_demarrer", Route::synchrone, kEtatOverlay, {}, GenreResultat::texte),
      a_venir("overlay_etat", Route::synchrone, kEtatOverlay, {requis("etat", TypeArgument::valeur_json)}, GenreResultat::booleen),
      a_venir("photos_de", Route::tache, kEtatCompte, {requis("pseudo", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("presence_effacer", Route::synchrone, kEtatPresence, {}, GenreResultat::nul),
      a_venir("presence_maj", Route::synchrone, kEtatPresence, {requis("etat", TypeArgument::etat)}, GenreResultat::booleen, {}, true),
      a_venir("pw_acces", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("pw_acces_basculer", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier), requis("actif", TypeArgument::booleen)}, GenreResultat::api_json),
      a_venir("pw_acces_dresseurs", Route::tache, kEtatCompte, {optionnel("recherche", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("pw_acces_poser", Route::tache, kEtatCompte, {requis("discordId", TypeArgument::texte), optionnel("libelle", TypeArgument::texte)}, GenreResultat::api_json),
      a_venir("pw_acces_retirer", Route::tache, kEtatCompte, {requis("id", TypeArgument::entier)}, GenreResultat::api_json),
      a_venir("pw_moi", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
      a_venir("pw_pokedex", Route::tache, kEtatCompte, {}, GenreResultat::api_json),
  };
}

}  // namespace hd
