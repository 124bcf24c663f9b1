#include "outils/dossiers.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "outils/environnement_test.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;

// What someone could leave in a file's place between two runs.
struct Plante {
  const char* nom;
  std::function<void(const fs::path&)> planter;
};

const Plante kPlantes[] = {
    {"fifo", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }},
    {"lien vers /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
    {"dossier", [](const fs::path& f) { fs::create_directory(f); }},
    {"2 Gio creux", [](const fs::path& f) {
       std::ofstream(f).close();
       fs::resize_file(f, std::uintmax_t(2) << 30);
     }},
};

TEST(FichiersPlantes, LectureSeulementDUnFichierOrdinaireBorne) {
  for (const auto& p : kPlantes) {
    SCOPED_TRACE(p.nom);
    test::DossierTemporaire d;
    p.planter(d.chemin() / "f");
    EXPECT_EQ(lire_fichier_regulier(d.chemin() / "f", 1 << 20), std::nullopt);
  }
  test::DossierTemporaire d;
  std::ofstream(d.chemin() / "f") << "douze octets";
  EXPECT_EQ(lire_fichier_regulier(d.chemin() / "f", 12), "douze octets");
  EXPECT_EQ(lire_fichier_regulier(d.chemin() / "f", 11), std::nullopt);
}

TEST(FichiersPlantes, EcritureAtomiqueMalgreUnTemporairePlante) {
  for (const auto& p : kPlantes) {
    SCOPED_TRACE(p.nom);
    test::DossierTemporaire d;
    fs::path f = d.chemin() / "pont-minecraft.json";
    p.planter(d.chemin() / "pont-minecraft.json.tmp");
    auto echec = ecrire_fichier_atomique(f, "{}", 0600);
    if (std::string(p.nom) == "dossier") {
      EXPECT_TRUE(echec);  // a folder is not ours to remove
    } else {
      EXPECT_EQ(echec, std::nullopt);
      EXPECT_EQ(lire_fichier_regulier(f, 16), "{}");
      EXPECT_EQ(fs::status(f).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
  }
  // A link at the temporary name is replaced, never written through.
  test::DossierTemporaire d;
  std::ofstream(d.chemin() / "cible") << "intact";
  fs::create_symlink(d.chemin() / "cible", d.chemin() / "x.tmp");
  EXPECT_EQ(ecrire_fichier_atomique(d.chemin() / "x", "neuf", 0600), std::nullopt);
  EXPECT_EQ(lire_fichier_regulier(d.chemin() / "cible", 16), "intact");
}

}  // namespace
}  // namespace hd
