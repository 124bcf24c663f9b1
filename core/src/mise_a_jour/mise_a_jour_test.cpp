#include "mise_a_jour/mise_a_jour.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <csignal>
#include <ctime>

#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "faux_service.hpp"
#include "outils/base64.hpp"
#include "outils/environnement_test.hpp"
#include "mise_a_jour/minisign_factice_test.hpp"

namespace hd {
namespace {

using faux::ReponseScriptee;

std::string lire(const std::filesystem::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  std::stringstream tout;
  tout << flux.rdbuf();
  return tout.str();
}

Json manifeste(const std::string& version, const Json& entree) {
  return Json{{"version", version}, {"notes", "Des nouveautés <b>en gras</b>"}, {"pub_date", "2026-12-01T10:00:00Z"},
              {"platforms", {{"linux-x86_64", entree}}}};
}

TEST(MiseAJour, LectureDuManifeste) {
  const Json entree{{"url", "https://exemple.fr/hatcheryden"}, {"signature", "c2ln"}};
  struct Cas {
    const char* nom;
    std::string texte;
    std::optional<std::string> offerte;  // the version offered; nullopt: none
    std::optional<std::string> erreur;   // a part of the failure text
  };
  const Cas cas[] = {
      {"plus récente", manifeste("0.48.0", entree).dump(), "0.48.0", std::nullopt},
      {"préfixe v", manifeste("v0.47.1", entree).dump(), "0.47.1", std::nullopt},
      {"la même", manifeste("0.47.0", entree).dump(), std::nullopt, std::nullopt},
      {"plus ancienne", manifeste("0.9.9", entree).dump(), std::nullopt, std::nullopt},
      {"pré-version de la même", manifeste("0.47.0-beta.1", entree).dump(), std::nullopt, std::nullopt},
      {"pré-version suivante", manifeste("0.48.0-rc.1", entree).dump(), "0.48.0-rc.1", std::nullopt},
      {"sans url", manifeste("0.48.0", {{"signature", "c2ln"}}).dump(), std::nullopt, "« url » ou de « signature »"},
      {"sans signature", manifeste("0.48.0", {{"url", "https://exemple.fr/x"}}).dump(), std::nullopt, "« signature »"},
      {"signature vide", manifeste("0.48.0", {{"url", "https://exemple.fr/x"}, {"signature", ""}}).dump(),
       std::nullopt, "« signature »"},
      {"autre plateforme seulement",
       Json{{"version", "0.48.0"}, {"platforms", {{"windows-x86_64", entree}}}}.dump(), std::nullopt, "linux-x86_64"},
      {"url en clair sur le réseau",
       manifeste("0.48.0", {{"url", "http://exemple.fr/x"}, {"signature", "c2ln"}}).dump(), std::nullopt,
       "adresse de téléchargement refusée"},
      {"version illisible", manifeste("quarante-huit", entree).dump(), std::nullopt, "version publiée illisible"},
      {"sans version", Json{{"platforms", Json::object()}}.dump(), std::nullopt, "« version »"},
      {"pas du JSON", "<html>", std::nullopt, "illisible"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto lu = lire_manifeste(c.texte, "0.47.0");
    if (c.erreur) {
      ASSERT_FALSE(lu);
      EXPECT_THAT(lu.erreur().texte, testing::HasSubstr(*c.erreur));
      continue;
    }
    ASSERT_TRUE(lu) << lu.erreur().texte;
    ASSERT_EQ(lu.valeur().has_value(), c.offerte.has_value());
    if (c.offerte) {
      EXPECT_EQ(lu.valeur()->version, *c.offerte);
      EXPECT_EQ(lu.valeur()->notes, "Des nouveautés <b>en gras</b>");
      EXPECT_EQ(lu.valeur()->date, "2026-12-01T10:00:00Z");
    }
  }
}

TEST(MiseAJour, AdressesEtReglages) {
  for (const char* bonne : {"https://github.com/a/b/releases/latest/download/latest.json",
                            "http://127.0.0.1:8123/latest.json", "http://localhost/x"}) {
    EXPECT_TRUE(adresse_mise_a_jour_acceptee(bonne)) << bonne;
  }
  for (const char* refusee : {"http://exemple.fr/latest.json", "https://exemple.fr", "ftp://exemple.fr/x",
                              "https://exemple.fr/a b", "file:///etc/passwd", "latest.json"}) {
    EXPECT_FALSE(adresse_mise_a_jour_acceptee(refusee)) << refusee;
  }

  Configuration configuration;
  configuration.version = "0.47.0";
  configuration.services["updater"] = reglages_updater();
  const std::string integree = configuration.service("updater")->at("pubkey");
  {
    test::VariableTemporaire adresse(std::string(kVariableMisesAJour), std::nullopt);
    test::VariableTemporaire cle(std::string(kVariableCleMisesAJour), "Y2xlIGRlIHRlc3Q=");
    auto r = reglages_mise_a_jour(configuration);
    EXPECT_THAT(r.adresses, testing::ElementsAre(testing::EndsWith("/releases/latest/download/latest.json")));
    EXPECT_EQ(r.cle_publique, integree) << "the key alone changes nothing";
    EXPECT_EQ(r.version_courante, "0.47.0");
    EXPECT_FALSE(r.executable.empty());
  }
  // The tests' key is taken only by a build made for the tests, beside a loopback address.
  struct Cas {
    const char* adresse;
    bool build_de_test;
    std::string adresse_prise;
    bool cle_de_test;
  };
  const Cas cas[] = {
      {"http://127.0.0.1:9/latest.json", true, "http://127.0.0.1:9/latest.json", true},
      {"http://127.0.0.1:9/latest.json", false, "http://127.0.0.1:9/latest.json", false},
      {"https://miroir.exemple.fr/latest.json", true, "https://miroir.exemple.fr/latest.json", false},
      {"http://miroir.exemple.fr/latest.json", true, "https://github.com", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.adresse) + (c.build_de_test ? " (build de test)" : " (build livré)"));
    test::VariableTemporaire adresse(std::string(kVariableMisesAJour), c.adresse);
    test::VariableTemporaire cle(std::string(kVariableCleMisesAJour), "Y2xlIGRlIHRlc3Q=");
    auto r = reglages_mise_a_jour(configuration, c.build_de_test);
    ASSERT_EQ(r.adresses.size(), 1u);
    EXPECT_THAT(r.adresses[0], testing::StartsWith(c.adresse_prise));
    EXPECT_EQ(r.cle_publique, c.cle_de_test ? "Y2xlIGRlIHRlc3Q=" : integree);
  }
  EXPECT_EQ(cle_de_test_acceptee(), HD_CLE_DE_TEST != 0) << "the build's option decides";
}

// A program file in a temporary folder and a release server on 127.0.0.1 with a key of the test.
class MiseAJourInstallee : public testing::Test {
 protected:
  void SetUp() override {
    programme_ = dossier_.chemin() / "hatcheryden";
    std::ofstream(programme_, std::ios::binary) << ancien_;
    ::chmod(programme_.c_str(), 0751);
  }

