#include "demarrage/mise_en_place.hpp"

#include <chrono>
#include <iostream>
#include <thread>

#include "outils/aleatoire.hpp"
#include "outils/dossiers.hpp"
#include "compte/etat_compte.hpp"
#include "compte/scellement.hpp"
#include "presence/presence.hpp"
#include "compte/session.hpp"
#include "minecraft/pont.hpp"
#include "overlay/overlay.hpp"

namespace hd {

const std::vector<Raccourci>& raccourcis_chasse() {
  static const std::vector<Raccourci> raccourcis{{ToucheRaccourci::haut, "Ctrl+Alt+Haut", 1},
                                                 {ToucheRaccourci::bas, "Ctrl+Alt+Bas", -1}};
  return raccourcis;
}

void sur_raccourci(const Raccourci& raccourci, bool presse,
                   const std::function<bool(const std::string&, const Json&)>& emettre) {
  if (!presse || !emettre) return;
  for (const auto& connu : raccourcis_chasse()) {
    if (connu == raccourci) {
      emettre("chasse-pas", connu.pas);  // a failure to send is dropped
      return;
    }
  }
}

std::uint64_t secondes_unix_maintenant() {
  auto depuis = std::chrono::system_clock::now().time_since_epoch();
  auto secondes = std::chrono::duration_cast<std::chrono::seconds>(depuis).count();
  return secondes < 0 ? 0 : std::uint64_t(secondes);
}

namespace {

void poser_raccourcis(ServicesMiseEnPlace& s, std::ostream& erreurs) {
  if (!s.ajouter_raccourcis) return;
  auto emettre = s.emettre;
  auto service = s.ajouter_raccourcis(
      [emettre](const Raccourci& r, bool presse) { sur_raccourci(r, presse, emettre); });
  if (!service) {
    erreurs << "raccourcis globaux indisponibles : " << service.erreur().texte << "\n";
    return;
  }
  for (const auto& r : raccourcis_chasse()) {
    if (auto refus = service.valeur()->enregistrer(r)) {
      erreurs << "raccourci " << r.libelle << " deja pris : " << *refus << "\n";
    }
  }
}

}  // namespace

void mise_en_place(ServicesMiseEnPlace& s) {
  std::ostream& erreurs = s.erreurs ? *s.erreurs : std::cerr;
  // Each step on its own: one that fails says so and never keeps the others from running.
  auto etape = [&](const char* nom, const std::function<void()>& faire) {
    try {
      faire();
    } catch (const std::exception& e) {
      erreurs << nom << " : mise en place impossible : " << e.what() << "\n";
    }
  };
  // Before anything reads them: another user's folder is not used at all, and one of ours left
  // open to others is closed again.
  std::string dossier_refuse;
  etape("dossier du programme", [&] {
    auto dossier = dossier_programme();
    if (!dossier) return;
    if (auto raison = dossier_douteux(*dossier)) {
      dossier_refuse = texte_dossier_programme_refuse(*raison);
      erreurs << dossier_refuse << "\n";
      return;
    }
    if (auto echec = resserrer_dossier_prive(*dossier, {"session.json", kFichierCle, "pont-minecraft.json"}))
      erreurs << "dossier du programme : droits impossibles à resserrer : " << *echec << "\n";
  });
  std::shared_ptr<EtatCompte> compte;
  etape("compte", [&] { compte = ouvrir_etat_compte(&erreurs, dossier_refuse); });
  // Signed out rather than without an account state: the sign-in still works.
  if (!compte) compte = std::make_shared<EtatCompte>(chemin_fichier_session(), std::nullopt);
  std::uint64_t debut = secondes_unix_maintenant();
  etape("présence", [&] { s.etats->gerer(std::make_shared<Presence>(debut)); });
  etape("overlay", [&] { s.etats->gerer(std::make_shared<Overlay>()); });
  std::shared_ptr<Pont> pont;
  etape("pont Minecraft", [&] {
    auto jeton = aleatoire_base64(24);
    pont = std::make_shared<Pont>(jeton ? jeton.valeur() : std::string());
    s.etats->gerer(pont);
  });
  etape("compte", [&] { s.etats->gerer(compte); });
  etape("raccourcis globaux", [&] { poser_raccourcis(s, erreurs); });
  // Two bridge mods at once make the game fail at its next start, whether or not the page asks anything.
  etape("mod Minecraft", [&] {
    if (s.reparer_mods) std::thread(s.reparer_mods).detach();
  });
  if (!pont) return;
  etape("pont Minecraft", [&] {
    auto app = std::make_shared<ApplicationPont>();
    app->emettre = s.emettre;
    app->mettre_au_premier_plan = s.mettre_au_premier_plan;
    app->version = s.version;
    // Without a folder the bridge still serves; only its discovery file is missing.
    demarrer_pont(pont, app, dossier_programme().value_or(std::filesystem::path()), erreurs, s.ports);
  });
}

void fin_propre(const EtatsPartages& etats) {
  auto pont = etats.trouver<Pont>();
  auto dossier = dossier_programme();
  if (!pont || !dossier) return;
  if (auto echec = eteindre_decouverte(*dossier, pont->jeton))
    std::cerr << "pont Minecraft : fichier de découverte non réécrit à la fermeture : " << *echec << "\n";
}

}  // namespace hd
