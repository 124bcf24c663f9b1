#include "demarrage/copie_locale.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "outils/dossiers.hpp"
#include "outils/environnement_test.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;

TEST(CopieLocale, GardeeEntiereRemplaceeEtRetiree) {
  test::DossierTemporaire racine;
  fs::path dossier = racine.chemin() / "fr.ardenvel.curioledger";
  EXPECT_EQ(copie_locale_gardee(dossier), std::nullopt);
  EXPECT_EQ(garder_copie_locale(dossier, std::nullopt), std::nullopt) << "nothing to remove is no failure";

  ASSERT_EQ(garder_copie_locale(dossier, std::string("{\"caught\":[\"mew\"]}")), std::nullopt);
  EXPECT_EQ(fs::status(dossier).permissions(), fs::perms::owner_all);
  fs::path fichier = dossier / std::string(kFichierCopieLocale);
  EXPECT_EQ(fs::status(fichier).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(garder_copie_locale(dossier, std::string("{\"caught\":[\"mew\",\"celebi\"]}")), std::nullopt);
  EXPECT_EQ(copie_locale_gardee(dossier), "{\"caught\":[\"mew\",\"celebi\"]}");
  EXPECT_FALSE(fs::exists(fs::path(fichier.string() + ".tmp")));

  ASSERT_EQ(garder_copie_locale(dossier, std::nullopt), std::nullopt);
  EXPECT_FALSE(fs::exists(fichier));
  EXPECT_EQ(copie_locale_gardee(dossier), std::nullopt);
}

TEST(CopieLocale, CeQuiSeTrouveALaPlaceNeBloqueNiNEstLu) {
  test::DossierTemporaire racine;
  fs::path fichier = racine.chemin() / std::string(kFichierCopieLocale);
  ASSERT_EQ(::mkfifo(fichier.c_str(), 0600), 0);
  EXPECT_EQ(copie_locale_gardee(racine.chemin()), std::nullopt);
  // Written over whatever stood there, through a temporary name.
  ASSERT_EQ(garder_copie_locale(racine.chemin(), std::string("{}")), std::nullopt);
  EXPECT_EQ(copie_locale_gardee(racine.chemin()), "{}");

  // A folder where the program's folder should be: a failure in words, nothing thrown.
  fs::path bloque = racine.chemin() / "fichier";
  std::ofstream(bloque) << "x";
  auto echec = garder_copie_locale(bloque / "dossier", std::string("{}"));
  ASSERT_NE(echec, std::nullopt);
  EXPECT_TRUE(echec->starts_with("Copie locale non gardée : ")) << *echec;
}

TEST(CopieLocale, MiseDeCoteSousUnNomNeufSansRienRemplacer) {
  test::DossierTemporaire racine;
  fs::path dossier = racine.chemin() / "fr.ardenvel.curioledger";
  const std::time_t quand = 1781000000;
  auto premiere = mettre_copie_de_cote(dossier, "{\"a\":1}", quand);
  ASSERT_EQ(premiere.echec, std::nullopt);
  auto seconde = mettre_copie_de_cote(dossier, "{\"a\":2}", quand);
  ASSERT_EQ(seconde.echec, std::nullopt);
  EXPECT_EQ(premiere.chemin.parent_path(), dossier / std::string(kDossierMisDeCote));
  EXPECT_TRUE(premiere.chemin.filename().string().starts_with("pokedex-20")) << premiere.chemin;
  EXPECT_EQ(seconde.chemin.string(), premiere.chemin.string().substr(0, premiere.chemin.string().size() - 5) + "-2.json");
  EXPECT_EQ(lire_fichier_regulier(premiere.chemin, 100), "{\"a\":1}");
  EXPECT_EQ(lire_fichier_regulier(seconde.chemin, 100), "{\"a\":2}");
  EXPECT_EQ(fs::status(premiere.chemin).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(premiere.chemin.parent_path()).permissions(), fs::perms::owner_all);
  EXPECT_EQ(copie_locale_gardee(dossier), std::nullopt) << "the copy kept for the start is another file";

  // Another user's folder there (only root can make one): refused, nothing written into it.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(premiere.chemin.parent_path().c_str(), 65534, 65534), 0);
    auto etranger = mettre_copie_de_cote(dossier, "{}", quand + 1);
    ASSERT_NE(etranger.echec, std::nullopt);
    EXPECT_TRUE(etranger.echec->find("appartient à un autre utilisateur") != std::string::npos) << *etranger.echec;
    EXPECT_EQ(std::distance(fs::directory_iterator(premiere.chemin.parent_path()), fs::directory_iterator()), 2);
  }

  // A file where the folder should be: said in words, nothing written.
  std::ofstream(dossier / "autre") << "x";
  auto echec = mettre_copie_de_cote(dossier / "autre", "{}", quand);
  ASSERT_NE(echec.echec, std::nullopt);
  EXPECT_TRUE(echec.echec->starts_with("Copie non mise de côté : ")) << *echec.echec;
}