  ReglagesMiseAJour reglages(std::optional<std::string> adresse = std::nullopt) const {
    ReglagesMiseAJour r;
    r.adresses = {adresse.value_or(serveur_.origine() + "/latest.json")};
    r.cle_publique = cle_.cle_publique_base64();
    r.version_courante = "0.47.0";
    r.executable = programme_;
    r.silence_max = std::chrono::seconds(5);
    return r;
  }

  void publier(const std::string& version, const std::string& signature,
               ReponseScriptee::Mode mode = ReponseScriptee::Mode::normale) {
    Json entree{{"url", serveur_.origine() + "/telechargement/hatcheryden"}, {"signature", signature}};
    serveur_.sur("GET", "/latest.json", ReponseScriptee::json(200, manifeste(version, entree)));
    auto binaire = ReponseScriptee::brute(200, nouveau_, "application/octet-stream");
    binaire.mode = mode;
    serveur_.sur("GET", "/telechargement/hatcheryden", binaire);
  }

  // Installs and collects the progress events.
  std::optional<std::string> installer(MiseAJour& maj, std::vector<Json>& etapes, const std::string& version = "0.48.0") {
    return maj.installer(version, [&](const Json& e) { etapes.push_back(e); });
  }

  // The program's folder holds the program alone: the download's folder is gone too.
  std::vector<std::filesystem::path> contenu_du_dossier() const {
    std::vector<std::filesystem::path> noms;
    for (const auto& e : std::filesystem::directory_iterator(dossier_.chemin())) noms.push_back(e.path().filename());
    return noms;
  }

