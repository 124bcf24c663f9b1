// The program's entry. The start proper (context thread, hand-off to a running copy,
// setup hook) plugs into the seams marked below.
#include <cstdio>

#include "lib/aiguillage.hpp"
#include "lib/configuration.hpp"
#include "shell/coquille.hpp"

int main(int argc, char** argv) {
  auto contexte = hd::construire_contexte(hd::MagasinPage(hd::tables_page_embarquees()));
  auto reglages = hd::reglages_coquille(contexte.configuration, argc, argv);
  hd::Coquille coquille(std::move(contexte), [](hd::AppelCommande appel) { return hd::aiguiller_commande(std::move(appel)); },
                        std::move(reglages));
  // Seam: coquille.mise_en_place(...) creates the shared states and starts the bridge.
  if (auto erreur = coquille.ouvrir()) {
    std::fprintf(stderr, "erreur au lancement de HatcheryDen: %s\n", erreur->c_str());
    return 101;
  }
  coquille.executer();
  return 0;
}
