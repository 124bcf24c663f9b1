/*
 * Checks the launcher by really starting a small program, HD_FAUX_NAVIGATEUR, in place of a
 * browser and reading back the journal it writes. The fixture gives each test its own folder and
 * names the journal through an environment variable. Since a launch does not wait for the program,
 * the tests poll for the expected number of journal lines before judging them. Each failure case
 * instead expects false and no journal at all.
 */
#include "outils/navigateur.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "commandes/commande.hpp"
#include "outils/environnement_test.hpp"
#include "outils/navigateur_test.hpp"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Members are built in the order they are declared: the journal path needs the folder, and the
// variable needs the path.
class Navigateur : public ::testing::Test {
 protected:
  test::DossierTemporaire dossier;
  fs::path journal = dossier.chemin() / "journal";
  test::VariableTemporaire j{"FAUX_NAVIGATEUR_JOURNAL", journal.string()};
  test::VariableTemporaire suivre{"FAUX_NAVIGATEUR_SUIVRE", "0"};
};

TEST_F(Navigateur, BrowserEntierSansCoquilleUnSeulArgumentRienDHerite) {
  // A path with a blank: a shell or a split into words would not find it.
  fs::path programme = dossier.chemin() / "mon navigateur";
  fs::create_symlink(HD_FAUX_NAVIGATEUR, programme);
  test::VariableTemporaire browser("BROWSER", programme.string());
  // A socket of ours without close-on-exec must not reach the browser either.
  int prise = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(prise, 0);

  // A shell would act on the blank, the semicolon, the ampersands and $(x); the address must
  // arrive as one unchanged argument.
  std::string url = "http://127.0.0.1:1/auth/discord?app=8730&defi=a b;c&nonce=$(x)";
  ASSERT_TRUE(ouvrir_navigateur(url));
  ::close(prise);

  auto lignes = test::lignes_journal(journal, 1);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(lignes[0]["arguments"], Json::array({url}));
  const Json& fd = lignes[0]["descripteurs"];
  EXPECT_EQ(fd["0"], "/dev/null");
  EXPECT_EQ(fd["1"], "/dev/null");
  for (auto& [numero, cible] : fd.items()) {
    EXPECT_FALSE(cible.get<std::string>().starts_with("socket:")) << numero;
    // Only 0, 1 and 2 may be open: standard error is inherited, and the launcher's error pipe on 3
    // closes at the exec.
    EXPECT_LE(std::stoi(numero), 2) << numero << " " << cible;
  }
}

TEST_F(Navigateur, SansBrowserOuBrowserIllisibleLeGestionnaireDuBureau) {
  fs::path bin = dossier.chemin() / "bin";
  fs::create_directory(bin);
  fs::create_symlink(HD_FAUX_NAVIGATEUR, bin / "xdg-open");
  // PATH holds this folder alone, so the machine's own xdg-open cannot be started.
  test::VariableTemporaire path("PATH", bin.string());
  // First unset, then set to text that is not UTF-8, since no sequence begins with 0xFF.
  for (std::optional<std::string> valeur : {std::optional<std::string>(), std::optional<std::string>("\xFFnav")}) {
    test::VariableTemporaire browser("BROWSER", valeur);
    EXPECT_TRUE(ouvrir_navigateur("http://exemple/x"));
  }
  auto lignes = test::lignes_journal(journal, 2);
  ASSERT_EQ(lignes.size(), 2u);
  for (const auto& l : lignes) EXPECT_EQ(l["arguments"], Json::array({"http://exemple/x"}));
}

TEST_F(Navigateur, ProgrammeIntrouvableOuNonExecutable) {
  fs::path texte = dossier.chemin() / "pas-executable";
  std::ofstream(texte) << "#!/bin/sh\n";
  // This also hides the machine's xdg-open and gio from the last check.
  test::VariableTemporaire path("PATH", dossier.chemin().string());
  // In order: a missing path, a name not on PATH, then a file without execute permission, by its
  // path and by its name.
  for (std::string nom : std::vector<std::string>{"/nulle/part/navigateur", "navigateur-absent", texte.string(), "pas-executable"}) {
    test::VariableTemporaire browser("BROWSER", nom);
    EXPECT_FALSE(ouvrir_navigateur("http://exemple/")) << nom;
  }
  // No desktop handler either.
  test::VariableTemporaire browser("BROWSER", std::nullopt);
  EXPECT_FALSE(ouvrir_navigateur("http://exemple/"));
  // No line is expected, so there is nothing to poll for; the pause gives a program started by
  // mistake time to write.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(journal));
}

TEST(CheminExecutable, NomAvecBarreOuChercheDansPath) {
  test::DossierTemporaire d;
  fs::create_symlink(HD_FAUX_NAVIGATEUR, d.chemin() / "nav");
  // The empty entry between the two colons means the current folder; the search has to go on past
  // it to the last entry.
  test::VariableTemporaire path("PATH", "/nulle/part::" + d.chemin().string());
  EXPECT_EQ(chemin_executable("nav"), (d.chemin() / "nav").string());
  EXPECT_EQ(chemin_executable((d.chemin() / "nav").string()), (d.chemin() / "nav").string());
  EXPECT_EQ(chemin_executable(""), std::nullopt);
  // A folder can carry the execute permission too, but it is not a regular file.
  EXPECT_EQ(chemin_executable(d.chemin().string()), std::nullopt);
}

}  // namespace
}  // namespace hd