  void rien_n_a_change() const {
    EXPECT_EQ(lire(programme_), ancien_);
    EXPECT_EQ(contenu_du_dossier(), std::vector<std::filesystem::path>{"hatcheryden"});
  }

  // The folder the download is written into, beside the program.
  std::optional<std::filesystem::path> dossier_du_telechargement() const {
    for (const auto& e : std::filesystem::directory_iterator(dossier_.chemin()))
      if (e.is_directory()) return e.path();
    return std::nullopt;
  }

  test::DossierTemporaire dossier_;
  std::filesystem::path programme_;
  test::CleMinisignFactice cle_;
  faux::ServiceFactice serveur_;
  const std::string ancien_ = "#!/bin/sh\necho ancienne\n";
  // Large enough to arrive in several pieces.
  const std::string nouveau_ = "#!/bin/sh\necho nouvelle\n" + std::string(300000, '#') + "\n";
};

TEST_F(MiseAJourInstallee, UneVersionPublieeSeTelechargeSeVerifieEtRemplaceLeProgramme) {
  publier("0.48.0", cle_.signature_base64(nouveau_));
  MiseAJour maj(reglages());
  auto fiche = maj.verifier();
  ASSERT_TRUE(fiche) << fiche.erreur().texte;
  EXPECT_EQ(fiche.valeur(), (Json{{"available", true}, {"body", "Des nouveautés <b>en gras</b>"},
                                  {"currentVersion", "0.47.0"}, {"date", "2026-12-01T10:00:00Z"},
                                  {"version", "0.48.0"}}));

  std::vector<Json> etapes;
  ASSERT_EQ(installer(maj, etapes), std::nullopt);
  EXPECT_EQ(lire(programme_), nouveau_);
  struct stat infos {};
  ASSERT_EQ(::stat(programme_.c_str(), &infos), 0);
  EXPECT_EQ(infos.st_mode & 07777, 0751u) << "the new program keeps the old one's mode";
  EXPECT_EQ(contenu_du_dossier(), std::vector<std::filesystem::path>{"hatcheryden"});

  ASSERT_GE(etapes.size(), 3u);
  EXPECT_EQ(etapes.front(), (Json{{"event", "Started"}, {"data", {{"contentLength", nouveau_.size()}}}}));
  EXPECT_EQ(etapes.back(), (Json{{"event", "Finished"}}));
  std::size_t recus = 0;
  for (std::size_t i = 1; i + 1 < etapes.size(); ++i) {
    ASSERT_EQ(etapes[i]["event"], "Progress");
    recus += etapes[i]["data"]["chunkLength"].get<std::size_t>();
  }
  EXPECT_EQ(recus, nouveau_.size());
}

TEST_F(MiseAJourInstallee, LaFormeAncienneDeLaSignatureEstAcceptee) {
  publier("0.48.0", cle_.signature_base64(nouveau_, false));
  MiseAJour maj(reglages());
  ASSERT_TRUE(maj.verifier());
  std::vector<Json> etapes;
  EXPECT_EQ(installer(maj, etapes), std::nullopt);
  EXPECT_EQ(lire(programme_), nouveau_);
}

TEST_F(MiseAJourInstallee, RienNEstRemplaceQuandLeTelechargementNeSeVerifiePas) {
  test::CleMinisignFactice autre;
  struct Cas {
    const char* nom;
    std::string signature;
    ReponseScriptee::Mode mode;
    const char* attendu;
  };
  const Cas cas[] = {
      {"signature d'un autre contenu", cle_.signature_base64(nouveau_ + "x"), ReponseScriptee::Mode::normale,
       "la signature de la mise à jour ne correspond pas"},
      {"signée par une autre clé", autre.signature_base64(nouveau_), ReponseScriptee::Mode::normale,
       "signée par une autre clé"},
      {"signature illisible", "pas une signature", ReponseScriptee::Mode::normale, "signature de la mise à jour illisible"},
      {"téléchargement coupé", cle_.signature_base64(nouveau_), ReponseScriptee::Mode::tronquee, "s'est interrompu"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    publier("0.48.0", c.signature, c.mode);
    MiseAJour maj(reglages());
    ASSERT_TRUE(maj.verifier());
    std::vector<Json> etapes;
    auto erreur = installer(maj, etapes);
    ASSERT_TRUE(erreur);
    EXPECT_THAT(*erreur, testing::HasSubstr(c.attendu));
    EXPECT_THAT(*erreur, testing::EndsWith("Rien n'a été remplacé."));
    rien_n_a_change();
  }
}

// While it arrives, the new program sits in a folder of its own that only this user can open,
// and nothing else of it lies beside the program.
TEST_F(MiseAJourInstallee, LeTelechargementArriveDansUnDossierPrive) {
  publier("0.48.0", cle_.signature_base64(nouveau_));
  MiseAJour maj(reglages());
  ASSERT_TRUE(maj.verifier());
  std::optional<std::filesystem::path> prive;
  mode_t mode = 0;
  std::vector<std::filesystem::path> dedans;
  auto erreur = maj.installer("0.48.0", [&](const Json& e) {
    if (e["event"] != "Progress" || prive) return;
    prive = dossier_du_telechargement();
    if (!prive) return;
    struct stat infos {};
    if (::stat(prive->c_str(), &infos) == 0) mode = infos.st_mode & 07777;
    for (const auto& f : std::filesystem::directory_iterator(*prive)) dedans.push_back(f.path().filename());
  });
  EXPECT_EQ(erreur, std::nullopt);
  ASSERT_TRUE(prive);
  EXPECT_EQ(prive->parent_path(), dossier_.chemin());
  EXPECT_EQ(mode, 0700u);
  EXPECT_EQ(dedans, std::vector<std::filesystem::path>{"hatcheryden"});
  EXPECT_EQ(lire(programme_), nouveau_);
  EXPECT_EQ(contenu_du_dossier(), std::vector<std::filesystem::path>{"hatcheryden"});
}

// Someone who changes the downloaded file once it has arrived gets nothing installed: the bytes
// checked are the ones written, and the file renamed is the one checked, even when what was put
// in its place carries a valid signature.
TEST_F(MiseAJourInstallee, UnFichierChangeApresSonArriveeNEstPasInstalle) {
  const std::string autre = "#!/bin/sh\necho autre\n";
  struct Cas {
    const char* nom;
    std::string signature;
    bool remplace;  // a new file under its name, else its bytes rewritten in place
    const char* attendu;
  };
  const Cas cas[] = {
      {"un autre fichier signé à sa place", cle_.signature_base64(nouveau_), true, "a été remplacé"},
      {"ses octets réécrits", cle_.signature_base64(nouveau_), false, "ne correspond pas"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    publier("0.48.0", c.signature);
    MiseAJour maj(reglages());
    ASSERT_TRUE(maj.verifier());
    auto erreur = maj.installer("0.48.0", [&](const Json& e) {
      if (e["event"] != "Finished") return;
      auto prive = dossier_du_telechargement();
      ASSERT_TRUE(prive);
      if (c.remplace) {
        std::ofstream(*prive / "x", std::ios::binary) << nouveau_;
        std::filesystem::rename(*prive / "x", *prive / "hatcheryden");
      } else {
        std::ofstream(*prive / "hatcheryden", std::ios::binary | std::ios::trunc) << autre;
      }
    });
    ASSERT_TRUE(erreur);
    EXPECT_THAT(*erreur, testing::HasSubstr(c.attendu));
    rien_n_a_change();
  }
}

TEST_F(MiseAJourInstallee, LesRefusAvantLeTelechargement) {
  publier("0.48.0", cle_.signature_base64(nouveau_));
  MiseAJour maj(reglages());
  std::vector<Json> etapes;
  EXPECT_THAT(installer(maj, etapes).value_or(""), testing::HasSubstr("vérifie d'abord"));
  ASSERT_TRUE(maj.verifier());
  EXPECT_THAT(installer(maj, etapes, "0.49.0").value_or(""), testing::HasSubstr("version 0.49.0"));

  serveur_.sur("GET", "/telechargement/hatcheryden", ReponseScriptee::brute(404, "absent", "text/plain"));
  EXPECT_THAT(installer(maj, etapes).value_or(""), testing::HasSubstr("Erreur 404"));
  EXPECT_TRUE(etapes.empty()) << "nothing started";
  rien_n_a_change();
}

TEST(MiseAJour, LeCommentaireSigneDitSaVersion) {
  struct Cas {
    const char* nom;
    std::string commentaire;
    const char* attendu;  // the version, or a part of the failure text
  };
  const Cas cas[] = {
      {"notre forme", "timestamp:1765843200\tfile:hatcheryden-0.48.0\tversion:0.48.0", "0.48.0"},
      {"une pré-version", "timestamp:1\tfile:hatcheryden-0.48.0-rc.1\tversion:0.48.0-rc.1", "0.48.0-rc.1"},
      {"une publication ancienne", "timestamp:1765843200\tfile:hatcheryden-0.40.0", "ne dit pas quelle version"},
      {"celle de minisign", "timestamp:1765843200\tfile:hatcheryden\thashed", "ne dit pas quelle version"},
      {"vide", "", "ne dit pas quelle version"},
      {"le fichier d'une autre version", "timestamp:1\tfile:hatcheryden-0.40.0\tversion:0.48.0", "forme attendue"},
      {"une version illisible", "timestamp:1\tfile:hatcheryden-zéro\tversion:zéro", "forme attendue"},
      {"une version vide", "timestamp:1\tfile:hatcheryden-\tversion:", "forme attendue"},
      {"deux versions", "timestamp:1\tfile:hatcheryden-0.48.0\tversion:0.48.0\tversion:0.40.0", "forme attendue"},
      {"dans un autre ordre", "version:0.48.0\ttimestamp:1\tfile:hatcheryden-0.48.0", "forme attendue"},
      {"séparée par des espaces", "timestamp:1 file:hatcheryden-0.48.0 version:0.48.0", "forme attendue"},
      {"sans horodatage", "timestamp:\tfile:hatcheryden-0.48.0\tversion:0.48.0", "forme attendue"},
      {"un espace en trop", "timestamp:1\tfile:hatcheryden-0.48.0\tversion:0.48.0 ", "forme attendue"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto lue = version_du_commentaire(c.commentaire);
    if (lue) EXPECT_EQ(lue.valeur(), c.attendu);
    else EXPECT_THAT(lue.erreur().texte, testing::HasSubstr(c.attendu));
  }
}

// Whoever serves the manifest cannot pass a build signed for an older version as a newer one: only
// the version the signature vouches for installs, and only above the running one. Judged before
// anything is downloaded.
TEST_F(MiseAJourInstallee, SeuleLaVersionGarantieParLaSignatureSInstalle) {
  std::string falsifie = cle_.texte_signature(nouveau_, true, test::CleMinisignFactice::commentaire_de("9.9.9"));
  falsifie.replace(falsifie.find("version:9.9.9"), 13, "version:9.9.8");
  struct Cas {
    const char* nom;
    std::string annoncee, commentaire, courante;
    std::optional<std::string> signature;  // else the content signed with `commentaire`
    const char* refus;                     // nullptr: it installs
  };
  const Cas cas[] = {
      {"une publication ancienne annoncée plus récente", "9.9.9", "timestamp:1765843200\tfile:hatcheryden-0.40.0",
       "0.47.0", std::nullopt, "ne dit pas quelle version"},
      {"une version ancienne signée, annoncée plus récente", "9.9.9", test::CleMinisignFactice::commentaire_de("0.40.0"),
       "0.47.0", std::nullopt, "garantit la version 0.40.0, pas la 9.9.9"},
      {"la bonne version, le manifeste d'une de plus", "0.48.1", test::CleMinisignFactice::commentaire_de("0.48.0"),
       "0.47.0", std::nullopt, "garantit la version 0.48.0, pas la 0.48.1"},
      {"la version signée changée après coup", "9.9.8", "", "0.47.0", encoder_base64(falsifie),
       "le commentaire signé de la mise à jour ne correspond pas"},
      {"une version en cours illisible", "0.48.0", test::CleMinisignFactice::commentaire_de("0.48.0"), "inconnue",
       std::nullopt, "n'est pas plus récente que la inconnue en cours"},
      {"une pré-version", "0.48.0-rc.1", test::CleMinisignFactice::commentaire_de("0.48.0-rc.1"), "0.47.0", std::nullopt,
       nullptr},
      {"le préfixe v du manifeste", "v0.48.0", test::CleMinisignFactice::commentaire_de("0.48.0"), "0.47.0", std::nullopt,
       nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::ofstream(programme_, std::ios::binary | std::ios::trunc) << ancien_;
    publier(c.annoncee, c.signature.value_or(cle_.signature_base64(nouveau_, true, c.commentaire)));
    auto r = reglages();
    r.version_courante = c.courante;
    MiseAJour maj(r);
    auto fiche = maj.verifier();
    ASSERT_TRUE(fiche) << fiche.erreur().texte;
    ASSERT_FALSE(fiche.valeur().is_null()) << "offered";
    const std::size_t avant = serveur_.requetes().size();
    std::vector<Json> etapes;
    auto erreur = installer(maj, etapes, fiche.valeur()["version"].get<std::string>());
    if (!c.refus) {
      EXPECT_EQ(erreur, std::nullopt);
      EXPECT_EQ(lire(programme_), nouveau_);
      continue;
    }
    ASSERT_TRUE(erreur);
    EXPECT_THAT(*erreur, testing::StartsWith("Mise à jour refusée : "));
    EXPECT_THAT(*erreur, testing::HasSubstr(c.refus));
    EXPECT_THAT(*erreur, testing::EndsWith("Rien n'a été remplacé."));
    EXPECT_TRUE(etapes.empty());
    EXPECT_EQ(serveur_.requetes().size(), avant) << "nothing downloaded";
    rien_n_a_change();
  }
}

// A copy that the system's packages put in place, or that its user cannot write, is updated by
// whoever installed it: the check still says what is published, the installation touches nothing.
TEST_F(MiseAJourInstallee, UneCopieDuSystemeNeSeRemplacePas) {
  publier("0.48.0", cle_.signature_base64(nouveau_));
  auto r = reglages();
  r.paquet = "deb";
  MiseAJour maj(r);
  ASSERT_TRUE(maj.verifier());
  std::vector<Json> etapes;
  EXPECT_THAT(installer(maj, etapes).value_or(""), testing::HasSubstr("gestionnaire de paquets du système"));
  EXPECT_TRUE(etapes.empty()) << "nothing downloaded";
  rien_n_a_change();
}

TEST(MiseAJour, QuelleCopiePeutSeRemplacer) {
  test::DossierTemporaire dossier;
  const auto programme = dossier.chemin() / "hatcheryden";
  std::ofstream(programme) << "x";
  struct Cas {
    const char* nom;
    std::string paquet;
    std::filesystem::path executable;
    const char* refus;  // nullptr: it may replace itself
  } cas[] = {
      {"a file of the user's own", "executable", programme, nullptr},
      {"a Debian package", "deb", programme, "gestionnaire de paquets"},
      {"a copy under /usr", "executable", "/usr/bin/hatcheryden", "gestionnaire de paquets"},
      {"the same, written oddly", "executable", "/usr/./bin/../bin/hatcheryden", "gestionnaire de paquets"},
      {"a folder it cannot write", "executable", dossier.chemin() / "absent/hatcheryden", "le droit d'écrire"},
  };
  for (const auto& c : cas) {
    auto refus = remplacement_refuse(c.paquet, c.executable);
    if (!c.refus) EXPECT_EQ(refus, std::nullopt) << c.nom;
    else EXPECT_THAT(refus.value_or(""), testing::HasSubstr(c.refus)) << c.nom;
  }
  EXPECT_EQ(type_paquet(), "executable") << "a plain build replaces itself";
  // What tells the page to offer no installation.
  for (const char* executable : {"/usr/local/bin/hatcheryden", "/usrx/bin/hatcheryden", "/opt/hatcheryden/hatcheryden"})
    EXPECT_FALSE(mise_a_jour_par_le_systeme("executable", executable)) << executable;
  for (const char* executable : {"/usr/libexec/hatcheryden/hatcheryden-fenetre", "/usr/local/../bin/hatcheryden"})
    EXPECT_TRUE(mise_a_jour_par_le_systeme("executable", executable)) << executable;
  EXPECT_TRUE(mise_a_jour_par_le_systeme("deb", programme));
}

TEST_F(MiseAJourInstallee, RienDePlusRecentOuServeurInjoignable) {
  publier("0.47.0", cle_.signature_base64(nouveau_));
  MiseAJour maj(reglages());
  auto fiche = maj.verifier();
  ASSERT_TRUE(fiche);
  EXPECT_TRUE(fiche.valeur().is_null());

  serveur_.sur("GET", "/latest.json", ReponseScriptee::brute(404, "Not Found", "text/plain"));
  EXPECT_THAT(maj.verifier().erreur().texte, testing::HasSubstr("Erreur 404"));

  MiseAJour injoignable(reglages("http://127.0.0.1:9/latest.json"));
  auto echec = injoignable.verifier();
  ASSERT_FALSE(echec);
  EXPECT_THAT(echec.erreur().texte, testing::StartsWith("La vérification des mises à jour a échoué : serveur des versions injoignable"));
  rien_n_a_change();
}

// A server of versions that reads every request and closes its connection unanswered.
class ServeurQuiFerme {
 public:
  ServeurQuiFerme() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t t = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), t) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &t) != 0)
      throw std::runtime_error("écoute impossible");
    port_ = ntohs(a.sin_port);
    fil_ = std::thread([this] {
      for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0;) {
        // Closed before the request is read, the connection would be reset instead.
        std::string lu;
        char bloc[4096];
        for (ssize_t n; lu.find("\r\n\r\n") == std::string::npos && (n = ::recv(c, bloc, sizeof bloc, 0)) > 0;)
          lu.append(bloc, std::size_t(n));
        ::close(c);
      }
    });
  }
  ~ServeurQuiFerme() {
    ::shutdown(fd_, SHUT_RDWR);
    fil_.join();
    ::close(fd_);
  }
  std::string origine() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread fil_;
};

