#include "shell/rendu.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "outils/environnement_test.hpp"

namespace hd {
namespace {

TEST(Rendu, ParGpuSeulementAvecUnNoeudDeRendu) {
  struct Cas {
    const char* nom;
    std::vector<const char*> noeuds;
    const char* logiciel;
    bool attendu;
  };
  const Cas cas[] = {
      {"carte graphique", {"card0", "renderD128"}, nullptr, true},
      {"affichage seul, sans noeud de rendu", {"card0"}, nullptr, false},
      {"aucun périphérique", {}, nullptr, false},
      {"rendu logiciel demandé", {"renderD128"}, "1", false},
      {"rendu logiciel demandé en toutes lettres", {"renderD128"}, "true", false},
      {"rendu logiciel refusé", {"renderD128"}, "0", true},
  };
  for (const auto& c : cas) {
    test::DossierTemporaire dri;
    for (const char* n : c.noeuds) std::ofstream(dri.chemin() / n).put('\0');
    EXPECT_EQ(rendu_par_gpu(dri.chemin(), c.logiciel), c.attendu) << c.nom;
  }
  EXPECT_FALSE(rendu_par_gpu("/nonexistent/dri", nullptr));
}

}  // namespace
}  // namespace hd
