#include "outils/dossiers.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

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

mode_t mode_de(const fs::path& chemin) {
  struct stat info {};
  return ::lstat(chemin.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

void creer(const fs::path& chemin, mode_t mode) {
  std::ofstream(chemin) << "secret";
  ::chmod(chemin.c_str(), mode);
}

// A folder variable counts only when it is absolute: a relative one falls through to the next.
TEST(Dossiers, UneVariableRelativeEstIgnoree) {
  struct Cas {
    const char* nom;
    std::optional<std::string> appdata, xdg_config, xdg_data, xdg_cache;
    fs::path itinerant, local, cache;
  };
  const Cas cas[] = {
      {"absolues", "/a/roaming", "/x/config", "/x/data", "/x/cache", "/a/roaming", "/x/data", "/x/cache"},
      {"XDG absolus", std::nullopt, "/x/config", "/x/data", "/x/cache", "/x/config", "/x/data", "/x/cache"},
      {"relatives", "roaming", "config", "./data", "cache", "/maison/.config", "/maison/.local/share", "/maison/.cache"},
      {"vides", "", "", "", "", "/maison/.config", "/maison/.local/share", "/maison/.cache"},
  };
  test::VariableTemporaire maison("HOME", "/maison");
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    test::VariableTemporaire appdata("APPDATA", c.appdata);
    test::VariableTemporaire config("XDG_CONFIG_HOME", c.xdg_config);
    test::VariableTemporaire donnees("XDG_DATA_HOME", c.xdg_data);
    test::VariableTemporaire cache("XDG_CACHE_HOME", c.xdg_cache);
    EXPECT_EQ(dossier_donnees_itinerantes(), c.itinerant);
    EXPECT_EQ(dossier_programme(), c.itinerant / std::string(kIdentifiantProgramme));
    EXPECT_EQ(dossier_donnees_locales(), c.local);
    // The web view's cache lies apart from its data.
    EXPECT_EQ(dossier_vue_web(), c.local / std::string(kIdentifiantProgramme) / "webview");
    EXPECT_EQ(dossier_cache_vue_web(), c.cache / std::string(kIdentifiantProgramme) / "webview");
  }
  test::VariableTemporaire sans_appdata("APPDATA", std::nullopt);
  test::VariableTemporaire sans_config("XDG_CONFIG_HOME", std::nullopt);
  test::VariableTemporaire sans_cache("XDG_CACHE_HOME", std::nullopt);
  test::VariableTemporaire sans_donnees("XDG_DATA_HOME", std::nullopt);
  test::VariableTemporaire maison_relative("HOME", "maison");
  EXPECT_EQ(dossier_programme(), std::nullopt);
  EXPECT_EQ(dossier_cache_vue_web(), dossier_vue_web() / "cache");
}

// The folder and its secrets lose the others' rights; what is not a secret, not a regular file
// or behind a link is left as it is.
TEST(Dossiers, UnDossierPriveOuvertAuxAutresEstReferme) {
  test::DossierTemporaire racine;
  const fs::path dossier = racine.chemin() / "programme";
  fs::create_directory(dossier);
  ::chmod(dossier.c_str(), 0755);
  creer(dossier / "session.json", 0644);
  creer(dossier / "session.cle", 0664);
  creer(dossier / "lecture-seule", 0400);
  creer(dossier / "autre.txt", 0644);
  creer(racine.chemin() / "ailleurs", 0644);
  fs::create_symlink(racine.chemin() / "ailleurs", dossier / "lien");
  ASSERT_EQ(::mkfifo((dossier / "tube").c_str(), 0644), 0);

  EXPECT_EQ(resserrer_dossier_prive(dossier, {"session.json", "session.cle", "lecture-seule", "lien", "tube", "absent"}),
            std::nullopt);
  struct Attendu {
    fs::path chemin;
    mode_t mode;
  };
  const Attendu attendus[] = {
      {dossier, 0700},
      {dossier / "session.json", 0600},
      {dossier / "session.cle", 0600},
      {dossier / "lecture-seule", 0400},
      {dossier / "autre.txt", 0644},
      {racine.chemin() / "ailleurs", 0644},
      {dossier / "tube", 0644},
  };
  for (const auto& a : attendus) EXPECT_EQ(mode_de(a.chemin), a.mode) << a.chemin;

  EXPECT_EQ(resserrer_dossier_prive(racine.chemin() / "absent", {"session.json"}), std::nullopt);
  EXPECT_NE(resserrer_dossier_prive(dossier / "autre.txt", {}), std::nullopt) << "a file is no folder";
}

// `haut` made anew down to `bas`/b, then given to that owner, group and mode; the link beside
// `haut` that leads to `bas`, or nothing when the owner or the mode could not be given.
std::optional<fs::path> refaire(const fs::path& haut, const fs::path& bas, uid_t proprietaire, gid_t groupe,
                                mode_t mode) {
  fs::remove_all(haut);
  fs::create_directories(bas / "b");
  if (::chown(haut.c_str(), proprietaire, groupe) != 0 || ::chmod(haut.c_str(), mode) != 0) return std::nullopt;
  auto lien = haut.parent_path() / "lien";
  fs::remove(lien);
  fs::create_directory_symlink(bas, lien);
  return lien;
}

// What the window names when its data folder cannot be made: the very file in the way.
// A folder of the program that another user made is never trusted, whatever its mode or the
// link that leads to it; one of the player's own left open is closed again and trusted.
TEST(Dossiers, UnDossierDUnAutreUtilisateurEstDouteux) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  test::DossierTemporaire racine;
  const auto a = racine.chemin() / "a";
  auto mode = [](const fs::path& p) {
    struct stat info {};
    ::stat(p.c_str(), &info);
    return info.st_mode & 07777;
  };
  struct Cas {
    const char* nom;
    uid_t proprietaire;
    mode_t mode;
    bool refuse;
    mode_t apres;
  } cas[] = {
      {"mine, 0700", 0, 0700, false, 0700}, {"mine, 0777", 0, 0777, false, 0700},
      {"mine, 0775", 0, 0775, false, 0700}, {"mine, 0755", 0, 0755, false, 0755},
      {"theirs, 0777", 65534, 0777, true, 0777}, {"theirs, 0700", 65534, 0700, true, 0700},
      {"theirs, 0755", 65534, 0755, true, 0755},
  };
  for (const auto& c : cas) {
    auto lien = refaire(a, a, c.proprietaire, c.proprietaire, c.mode);
    ASSERT_TRUE(lien) << c.nom;
    for (const auto& chemin : {a, *lien}) {
      auto raison = dossier_douteux(chemin);
      EXPECT_EQ(raison.has_value(), c.refuse) << c.nom << " " << chemin;
      if (raison) {
        EXPECT_EQ(*raison, "le dossier " + chemin.string() + " appartient à un autre utilisateur");
      }
      // Judged from the top folder down to the named one.
      EXPECT_EQ(dossier_douteux(racine.chemin(), fs::path(chemin.filename()) / "b").has_value(), c.refuse) << c.nom;
    }
    EXPECT_EQ(mode(a), c.apres) << c.nom;
  }
  // Below a folder of the player's, another user's sub-folder is found; a missing one is no doubt.
  ASSERT_EQ(::chown(a.c_str(), 0, 0), 0);
  ASSERT_EQ(::chown((a / "b").c_str(), 65534, 65534), 0);
  EXPECT_EQ(dossier_douteux(a, "b/c"), "le dossier " + (a / "b").string() + " appartient à un autre utilisateur");
  EXPECT_EQ(dossier_douteux(a / "absent", "c"), std::nullopt);

  // A file of another user reads as nothing, and says why.
  std::ofstream(a / "f") << "texte";
  bool etranger = true;
  EXPECT_EQ(lire_fichier_a_moi(a / "f", 100, &etranger), "texte");
  EXPECT_FALSE(etranger);
  ASSERT_EQ(::chown((a / "f").c_str(), 65534, 65534), 0);
  EXPECT_EQ(lire_fichier_a_moi(a / "f", 100, &etranger), std::nullopt);
  EXPECT_TRUE(etranger);
  EXPECT_EQ(lire_fichier_regulier(a / "f", 100), "texte");
}