// The transfer's failures are said in the program's words, at the check and at the download.
TEST_F(MiseAJourInstallee, LesEchecsDuTransfertSontDitsEnFrancais) {
  ServeurQuiFerme ferme;
  const std::pair<std::string, const char*> verifications[] = {
      {"http://127.0.0.1:9/latest.json", "connexion impossible"},
      {"ftp://127.0.0.1/latest.json", "adresse d'un protocole non pris en charge"},
      {ferme.origine() + "/latest.json", "le serveur n'a rien répondu"},
      // Plain HTTP where TLS was asked.
      {"https" + serveur_.origine().substr(4) + "/latest.json", "connexion sécurisée impossible"},
  };
  for (const auto& [adresse, attendu] : verifications) {
    SCOPED_TRACE(adresse);
    auto echec = MiseAJour(reglages(adresse)).verifier();
    ASSERT_FALSE(echec);
    EXPECT_EQ(echec.erreur().texte, std::string("La vérification des mises à jour a échoué : serveur des versions "
                                                "injoignable : ") + attendu + ".");
  }
  Json entree{{"url", ferme.origine() + "/telechargement/hatcheryden"}, {"signature", cle_.signature_base64(nouveau_)}};
  serveur_.sur("GET", "/latest.json", ReponseScriptee::json(200, manifeste("0.48.0", entree)));
  MiseAJour maj(reglages());
  ASSERT_TRUE(maj.verifier());
  std::vector<Json> etapes;
  EXPECT_EQ(installer(maj, etapes),
            "Serveur des versions injoignable : le serveur n'a rien répondu. Rien n'a été remplacé.");
  rien_n_a_change();
}

