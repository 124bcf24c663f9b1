// The window program's entry, which the launcher becomes: the single-instance lock it hands over
// (or the hand-off, when started directly), the application context built on a thread of its
// own, then the shell with its setup hook.
#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "commandes/aiguillage.hpp"
#include "application/configuration.hpp"
#include "outils/dossiers.hpp"
#include "mise_a_jour/mise_a_jour.hpp"
#include "demarrage/copie_stockage.hpp"
#include "demarrage/instance_unique.hpp"
#include "demarrage/mise_en_place.hpp"
#include "minecraft_installation/installation_mod.hpp"
#include "shell/canal_banc.hpp"
#include "shell/coquille.hpp"
#include "shell/raccourcis_globaux.hpp"
#include "shell/rendu.hpp"

namespace {

constexpr std::size_t kPileContexte = 8 * 1024 * 1024;

// Built off the main thread, with a large stack, as the tables are big.
std::optional<hd::ContexteApplication> construire_sur_son_fil() {
  struct Travail {
    std::optional<hd::ContexteApplication> contexte;
  } travail;
  pthread_attr_t attributs;
  pthread_attr_init(&attributs);
  pthread_attr_setstacksize(&attributs, kPileContexte);
  pthread_t fil;
  int erreur = pthread_create(
      &fil, &attributs,
      [](void* p) -> void* {
        auto* t = static_cast<Travail*>(p);
        try {
          t->contexte.emplace(hd::construire_contexte(hd::MagasinPage(hd::tables_page_embarquees())));
        } catch (const std::exception& e) {
          std::cerr << "création du contexte de l'application impossible : " << e.what() << "\n";
        }
        return nullptr;
      },
      &travail);
  pthread_attr_destroy(&attributs);
  if (erreur != 0) {
    std::cerr << "unable to create thread with 8MiB stack: " << std::strerror(erreur) << "\n";
    std::exit(101);
  }
  pthread_join(fil, nullptr);
  return std::move(travail.contexte);
}

}  // namespace

int main(int argc, char** argv) {
  // The environment is set while this program has one thread only.
  hd::renoncer_dmabuf_sans_gpu("/dev/dri");
  // Before anything else, so two starts close together never both open a window: the lock the
  // launcher took, or taken here when this program is started directly (a restart).
  hd::Depart depart = hd::depart_de_la_fenetre(hd::dossier_programme());
  if (auto fin = hd::fin_apres_relais(depart, std::cerr)) return *fin;
  if (!depart.avertissement.empty()) std::cerr << depart.avertissement << "\n";

  auto contexte = construire_sur_son_fil();
  if (!contexte) return 101;

  auto reglages = hd::reglages_coquille(contexte->configuration, argc, argv);
  // The page's storage holds the collection: never in a folder another user can read or change.
  if (auto refus = hd::refus_dossier_donnees(reglages.dossier_donnees)) {
    std::fprintf(stderr, "erreur au lancement de HatcheryDen: %s\n", refus->c_str());
    hd::prevenir_ouverture_impossible(*refus);
    return 101;
  }
  // What another user may have left there while it was open is never used.
  auto ecart = hd::ecarter_stockage_douteux(reglages.dossier_donnees);
  for (const auto& ligne : ecart.lignes) std::cerr << "stockage de la page : " << ligne << "\n";
  if (ecart.echec) {
    std::fprintf(stderr, "erreur au lancement de HatcheryDen: %s\n", ecart.echec->c_str());
    hd::prevenir_ouverture_impossible(*ecart.echec);
    return 101;
  }
  // Before the web view opens its data: a database it finds damaged it replaces with an empty one,
  // which the page then finds filled again with what the kept copy holds.
  auto garde = hd::garder_stockage_precedent(reglages.dossier_donnees);
  if (garde.echec) std::cerr << "copie du stockage de la page non gardée : " << *garde.echec << "\n";
  std::optional<std::string> reprise;
  if (garde.abime) {
    if (auto valeurs = hd::valeurs_gardees(reglages.dossier_donnees)) reprise = hd::script_de_reprise(*valeurs);
  }
  auto reglages_maj = hd::reglages_mise_a_jour(contexte->configuration);
  reglages.mises_a_jour_par_le_systeme = hd::mise_a_jour_par_le_systeme(reglages_maj.paquet, reglages_maj.executable);
  auto mise_a_jour = std::make_shared<hd::MiseAJour>(std::move(reglages_maj));
  std::string version = contexte->configuration.version;
  hd::Coquille coquille(std::move(*contexte),
                        [](hd::AppelCommande appel) { return hd::aiguiller_commande(std::move(appel)); },
                        std::move(reglages));
  coquille.mise_en_place([version](hd::Coquille& c) {
    hd::ServicesMiseEnPlace services;
    // The shell owns the registry; the hook only fills it.
    services.etats = std::shared_ptr<hd::EtatsPartages>(std::shared_ptr<void>(), &c.etats());
    services.emettre = c.emetteur();
    services.mettre_au_premier_plan = [&c] { c.premier_plan(); };
    services.ajouter_raccourcis = hd::ajouter_raccourcis_globaux;
    services.version = version;
    services.reparer_mods = hd::reparer_mods_une_fois;
    hd::mise_en_place(services);
  });
  if (reprise) coquille.script_de_depart(std::move(*reprise));
  coquille.installer_updater(hd::lignes_mise_a_jour(mise_a_jour, coquille.emetteur()));
  if (auto banc = hd::socket_du_banc()) hd::ouvrir_canal_banc(coquille, *banc);
  if (auto erreur = coquille.ouvrir()) {
    std::fprintf(stderr, "erreur au lancement de HatcheryDen: %s\n", erreur->c_str());
    // A windowed program: the player rarely sees standard error.
    hd::prevenir_ouverture_impossible(*erreur);
    return 101;
  }
  coquille.executer();
  // The window is gone, but a copy it asked the core to keep may still be on its way to the disk:
  // the process ends once the local work is done, not before.
  hd::ordonnanceur_partage().attendre_les_taches(std::chrono::seconds(5));
  hd::fin_propre(coquille.etats());
  return 0;
}