// A folder of the player's own is no safer than the folder holding it: whoever may write there
// can move it aside and put another in its place (a link to any folder of the player's) between
// two opens. A shared folder with the sticky bit, as /tmp, lets no one move what is not theirs.
TEST(Dossiers, UnDossierSousUnDossierOuvertAuxAutresEstDouteux) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  test::DossierTemporaire racine;
  const auto parent = racine.chemin() / "partage", dossier = parent / "fr.ardenvel.curioledger";
  struct Cas {
    const char* nom;
    uid_t proprietaire;
    gid_t groupe;
    mode_t mode;
    const char* raison;  // nullptr: trusted
  } cas[] = {
      {"mine, 0755", 0, 65534, 0755, nullptr},
      {"mine, sticky 01777", 0, 65534, 01777, nullptr},
      {"mine, 0777", 0, 0, 0777, "d'autres utilisateurs peuvent écrire dans le dossier "},
      {"mine and my group's, 0775", 0, 0, 0775, nullptr},
      {"mine, another group's, 0775", 0, 65534, 0775, "d'autres utilisateurs peuvent écrire dans le dossier "},
      {"theirs, 0755", 65534, 0, 0755, "le dossier "},
      {"theirs, sticky 01777", 65534, 0, 01777, "le dossier "},
  };
  for (const auto& c : cas) {
    auto lien = refaire(parent, dossier, c.proprietaire, c.groupe, c.mode);
    ASSERT_TRUE(lien) << c.nom;
    // Named directly, through a link elsewhere, or not made yet.
    for (const auto& chemin : {dossier, *lien, parent / "absent"}) {
      auto raison = dossier_douteux(chemin);
      EXPECT_EQ(raison.has_value(), c.raison != nullptr) << c.nom << " " << chemin;
      if (raison && c.raison) {
        EXPECT_TRUE(raison->starts_with(std::string(c.raison) + parent.string() + ", où se trouve ")) << *raison;
        // Never told to remove the program's folder: that would not help, and would lose it.
        EXPECT_EQ(remede_dossier(*raison), "Ce dossier doit être à toi ou à root et fermé aux autres utilisateurs : "
                                           "corrige ses droits, puis relance HatcheryDen.");
        EXPECT_TRUE(raison->find(", où se trouve " + chemin.string()) != std::string::npos ||
                    raison->find(", où se trouve " + dossier.string()) != std::string::npos)
            << *raison;
      }
      EXPECT_EQ(dossier_douteux(chemin, "b").has_value(), c.raison != nullptr) << c.nom;
    }
    // The folder above is never changed: it is not the program's.
    struct stat info {};
    ASSERT_EQ(::stat(parent.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.nom;
  }
}

// What another user may have left in a private folder while it was open to them: set aside,
// never used nor deleted; the player's own files stay, one with another name elsewhere (through
// which someone may read it) becomes a copy of its own.
TEST(Dossiers, LesEntreesQueDAutresOntPuToucherSontMisesDeCote) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  test::DossierTemporaire racine;
  const auto dossier = racine.chemin() / "donnees", ecart = racine.chemin() / "mis-de-cote";
  const auto ailleurs = racine.chemin() / "ailleurs";
  fs::create_directories(dossier / "localstorage");
  fs::create_directories(ailleurs);
  auto ecrire = [](const fs::path& p, uid_t uid, gid_t gid, mode_t mode) {
    std::ofstream(p) << p.filename().string();
    EXPECT_EQ(::chown(p.c_str(), uid, gid), 0);
    EXPECT_EQ(::chmod(p.c_str(), mode), 0);
  };
  struct Cas {
    const char* nom;
    std::function<void(const fs::path&)> planter;
    bool ecarte;
  } cas[] = {
      {"mien-0600", [&](const fs::path& p) { ecrire(p, 0, 0, 0600); }, false},
      {"mien-0644", [&](const fs::path& p) { ecrire(p, 0, 0, 0644); }, false},
      {"mien-mon-groupe-0660", [&](const fs::path& p) { ecrire(p, 0, 0, 0660); }, false},
      {"mien-0666", [&](const fs::path& p) { ecrire(p, 0, 0, 0666); }, true},
      {"mien-autre-groupe-0664", [&](const fs::path& p) { ecrire(p, 0, 65534, 0664); }, true},
      {"sien-0666", [&](const fs::path& p) { ecrire(p, 65534, 65534, 0666); }, true},
      {"sien-0600", [&](const fs::path& p) { ecrire(p, 65534, 65534, 0600); }, true},
      {"sien-avec-un-second-nom", [&](const fs::path& p) {
         ecrire(p, 65534, 65534, 0644);
         fs::create_hard_link(p, ailleurs / "second-nom");
       }, true},
      {"tube", [&](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, true},
      {"lien-sien", [&](const fs::path& p) {
         fs::create_symlink(dossier / "mien-0600", p);
         ::lchown(p.c_str(), 65534, 65534);
       }, true},
      {"lien-vers-le-sien", [&](const fs::path& p) {
         ecrire(ailleurs / "sien", 65534, 65534, 0666);
         fs::create_symlink(ailleurs / "sien", p);
       }, true},
      {"lien-vers-le-mien", [&](const fs::path& p) {
         ecrire(ailleurs / "mien", 0, 0, 0600);
         fs::create_symlink(ailleurs / "mien", p);
       }, false},
      {"dossier-sien", [&](const fs::path& p) {
         fs::create_directory(p);
         ::chown(p.c_str(), 65534, 65534);
       }, true},
  };
  for (const auto& c : cas) c.planter(dossier / "localstorage" / c.nom);
  // A folder of the player's left open: closed, then what it holds judged too.
  fs::create_directory(dossier / "ouvert");
  ::chmod((dossier / "ouvert").c_str(), 0777);
  ecrire(dossier / "ouvert" / "sien", 65534, 65534, 0644);
  // The player's own file, with a second name someone else holds.
  ecrire(dossier / "localstorage" / "mien-lie", 0, 0, 0644);
  fs::create_hard_link(dossier / "localstorage" / "mien-lie", ailleurs / "lien-du-mien");

  auto bilan = ecarter_entrees_douteuses(dossier, ecart);
  EXPECT_EQ(bilan.echec, std::nullopt);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto place = ecart / (std::string("localstorage%") + c.nom);
    EXPECT_EQ(fs::exists(fs::symlink_status(dossier / "localstorage" / c.nom)), !c.ecarte);
    EXPECT_EQ(fs::exists(fs::symlink_status(place)), c.ecarte);
    if (c.ecarte) {
      auto dit = std::find_if(bilan.lignes.begin(), bilan.lignes.end(),
                              [&](const std::string& l) { return l.find(place.string()) != std::string::npos; });
      EXPECT_NE(dit, bilan.lignes.end());
    }
  }
  EXPECT_FALSE(fs::exists(dossier / "ouvert" / "sien"));
  EXPECT_TRUE(fs::exists(ecart / "ouvert%sien"));
  EXPECT_EQ(fs::status(dossier / "ouvert").permissions(), fs::perms::owner_all);
  // Nothing set aside is changed: what another user left is still theirs, word for word.
  std::ifstream garde(ecart / "localstorage%sien-0666");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(garde), {}), "sien-0666");
  EXPECT_TRUE(fs::equivalent(ecart / "localstorage%sien-avec-un-second-nom", ailleurs / "second-nom"));
  // The player's own file: the same words, in a file no other name leads to.
  struct stat lie {};
  ASSERT_EQ(::stat((dossier / "localstorage" / "mien-lie").c_str(), &lie), 0);
  EXPECT_EQ(lie.st_nlink, 1u);
  EXPECT_EQ(lie.st_mode & 07777, 0600u);
  EXPECT_FALSE(fs::equivalent(dossier / "localstorage" / "mien-lie", ailleurs / "lien-du-mien"));
  std::ifstream copie(dossier / "localstorage" / "mien-lie");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copie), {}), "mien-lie");
  EXPECT_EQ(fs::status(ecart).permissions(), fs::perms::owner_all);
  EXPECT_EQ(bilan.lignes.size(), 11u);

  // Judged again, nothing more moves; a second plant of the same name gets a name of its own.
  EXPECT_TRUE(ecarter_entrees_douteuses(dossier, ecart).lignes.empty());
  ecrire(dossier / "localstorage" / "sien-0666", 65534, 65534, 0666);
  auto encore = ecarter_entrees_douteuses(dossier, ecart);
  ASSERT_EQ(encore.lignes.size(), 1u);
  EXPECT_TRUE(fs::exists(ecart / "localstorage%sien-0666.2"));
  EXPECT_TRUE(ecarter_entrees_douteuses(racine.chemin() / "absent", ecart).lignes.empty());

  // Planted deep, under names whose joined path is longer than a name may be: set aside all the same.
  const fs::path profond = dossier / std::string(150, 'a') / std::string(150, 'b');
  fs::create_directories(profond);
  fs::permissions(dossier / std::string(150, 'a'), fs::perms::owner_all);
  fs::permissions(profond, fs::perms::owner_all);
  ecrire(profond / "sien", 65534, 65534, 0666);
  auto loin = ecarter_entrees_douteuses(dossier, ecart);
  EXPECT_EQ(loin.echec, std::nullopt);
  EXPECT_EQ(loin.lignes.size(), 1u);
  EXPECT_FALSE(fs::exists(profond / "sien"));
}

TEST(Dossiers, LeFichierEnTraversDUnDossierANommer) {
  test::DossierTemporaire racine;
  const fs::path r = racine.chemin();
  creer(r / "webview", 0600);
  creer(r / "donnees", 0600);
  fs::create_directory(r / "dossier");
  ASSERT_EQ(::mkfifo((r / "tube").c_str(), 0600), 0);
  struct Cas {
    fs::path dossier;
    std::optional<fs::path> attendu;
  };
  const Cas cas[] = {
      {r / "webview", r / "webview"},
      {r / "donnees" / "fr.ardenvel.curioledger" / "webview", r / "donnees"},
      {r / "tube" / "webview", r / "tube"},
      {r / "dossier" / "absent" / "webview", std::nullopt},
      {r / "dossier", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(fichier_en_travers(c.dossier), c.attendu) << c.dossier;
}

}  // namespace
}  // namespace hd
