/*
 * Checks the session from end to end on real files in a temporary folder: saving, starting again,
 * signing out, and what happens when the key or the file is damaged. The fixture points the
 * program's folder into that temporary place, so the code under test finds its files by its usual
 * route. Tables of cases cover the accepted addresses, file shapes and key faults. The remaining
 * tests cover the helpers underneath, such as the folder lookup, random texts and atomic writes.
 */
#include "compte/session.hpp"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <iterator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "outils/aleatoire.hpp"
#include "outils/dossiers.hpp"
#include "outils/environnement_test.hpp"
#include "compte/scellement.hpp"

namespace hd {
namespace {

namespace fs = std::filesystem;

std::string lire(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void ecrire(const fs::path& p, const std::string& texte) { std::ofstream(p, std::ios::binary) << texte; }

// Keeps only the permission bits, as st_mode also holds the file type and would never equal 0600
// by itself.
mode_t mode_de(const fs::path& p) {
  struct stat info {};
  ::stat(p.c_str(), &info);
  return info.st_mode & 0777;
}

// The order of the members matters: the folder must exist before APPDATA can name it, and APPDATA
// must be set before the session path is worked out from it.
class SessionFichier : public ::testing::Test {
 protected:
  test::DossierTemporaire racine;
  test::VariableTemporaire appdata{"APPDATA", racine.chemin().string()};
  fs::path fichier = chemin_fichier_session();
};

// An empty APPDATA counts as unset, so the second case falls through to XDG_CONFIG_HOME. HOME
// comes last and is the only one that gets ".config" added.
TEST(DossierProgramme, AppdataPuisXdgPuisHome) {
  struct Cas {
    std::optional<std::string> appdata, xdg, home;
    std::optional<std::string> attendu;
  } cas[] = {
      {"/a", "/x", "/h", "/a/fr.ardenvel.curioledger"},
      {"", "/x", "/h", "/x/fr.ardenvel.curioledger"},
      {std::nullopt, std::nullopt, "/h", "/h/.config/fr.ardenvel.curioledger"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cas) {
    // Declared inside the loop so that each case sets all three variables anew, the absent ones
    // included; a value from the machine running the test would otherwise decide the result.
    test::VariableTemporaire a("APPDATA", c.appdata), x("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
    auto d = dossier_programme();
    EXPECT_EQ(d ? std::optional<std::string>(d->string()) : std::nullopt, c.attendu);
  }
  test::VariableTemporaire a("APPDATA", std::nullopt), x("XDG_CONFIG_HOME", std::nullopt), h("HOME", std::nullopt);
  EXPECT_EQ(chemin_fichier_session(), fs::path("session.json"));
}

TEST(OrigineApi, HttpsPartoutHttpSeulementEnBouclage) {
  struct Cas {
    const char* texte;
    std::optional<std::string> attendu;
  } cas[] = {
      {"https://api.exemple.fr", "https://api.exemple.fr"},
      {"https://api.exemple.fr/", "https://api.exemple.fr"},
      {"https://api.exemple.fr:8443", "https://api.exemple.fr:8443"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://127.4.5.6", "http://127.4.5.6"},
      {"http://[::1]:9000", "http://[::1]:9000"},
      {"http://localhost:9000", "http://localhost:9000"},
      {"http://api.exemple.fr", std::nullopt},
      {"http://128.0.0.1", std::nullopt},
      {"http://127.0.0.1.exemple.fr", std::nullopt},
      {"https://api.exemple.fr/chemin", std::nullopt},
      {"https://user@api.exemple.fr", std::nullopt},
      {"https://api.exemple.fr?x", std::nullopt},
      {"ftp://api.exemple.fr", std::nullopt},
      {"https://", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(origine_api_acceptee(c.texte), c.attendu) << c.texte;

  test::VariableTemporaire refusee("HATCHERYDEN_API", "http://api.exemple.fr");
  EXPECT_EQ(url_api(), kApiParDefaut);
  // Set while the refused value is still in scope, so this also shows that the variable is read on
  // each call and not remembered. The trailing slash must be gone from the result.
  test::VariableTemporaire acceptee("HATCHERYDEN_API", "http://127.0.0.1:1234/");
  EXPECT_EQ(url_api(), "http://127.0.0.1:1234");
}

TEST(Aleatoire, LongueursEtAlphabet) {
  // Lengths are those of Base64 without padding: 32 bytes are 256 bits, which at 6 bits a
  // character need 43 characters, and 24 bytes fill exactly 32. Zero bytes give an empty text, not
  // a failure.
  for (auto [n, longueur] : {std::pair{32, 43}, {16, 22}, {24, 32}, {0, 0}}) {
    auto texte = aleatoire_base64(n);
    ASSERT_TRUE(texte);
    EXPECT_EQ(texte.valeur().size(), std::size_t(longueur));
    EXPECT_EQ(texte.valeur().find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
  }
  EXPECT_NE(aleatoire_base64(32).valeur(), aleatoire_base64(32).valeur());
}

// Follows one session through its life: saved, read by a new start, replaced, then signed out
// twice.
TEST_F(SessionFichier, AllerRetourEtRedemarrage) {
  {
    EtatCompte etat(fichier, std::nullopt);
    ASSERT_EQ(sauver_session(etat, Session{"jeton-tres-secret", "Zoé"}), std::nullopt);
    EXPECT_EQ(**etat.session.lire(), (Session{"jeton-tres-secret", "Zoé"}));
  }
  std::string texte = lire(fichier);
  // The raw file must not show the token, which proves that sealing took place and not merely that
  // reading back works.
  EXPECT_EQ(texte.find("jeton-tres-secret"), std::string::npos);
  EXPECT_TRUE(texte.starts_with("{\n  \"jeton\": \""));
  // The accent is written as plain UTF-8, not as an escape, and no newline follows the closing
  // brace.
  EXPECT_TRUE(texte.ends_with("\"pseudo\": \"Zoé\"\n}"));
  EXPECT_EQ(mode_de(fichier), 0600u);
  EXPECT_EQ(mode_de(fichier.parent_path()), 0700u);
  EXPECT_EQ(mode_de(fichier.parent_path() / std::string(kFichierCle)), 0600u);
  EXPECT_FALSE(fs::exists(fichier.string() + ".tmp"));

  // A later start reads the same session back.
  auto demarre = ouvrir_etat_compte();
  EXPECT_EQ(demarre->fichier_session, fichier);
  EXPECT_EQ(**demarre->session.lire(), (Session{"jeton-tres-secret", "Zoé"}));
  EtatCompte& relu = *demarre;

  // Signing in again replaces it; signing out removes the file.
  ASSERT_EQ(sauver_session(relu, Session{"autre", ""}), std::nullopt);
  // Reads from disk rather than from the state, so it checks the file and not the copy in memory.
  // An empty name is still a valid session.
  EXPECT_EQ(lire_session(fichier), (Session{"autre", ""}));
  ASSERT_EQ(sauver_session(relu, std::nullopt), std::nullopt);
  EXPECT_FALSE(fs::exists(fichier));
  EXPECT_EQ(**relu.session.lire(), std::nullopt);
  // No file to remove is no failure.
  EXPECT_EQ(sauver_session(relu, std::nullopt), std::nullopt);
}

// The short tokens cannot be seals, so they are taken as they stand and no key file is needed in
// the folder. The accepted case with an extra key repeats "x" inside a nested object, which must
// not count as a duplicate.
TEST_F(SessionFichier, FormesAccepteesEtRefusees) {
  struct Cas {
    const char* nom;
    std::string texte;
    std::optional<Session> attendu;
  } cas[] = {
      {"objet", R"({"jeton":"t","pseudo":"p"})", Session{"t", "p"}},
      {"blancs autour", " \n{\"pseudo\":\"p\",\"jeton\":\"t\"}\n\t", Session{"t", "p"}},
      {"cle en plus", R"({"jeton":"t","pseudo":"p","x":[1,{"x":1,"x":2}]})", Session{"t", "p"}},
      {"tableau", R"(["t","p"])", Session{"t", "p"}},
      {"pseudo vide", R"({"jeton":"t","pseudo":""})", Session{"t", ""}},
      {"jeton en double", R"({"jeton":"t","jeton":"u","pseudo":"p"})", std::nullopt},
      {"jeton vide", R"({"jeton":"","pseudo":"p"})", std::nullopt},
      {"texte apres", R"({"jeton":"t","pseudo":"p"} x)", std::nullopt},
      {"sans pseudo", R"({"jeton":"t"})", std::nullopt},
      {"pseudo null", R"({"jeton":"t","pseudo":null})", std::nullopt},
      {"tableau de trois", R"(["t","p","q"])", std::nullopt},
      {"tableau de nombres", R"([1,2])", std::nullopt},
      {"vide", "", std::nullopt},
      {"pas JSON", "jeton=t", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(lire_fichier_session(c.texte, racine.chemin()), c.attendu) << c.nom;
  EXPECT_EQ(lire_session(racine.chemin() / "absent.json"), std::nullopt);
}

// Each case seals a session, damages the key, then checks three things: the stored session is
// dropped with the right cause, the page is told once, and a new sign-in works where it can.
TEST_F(SessionFichier, UneCleAbimeeNEnvoieJamaisLeSceauEtLaConnexionSuivanteReussit) {
  struct Cas {
    const char* nom;
    std::function<void(const fs::path&)> abimer;
    const char* cause;
    // False only for the folder that holds something: rmdir cannot remove it, so no new key can
    // take its place.
    bool reconnexion;
  } cas[] = {
      {"0644 après une restauration", [](const fs::path& c) { ::chmod(c.c_str(), 0644); }, "lisible par d'autres", true},
      {"coupée", [](const fs::path& c) { fs::resize_file(c, 10); }, "fait 10 octets au lieu de 32", true},
      {"dossier vide", [](const fs::path& c) { fs::remove(c), fs::create_directory(c); }, "est un dossier", true},
      {"dossier plein", [](const fs::path& c) { fs::remove(c), fs::create_directory(c), ecrire(c / "x", "x"); },
       "est un dossier", false},
      {"fifo", [](const fs::path& c) { fs::remove(c), ::mkfifo(c.c_str(), 0600); }, "pas un fichier ordinaire", true},
      {"autre clé", [](const fs::path& c) { fs::remove(c), ecrire(c, std::string(32, 'k')), ::chmod(c.c_str(), 0600); },
       "ne s'ouvre pas", true},
  };
  fs::path cle = fichier.parent_path() / std::string(kFichierCle);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Starts from an empty place, since the key or folder left by the previous case would change
    // the outcome of this one.
    fs::remove_all(fichier.parent_path());
    EtatCompte etat(fichier, std::nullopt);
    ASSERT_EQ(sauver_session(etat, Session{"jeton", "p"}), std::nullopt);
    c.abimer(cle);

    std::string raison;
    // Must come before the start below, which deletes the file and with it the chance to read the
    // reason directly.
    EXPECT_EQ(lire_session(fichier, &raison), std::nullopt);
    EXPECT_NE(raison.find(c.cause), std::string::npos) << raison;
    std::ostringstream erreurs;
    auto demarre = ouvrir_etat_compte(&erreurs);
    EXPECT_EQ(**demarre->session.lire(), std::nullopt);
    EXPECT_TRUE(erreurs.str().starts_with("session abandonnée, reconnecte-toi : ")) << erreurs.str();
    // The page hears why once, and only once.
    auto premier = nlohmann::json::parse(reponse_etat(*demarre));
    EXPECT_EQ(premier["connecte"], false);
    // The page gets the very text found by reading directly, without the prefix that the error
    // stream adds.
    EXPECT_EQ(premier.value("sessionAbandonnee", ""), raison);
    EXPECT_FALSE(nlohmann::json::parse(reponse_etat(*demarre)).contains("sessionAbandonnee"));
    EXPECT_FALSE(fs::exists(fichier));

    // Seals again with the damaged key still in place. The swapped key has 32 bytes and mode 0600,
    // so it passes every check and is simply used; the other faults that allow a sign-in have the
    // key replaced first.
    auto echec = sauver_session(etat, Session{"nouveau", "p"});
    if (c.reconnexion) {
      EXPECT_EQ(echec, std::nullopt);
      EXPECT_EQ(lire_session(fichier), (Session{"nouveau", "p"}));
      EXPECT_EQ(mode_de(cle), 0600u);
    } else {
      ASSERT_TRUE(echec);
      EXPECT_NE(echec->find("est un dossier"), std::string::npos) << *echec;
    }
  }
}

TEST_F(SessionFichier, EcritureImpossibleLaisseLaSessionEnMemoire) {
  ASSERT_EQ(creer_dossier_prive(fichier.parent_path()), std::nullopt);
  // The key can still be made, so sealing succeeds and it is the write of the file that fails.
  fs::create_directory(fichier);  // a folder where the file should be
  EtatCompte etat(fichier, Session{"ancien", "p"});
  EXPECT_TRUE(sauver_session(etat, Session{"nouveau", "q"}));
  // Memory changes only after the file is written, so the old token must still be there.
  EXPECT_EQ((**etat.session.lire())->jeton, "ancien");
}

TEST_F(SessionFichier, VerrouEmpoisonne) {
  EtatCompte etat(fichier, Session{"t", "p"});
  // From here on the state hands out no access: saving reports it as a failure, while the state
  // answer still comes back whole, as signed out.
  etat.session.empoisonner();
  EXPECT_EQ(sauver_session(etat, std::nullopt), "état interne corrompu");
  EXPECT_EQ(reponse_etat(etat), R"({"connecte":false,"pseudo":"","api":")" + url_api() + "\"}");
}

TEST_F(SessionFichier, ReponseEtatDansSonOrdre) {
  test::VariableTemporaire api("HATCHERYDEN_API", "http://127.0.0.1:9");
  EtatCompte etat(fichier, std::nullopt);
  // Compared as text rather than parsed, because the order of the keys is part of what is checked.
  EXPECT_EQ(reponse_etat(etat), R"({"connecte":false,"pseudo":"","api":"http://127.0.0.1:9"})");
  **etat.session.prendre() = Session{"t", ""};
  // An empty name does not mean signed out: "connecte" depends on there being a session, not on
  // the name.
  EXPECT_EQ(reponse_etat(etat), R"({"connecte":true,"pseudo":"","api":"http://127.0.0.1:9"})");
}

TEST_F(SessionFichier, JetonEnClairDAncienFichierLu) {
  ASSERT_EQ(creer_dossier_prive(fichier.parent_path()), std::nullopt);
  // Decodes to the four bytes "ABCD", far below the 40 that a nonce and a tag need, so it must be
  // kept as a token and not be unsealed.
  ecrire(fichier, R"({"jeton":"QUJDRA==","pseudo":"p"})");  // Base64, but no seal
  EXPECT_EQ(lire_session(fichier), (Session{"QUJDRA==", "p"}));
}

// The second write must bring its own mode: 0644 after 0600 shows that the replaced file's
// permissions are not carried over.
TEST(EcritureAtomique, RemplaceSansResteEtAvecSonMode) {
  test::DossierTemporaire d;
  fs::path f = d.chemin() / "x.json";
  ASSERT_EQ(ecrire_fichier_atomique(f, "un", 0600), std::nullopt);
  ASSERT_EQ(ecrire_fichier_atomique(f, "deux", 0644), std::nullopt);
  EXPECT_EQ(lire(f), "deux");
  EXPECT_EQ(mode_de(f), 0644u);
  EXPECT_FALSE(fs::exists(d.chemin() / "x.json.tmp"));
  // The parent folder does not exist, and the write must report that instead of creating it.
  EXPECT_TRUE(ecrire_fichier_atomique(d.chemin() / "absent" / "x.json", "x", 0600));
}

}  // namespace
}  // namespace hd
