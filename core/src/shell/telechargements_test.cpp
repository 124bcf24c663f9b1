/*
 * These tests follow a download from the choice of its folder to its final name. The folder and
 * name rules are checked on plain strings and on a temporary HOME; the deposit tests work on real
 * files, since numbering, permissions and cleanup depend on what is on disk. There a file is
 * prepared, rewritten as the web engine would do it, then either deposited or abandoned. The
 * helpers read back the mode and the content.
 */
#include "shell/telechargements.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "outils/environnement_test.hpp"

namespace hd {
namespace {

// Gives 0 when stat fails, which equals neither 0700 nor 0600, so a missing path fails the
// comparison too.
unsigned droits(const std::filesystem::path& f) {
  struct stat etat {};
  return ::stat(f.c_str(), &etat) == 0 ? etat.st_mode & 0777 : 0;
}

std::string lire(const std::filesystem::path& f) {
  std::ifstream flux(f, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
}

TEST(Telechargements, DossierLuDansUserDirs) {
  struct Cas {
    const char* nom;
    const char* contenu;
    std::optional<std::filesystem::path> attendu;
  };
  // In the escaped case the file's text is $HOME/a\"b: the backslash keeps the quote as part of
  // the value instead of closing it. For $HOMEX, cutting the five characters of $HOME leaves
  // "X/dl", which does not begin with a slash, so the line is skipped.
  const Cas cas[] = {
      {"sous le home", "# commentaire\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n",
       "/home/zoe/Téléchargements"},
      {"absolu", "XDG_DOWNLOAD_DIR=\"/data/dl\"", "/data/dl"},
      {"le home lui-même", "XDG_DOWNLOAD_DIR=\"$HOME/\"", "/home/zoe"},
      {"guillemet échappé", "XDG_DOWNLOAD_DIR=\"$HOME/a\\\"b\"", "/home/zoe/a\"b"},
      {"la dernière ligne l'emporte", "XDG_DOWNLOAD_DIR=\"$HOME/a\"\nXDG_DOWNLOAD_DIR=\"$HOME/b\"", "/home/zoe/b"},
      {"relatif refusé", "XDG_DOWNLOAD_DIR=\"dl\"", std::nullopt},
      {"$HOMEX n'est pas le home", "XDG_DOWNLOAD_DIR=\"$HOMEX/dl\"", std::nullopt},
      {"guillemet non fermé", "XDG_DOWNLOAD_DIR=\"$HOME/dl", std::nullopt},
      {"absent", "XDG_MUSIC_DIR=\"$HOME/Musique\"", std::nullopt},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(lire_dossier_utilisateur(c.contenu, "/home/zoe"), c.attendu) << c.nom;
  }
}

TEST(Telechargements, DossierSelonLEnvironnement) {
  test::DossierTemporaire d;
  test::VariableTemporaire home("HOME", d.chemin().string());
  test::VariableTemporaire config("XDG_CONFIG_HOME", (d.chemin() / "config").string());
  test::VariableTemporaire xdg("XDG_DOWNLOAD_DIR", std::nullopt);
  // No config folder exists yet and the variable is unset, so the search falls through to the last
  // choice.
  EXPECT_EQ(dossier_telechargements(), d.chemin() / "Downloads");
  {
    test::VariableTemporaire env("XDG_DOWNLOAD_DIR", "/ailleurs");
    EXPECT_EQ(dossier_telechargements(), std::filesystem::path("/ailleurs"));
    // Written only after the variable has been seen to work: the same environment then gives
    // another answer because of the file alone.
    std::filesystem::create_directories(d.chemin() / "config");
    std::ofstream(d.chemin() / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/DL\"\n";
    // As xdg-user-dir: the file, once it names the folder, wins over the variable.
    EXPECT_EQ(dossier_telechargements(), d.chemin() / "DL");
  }
  // user-dirs.dirs is still there, but HOME is looked up first and its absence ends the search
  // before the file is opened.
  test::VariableTemporaire sans_home("HOME", std::nullopt);
  EXPECT_EQ(dossier_telechargements(), std::nullopt);
}

TEST(Telechargements, NomReduitAUnFichierSimple) {
  // What precedes the last slash or backslash is dropped first, then control characters, then
  // leading dots and spaces and trailing spaces. "dossier/" and ".." have nothing left after that
  // and get the default name.
  const std::pair<const char*, const char*> cas[] = {
      {"hatcheryden-2026-03-12.json", "hatcheryden-2026-03-12.json"},
      {"../../.config/autostart/x.desktop", "x.desktop"},
      {"..\\..\\x.json", "x.json"},
      {"/etc/passwd", "passwd"},
      {".bashrc", "bashrc"},
      {"..", "telechargement"},
      {"", "telechargement"},
      {"dossier/", "telechargement"},
      {"a\nb\x7f.json ", "ab.json"},
      {"Zoé.json", "Zoé.json"},
  };
  for (const auto& [suggere, attendu] : cas) EXPECT_EQ(nom_de_telechargement(suggere), attendu) << suggere;
  std::string long_nom;
  // Two bytes per letter put the 200-byte limit exactly between two letters: byte 200 starts the
  // 101st, so the cut keeps 100 whole letters without stepping back.
  for (int i = 0; i < 150; ++i) long_nom += "é";  // 300 bytes
  std::string coupe = nom_de_telechargement(long_nom);
  EXPECT_EQ(coupe.size(), 200u);
  EXPECT_EQ(coupe, long_nom.substr(0, 200));
}

TEST(Telechargements, DeposeSansJamaisRemplacer) {
  test::DossierTemporaire d;
  auto dossier = d.chemin() / "Téléchargements" / "neuf";
  // Plays one download up to the moment it is complete and returns its temporary path, ready to be
  // deposited or abandoned. The first call also has to create both missing levels of the folder.
  auto ecrire = [&](const std::string& octets) {
    auto t = preparer_telechargement(dossier);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a lambda that returns a path.
    EXPECT_TRUE(t.reussi());
    // The deposit is given no folder: it takes the one two levels above the temporary file, so
    // this nesting must hold.
    EXPECT_EQ(t.valeur().parent_path().parent_path(), dossier);
    EXPECT_TRUE(t.valeur().parent_path().filename().string().starts_with("."));  // hidden while incomplete
    EXPECT_EQ(droits(t.valeur().parent_path()), 0700u);
    // As the web engine does: a file of its own in place of ours, with the umask's mode.
    std::filesystem::remove(t.valeur());
    std::ofstream(t.valeur(), std::ios::binary) << octets;
    ::chmod(t.valeur().c_str(), 0644);
    return t.valeur();
  };
  // The order of these calls decides the names. The third finds "export.json" and "export
  // (2).json" taken and stops at n = 3, the number going before the extension. "../notes" loses
  // its folder part and has no extension.
  auto premier = deposer_telechargement(ecrire("1"), "export.json");
  auto second = deposer_telechargement(ecrire("2"), "export.json");
  auto troisieme = deposer_telechargement(ecrire("3"), "export.json");
  auto sans_extension = deposer_telechargement(ecrire("4"), "../notes");
  // Stops the test here on a failure, before the values are read below.
  ASSERT_TRUE(premier && second && troisieme && sans_extension);
  EXPECT_EQ(premier.valeur(), dossier / "export.json");
  EXPECT_EQ(second.valeur(), dossier / "export (2).json");
  EXPECT_EQ(troisieme.valeur(), dossier / "export (3).json");
  EXPECT_EQ(sans_extension.valeur(), dossier / "notes");
  EXPECT_EQ(lire(dossier / "export.json"), "1");
  EXPECT_EQ(lire(dossier / "export (3).json"), "3");
  // Four plain entries and no dotted one show that the hidden folders went away with their
  // deposits; mode 0600 shows that the engine's 0644 was tightened.
  std::size_t fichiers = 0;
  for (const auto& f : std::filesystem::directory_iterator(dossier)) {
    EXPECT_FALSE(f.path().filename().string().starts_with(".")) << f.path();
    EXPECT_EQ(droits(f.path()), 0600u) << f.path();
    ++fichiers;
  }
  EXPECT_EQ(fichiers, 4u);

  // A failed download leaves nothing behind.
  auto abandonne = ecrire("5");
  abandonner_telechargement(abandonne);
  // Still four: the file is unlinked before its folder is removed, as rmdir refuses a folder that
  // is not empty.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier), std::filesystem::directory_iterator()), 4);
}

TEST(Telechargements, DossierInaccessible) {
  test::DossierTemporaire d;
  std::ofstream(d.chemin() / "fichier") << "x";
  // A regular file stands where a parent folder is needed, so creating the folders fails before
  // any temporary is made.
  auto t = preparer_telechargement(d.chemin() / "fichier" / "dl");
  ASSERT_FALSE(t.reussi());
  // Just the prefix is compared, as the rest is the system's own message.
  EXPECT_TRUE(t.erreur().texte.starts_with("dossier des téléchargements inaccessible")) << t.erreur().texte;
}

}  // namespace
}  // namespace hd
