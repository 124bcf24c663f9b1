/*
 * Tables of cases check the choice between GPU and software drawing. A temporary folder plays the
 * part of /dev/dri and is filled with files named like device nodes. The first test passes the
 * folder and the software setting as arguments; the second goes through the environment, so its
 * variables must be in place before the call and the result is read back with getenv.
 */
#include "shell/rendu.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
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
    // One-byte ordinary files replace device nodes, so "renderD128" has to be recognised by its
    // name, not by its file type.
    for (const char* n : c.noeuds) std::ofstream(dri.chemin() / n).put('\0');
    EXPECT_EQ(rendu_par_gpu(dri.chemin(), c.logiciel), c.attendu) << c.nom;
  }
  // A missing folder counts as having no GPU.
  EXPECT_FALSE(rendu_par_gpu("/nonexistent/dri", nullptr));
}

TEST(Rendu, DmabufLaisseSeulementAvecUnGpu) {
  struct Cas {
    const char* nom;
    bool noeud_de_rendu;
    std::optional<std::string> logiciel;
    std::optional<std::string> avant;
    std::optional<std::string> attendu;
  };
  const Cas cas[] = {
      {"carte graphique", true, std::nullopt, std::nullopt, std::nullopt},
      {"sans noeud de rendu", false, std::nullopt, std::nullopt, "1"},
      {"rendu logiciel demandé", true, "1", std::nullopt, "1"},
      {"choix de l'utilisateur gardé", false, std::nullopt, "0", "0"},
  };
  for (const auto& c : cas) {
    test::DossierTemporaire dri;
    if (c.noeud_de_rendu) std::ofstream(dri.chemin() / "renderD128").put('\0');
    test::VariableTemporaire logiciel("LIBGL_ALWAYS_SOFTWARE", c.logiciel);
    test::VariableTemporaire dmabuf("WEBKIT_DISABLE_DMABUF_RENDERER", c.avant);
    renoncer_dmabuf_sans_gpu(dri.chemin());
    const char* v = std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER");
    // getenv gives null for an unset variable, and building a std::string from null is undefined;
    // nullopt stands for "left unset".
    EXPECT_EQ(v ? std::optional<std::string>(v) : std::nullopt, c.attendu) << c.nom;
  }
}

}  // namespace
}  // namespace hd