TEST_F(MiseAJourInstallee, LeServiceRepondAuxCommandesEtEmetSurLeCanalDeLaPage) {
  publier("0.48.0", cle_.signature_base64(nouveau_));
  std::mutex verrou;
  std::vector<std::pair<std::string, std::string>> emis;
  TableCommandes service(lignes_mise_a_jour(std::make_shared<MiseAJour>(reglages()),
                                            [&](const std::string& e, const Json& c) {
                                              std::lock_guard<std::mutex> garde(verrou);
                                              emis.emplace_back(e, c.value("event", ""));
                                              return true;
                                            }));
  auto appeler = [&](std::string commande, Json arguments) {
    auto promesse = std::make_shared<std::promise<Reponse>>();
    auto futur = promesse->get_future();
    AppelCommande appel{"plugin:updater|" + commande, std::move(arguments),
                        std::make_shared<PoigneeReponse>([promesse](const Reponse& r) { promesse->set_value(r); }), nullptr};
    executer_ligne(*service.trouver(appel.nom), appel);
    return futur.get();
  };

  EXPECT_EQ(appeler("check", Json::object()).valeur["version"], "0.48.0");
  auto invalide = appeler("download_and_install", Json{{"version", "0.48.0"}});
  EXPECT_FALSE(invalide.reussie);
  EXPECT_THAT(invalide.valeur.get<std::string>(), testing::HasSubstr("« canal »"));
  // Any other name is the shell's to refuse.
  EXPECT_EQ(service.trouver("plugin:updater|install"), nullptr);

  auto installee = appeler("download_and_install", Json{{"canal", "hatcheryden://maj-progression/1"}, {"version", "0.48.0"}});
  EXPECT_TRUE(installee.reussie) << installee.valeur;
  EXPECT_EQ(lire(programme_), nouveau_);
  std::lock_guard<std::mutex> garde(verrou);
  ASSERT_FALSE(emis.empty());
  EXPECT_EQ(emis.front(), (std::pair<std::string, std::string>{"hatcheryden://maj-progression/1", "Started"}));
  EXPECT_EQ(emis.back().second, "Finished");
}