TEST(CopieLocale, CopiesMisesDeCoteRelues) {
  test::DossierTemporaire racine;
  fs::path dossier = racine.chemin() / "fr.ardenvel.curioledger";
  auto rien = copies_mises_de_cote(dossier, 1000);
  EXPECT_TRUE(rien.copies.empty() && !rien.echec) << "no folder yet";
  const std::time_t quand = 1781000000;
  auto premiere = mettre_copie_de_cote(dossier, "{\"a\":1}", quand);
  auto seconde = mettre_copie_de_cote(dossier, "{\"a\":22}", quand + 60);
  ASSERT_EQ(premiere.echec, std::nullopt);
  ASSERT_EQ(seconde.echec, std::nullopt);
  fs::path sous = dossier / std::string(kDossierMisDeCote);
  // Neither another name, a folder, a link nor a temporary file is one.
  std::ofstream(sous / "notes.txt") << "x";
  fs::create_directory(sous / "pokedex-1.json");
  fs::create_symlink(premiere.chemin, sous / "pokedex-2.json");
  std::ofstream(sous / "pokedex-3.json.tmp") << "{}";

  auto copies = copies_mises_de_cote(dossier, 1000).copies;
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].nom, premiere.chemin.filename().string());
  EXPECT_EQ(copies[0].texte, "{\"a\":1}");
  EXPECT_EQ(copies[1].texte, "{\"a\":22}");
  // Past the bound, the rest waits for a later read.
  ASSERT_EQ(copies_mises_de_cote(dossier, 12).copies.size(), 1u);

  // Only a name it gave is removed: never a path, never another file.
  for (std::string_view nom : {"../copie-locale.json", "notes.txt", "pokedex-2026/../../x.json", "", "pokedex-.json"}) {
    auto refus = retirer_copie_de_cote(dossier, nom);
    ASSERT_NE(refus, std::nullopt) << nom;
    EXPECT_EQ(*refus, "Copie mise de côté inconnue.") << nom;
  }
  EXPECT_TRUE(fs::exists(sous / "notes.txt"));
  EXPECT_EQ(retirer_copie_de_cote(dossier, copies[0].nom), std::nullopt);
  copies = copies_mises_de_cote(dossier, 1000).copies;
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].texte, "{\"a\":22}");
  // One larger than any call can carry holds none of the others back.
  ASSERT_EQ(mettre_copie_de_cote(dossier, "{}", quand + 120).echec, std::nullopt);
  copies = copies_mises_de_cote(dossier, 4).copies;
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].texte, "{}");
}

// A folder it may not trust or read is a failure that says why: never "nothing kept" or "nothing set aside",
// and nothing is removed from it.
TEST(CopieLocale, CopiesDansUnDossierRefuse) {
  test::DossierTemporaire racine;
  fs::path dossier = racine.chemin() / "fr.ardenvel.curioledger";
  ASSERT_EQ(garder_copie_locale(dossier, std::string("{}")), std::nullopt);
  auto copie = mettre_copie_de_cote(dossier, "{\"a\":1}", 1781000000);
  ASSERT_EQ(copie.echec, std::nullopt);
  const std::string nom = copie.chemin.filename().string();
  // Open to every user above the program's folder, without the sticky bit.
  ASSERT_EQ(::chmod(racine.chemin().c_str(), 0777), 0);
  auto lues = copies_mises_de_cote(dossier, 1000);
  EXPECT_TRUE(lues.copies.empty());
  ASSERT_NE(lues.echec, std::nullopt);
  EXPECT_TRUE(lues.echec->starts_with("Copies mises de côté non lues : d'autres utilisateurs peuvent écrire dans le dossier "))
      << *lues.echec;
  std::string refus;
  EXPECT_EQ(copie_locale_gardee(dossier, &refus), std::nullopt);
  EXPECT_TRUE(refus.starts_with("Copie locale non lue : d'autres utilisateurs peuvent écrire dans le dossier ")) << refus;
  auto retrait = retirer_copie_de_cote(dossier, nom);
  ASSERT_NE(retrait, std::nullopt);
  EXPECT_TRUE(retrait->starts_with("Copie mise de côté non retirée : d'autres utilisateurs")) << *retrait;
  EXPECT_TRUE(fs::exists(copie.chemin));
  ASSERT_EQ(::chmod(racine.chemin().c_str(), 0700), 0);
  EXPECT_EQ(copies_mises_de_cote(dossier, 1000).copies.size(), 1u);
  refus.clear();
  EXPECT_EQ(copie_locale_gardee(dossier, &refus), "{}");
  EXPECT_EQ(refus, "");

  // A file where the folder should be: not an empty list either.
  fs::remove_all(dossier / std::string(kDossierMisDeCote));
  std::ofstream(dossier / std::string(kDossierMisDeCote)) << "x";
  lues = copies_mises_de_cote(dossier, 1000);
  ASSERT_NE(lues.echec, std::nullopt);
  EXPECT_TRUE(lues.echec->starts_with("Copies mises de côté non lues : ")) << *lues.echec;
}

}  // namespace
}  // namespace hd