TEST(MiseAJour, LeProgrammeARelancerEstLeFichierEnPlace) {
  // Not replaced: the running image itself.
  EXPECT_EQ(programme_a_relancer(), "/proc/self/exe");
  EXPECT_EQ(chemin_programme(), std::filesystem::read_symlink("/proc/self/exe"));

  // A running program whose file was replaced by a rename: the new file is what restarts.
  test::DossierTemporaire dossier;
  auto programme = dossier.chemin() / "hatcheryden";
  std::filesystem::copy_file("/bin/sleep", programme);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(programme.c_str(), "hatcheryden", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string lien = "/proc/" + std::to_string(pid) + "/exe";
  for (int i = 0; i < 200 && std::filesystem::read_symlink(lien) != programme; ++i) ::usleep(10000);
  std::filesystem::copy_file("/bin/true", dossier.chemin() / "nouveau");
  std::filesystem::rename(dossier.chemin() / "nouveau", programme);
  EXPECT_EQ(chemin_programme(lien), programme);
  EXPECT_EQ(programme_a_relancer(lien), programme);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

TEST(MiseAJour, UnTelechargementAbandonneEstRetireAuDepartSuivant) {
  namespace fs = std::filesystem;
  test::DossierTemporaire dossier, ailleurs;
  const fs::path racine = dossier.chemin();
  std::ofstream(racine / "hatcheryden") << "programme";
  auto vieillir = [](const fs::path& p) {
    const timespec il_y_a_deux_heures[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
    ::utimensat(AT_FDCWD, p.c_str(), il_y_a_deux_heures, AT_SYMLINK_NOFOLLOW);
  };
  auto dossier_avec = [&](const fs::path& p, bool vieux, bool sous_dossier = false) {
    fs::create_directory(p);
    std::ofstream(p / "hatcheryden") << "moitié d'un programme";
    if (sous_dossier) fs::create_directory(p / "autre");
    if (vieux) vieillir(p);
  };
  dossier_avec(racine / ".hatcheryden.maj-Ab3xYz", true);
  dossier_avec(racine / ".hatcheryden.maj-k2P9qQ", true);
  dossier_avec(racine / ".hatcheryden.maj-Fr4is0", false);        // a download under way
  dossier_avec(racine / ".hatcheryden.maj-Sous01", true, true);    // not the shape of ours
  dossier_avec(racine / ".autre.maj-Ab3xYz", true);                // another program's
  dossier_avec(racine / ".hatcheryden.maj-trop1ong", true);        // not mkdtemp's name
  dossier_avec(ailleurs.chemin() / "cible", true);
  fs::create_directory_symlink(ailleurs.chemin() / "cible", racine / ".hatcheryden.maj-Lien01");
  vieillir(racine / ".hatcheryden.maj-Lien01");
  std::ofstream(racine / ".hatcheryden.maj-Fich01") << "un fichier";
  vieillir(racine / ".hatcheryden.maj-Fich01");

  EXPECT_EQ(retirer_telechargements_abandonnes(racine / "hatcheryden", std::chrono::hours(1)), 2);
  std::vector<std::string> restes;
  for (const auto& e : fs::directory_iterator(racine)) restes.push_back(e.path().filename().string());
  std::sort(restes.begin(), restes.end());
  EXPECT_THAT(restes, testing::ElementsAre(".autre.maj-Ab3xYz", ".hatcheryden.maj-Fich01", ".hatcheryden.maj-Fr4is0",
                                           ".hatcheryden.maj-Lien01", ".hatcheryden.maj-Sous01",
                                           ".hatcheryden.maj-trop1ong", "hatcheryden"));
  // Nothing reached through the link, nothing emptied of a folder left in place.
  EXPECT_TRUE(fs::exists(ailleurs.chemin() / "cible" / "hatcheryden"));
  EXPECT_TRUE(fs::exists(racine / ".hatcheryden.maj-Sous01" / "hatcheryden"));
}

}  // namespace
}  // namespace hd
