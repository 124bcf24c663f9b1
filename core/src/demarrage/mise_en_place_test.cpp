/*
 * Runs the real setup hook in a temporary folder and checks what it leaves behind: states in the
 * registry, shortcuts registered, error lines, files and their modes. The fixture points APPDATA
 * at a new folder and supplies a fake shortcut service, an event recorder, a string stream for
 * errors and a free port. A test first prepares the folder or the fake, then calls mise_en_place,
 * then reads the results, since the hook looks at the disk only while it runs. Cases that need
 * files owned by another user or group run only as root and are skipped otherwise.
 */
#include "demarrage/mise_en_place.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "compte/etat_compte.hpp"
#include "compte/session.hpp"
#include "presence/presence.hpp"
#include "minecraft/pont.hpp"
#include "overlay/overlay.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;

// Stands in for the system service: a label listed in pris is refused with a text, any other is
// recorded in poses in the order asked. A refused label never reaches poses.
class ServiceRaccourcisFactice : public ServiceRaccourcis {
 public:
  std::vector<std::string> pris;  // labels another program holds
  std::vector<std::string> poses;
  std::optional<std::string> enregistrer(const Raccourci& r) override {
    if (std::find(pris.begin(), pris.end(), r.libelle) != pris.end()) return "déjà enregistré";
    poses.push_back(r.libelle);
    return std::nullopt;
  }
};

class MiseEnPlace : public ::testing::Test {
 protected:
  // The environment and the services must be ready before a test calls mise_en_place, because the
  // hook finds its folder through the environment and takes everything else from services_.
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
    // pointer to a literal.
    char modele[] = "/tmp/hd-mise-XXXXXX";
    racine_ = ::mkdtemp(modele);
    ::setenv("APPDATA", racine_.c_str(), 1);
    services_.etats = std::make_shared<EtatsPartages>();
    services_.erreurs = &erreurs_;
    // Returns true as if the event had been sent, and keeps the name and payload for the tests to
    // compare.
    services_.emettre = [this](const std::string& nom, const Json& charge) {
      evenements_.push_back({nom, charge});
      return true;
    };
    // The handler is kept so that a test can play key presses through it. The service handed back
    // is the fixture's own, so labels put in pris before the hook runs are refused during it.
    services_.ajouter_raccourcis = [this](std::function<void(const Raccourci&, bool)> t) {
      traitant_ = std::move(t);
      return Resultat<std::shared_ptr<ServiceRaccourcis>>(raccourcis_);
    };
    // A free port of its own, so the test never takes the real range.
    auto libre = EcouteurLoopback::lier(0);
    // First and last port are the same, which leaves the bridge one choice and lets a test know
    // the port in advance. The listener that found it goes out of scope at the end of SetUp,
    // leaving the port for the bridge.
    services_.ports = {libre->port(), libre->port()};
  }
  void TearDown() override { fs::remove_all(racine_); }

  // Another start in the same folders: states, a bridge port and error lines of its own.
  ServicesMiseEnPlace autre_depart(std::ostringstream& lignes) {
    // The copy keeps the callbacks, which still point at this fixture: events land in the same
    // evenements_, and the new handler replaces traitant_. The new registry ensures that a state
    // found there was put there by this start.
    ServicesMiseEnPlace autres = services_;
    autres.etats = std::make_shared<EtatsPartages>();
    auto libre = EcouteurLoopback::lier(0);
    autres.ports = {libre->port(), libre->port()};
    autres.erreurs = &lignes;
    return autres;
  }

  fs::path racine_;
  std::ostringstream erreurs_;
  // reparer_mods stays unset, so the hook's mod step starts no detached thread that could outlive
  // a test.
  ServicesMiseEnPlace services_;
  std::shared_ptr<ServiceRaccourcisFactice> raccourcis_ = std::make_shared<ServiceRaccourcisFactice>();
  // Empty until mise_en_place has asked for the shortcut service; calling it earlier would throw
  // std::bad_function_call.
  std::function<void(const Raccourci&, bool)> traitant_;
  std::vector<std::pair<std::string, Json>> evenements_;
};

TEST_F(MiseEnPlace, LesQuatreEtatsLesRaccourcisEtLePont) {
  mise_en_place(services_);
  EXPECT_EQ(erreurs_.str(), "");
  auto pont = services_.etats->trouver<Pont>();
  ASSERT_TRUE(pont);
  // 24 bytes in base64 give 24 / 3 * 4 = 32 characters, and as 24 is a multiple of 3 no padding is
  // needed.
  EXPECT_EQ(pont->jeton.size(), 32u);
  EXPECT_EQ(pont->jeton.find_first_of("+/="), std::string::npos);
  auto compte = services_.etats->trouver<EtatCompte>();
  ASSERT_TRUE(compte);
  EXPECT_EQ(compte->fichier_session, racine_ / "fr.ardenvel.curioledger" / "session.json");
  // The two dereferences reach the optional session itself, so false means signed out, not a
  // missing account state.
  EXPECT_FALSE(**compte->session.lire());
  ASSERT_TRUE(services_.etats->trouver<Overlay>());
  auto presence = services_.etats->trouver<Presence>();
  ASSERT_TRUE(presence);
  // Compared as doubles because both times are unsigned: a start one second before now must give
  // -1, not a huge number.
  EXPECT_NEAR(double(presence->debut), double(secondes_unix_maintenant()), 5.0);

  // The order is that of the table in raccourcis_chasse, which the hook walks from first to last.
  EXPECT_EQ(raccourcis_->poses, (std::vector<std::string>{"Ctrl+Alt+Haut", "Ctrl+Alt+Bas"}));
  Json decouverte = Json::parse(std::ifstream(racine_ / "fr.ardenvel.curioledger" / "pont-minecraft.json"));
  EXPECT_EQ(decouverte["jeton"], pont->jeton);
  // The page and the game find the bridge through this file, so its token and port must match the
  // running bridge.
  EXPECT_EQ(decouverte["port"], services_.ports.premier);
}

TEST_F(MiseEnPlace, RaccourcisEnvoientLePasALaPressionSeulement) {
  mise_en_place(services_);
  const auto& haut = raccourcis_chasse()[0];
  const auto& bas = raccourcis_chasse()[1];
  for (int i = 0; i < 3; ++i) traitant_(haut, true);
  traitant_(haut, false);
  traitant_(bas, true);
  // Three presses up and one press down make four events; the release between them adds none,
  // which puts the -1 at index 3.
  ASSERT_EQ(evenements_.size(), 4u);
  EXPECT_EQ(evenements_[0], (std::pair<std::string, Json>{"chasse-pas", 1}));
  EXPECT_EQ(evenements_[3], (std::pair<std::string, Json>{"chasse-pas", -1}));
}

TEST_F(MiseEnPlace, LesEchecsDeviennentDesLignesSansArreter) {
  raccourcis_->pris = {"Ctrl+Alt+Haut", "Ctrl+Alt+Bas"};
  mise_en_place(services_);
  // One refusal does not end the loop over the shortcuts: both are tried, and each gets its own
  // line. The exact comparison also shows that the other steps stayed silent.
  EXPECT_EQ(erreurs_.str(),
            "raccourci Ctrl+Alt+Haut deja pris : déjà enregistré\nraccourci Ctrl+Alt+Bas deja pris : déjà enregistré\n");

  std::ostringstream sans_service;
  ServicesMiseEnPlace autres = services_;
  autres.etats = std::make_shared<EtatsPartages>();
  autres.erreurs = &sans_service;
  // With no service at all, the shortcut step stops at one line and never tries to register the
  // two keys.
  autres.ajouter_raccourcis = [](auto) { return Resultat<std::shared_ptr<ServiceRaccourcis>>(Echec{"pas de X11"}); };
  mise_en_place(autres);
  // This copy keeps the port of the first start, so the bridge step may add lines after this one;
  // only the beginning is compared.
  EXPECT_TRUE(sans_service.str().starts_with("raccourcis globaux indisponibles : pas de X11\n"));
  EXPECT_TRUE(autres.etats->trouver<Pont>());
}

// A program folder that a copy or a restore left open to others is closed again at start.
TEST_F(MiseEnPlace, LeDossierDuProgrammeEstRefermeAuDemarrage) {
  const auto dossier = racine_ / "fr.ardenvel.curioledger";
  fs::create_directories(dossier);
  ::chmod(dossier.c_str(), 0755);
  for (const char* nom : {"session.json", "session.cle"}) {
    std::ofstream(dossier / nom) << "x";
    ::chmod((dossier / nom).c_str(), 0644);
  }
  mise_en_place(services_);
  // Closing the folder and its files is silent; only a failure to do so is reported.
  EXPECT_EQ(erreurs_.str(), "");
  // The mask drops the file type and keeps the permission bits, along with set-id and sticky.
  auto mode = [](const fs::path& p) {
    struct stat info {};
    ::stat(p.c_str(), &info);
    return info.st_mode & 07777;
  };
  EXPECT_EQ(mode(dossier), 0700u);
  // pont-minecraft.json did not exist before the start, so its mode comes from the way the hook
  // creates it, while the other two were tightened from 0644.
  for (const char* nom : {"session.json", "session.cle", "pont-minecraft.json"}) EXPECT_EQ(mode(dossier / nom), 0600u) << nom;
}

TEST_F(MiseEnPlace, LaSessionEnregistreeEstReprise) {
  fs::create_directories(racine_ / "fr.ardenvel.curioledger");
  std::ofstream(racine_ / "fr.ardenvel.curioledger" / "session.json") << R"({"jeton":"","pseudo":"x"})";
  mise_en_place(services_);
  EXPECT_FALSE(**services_.etats->trouver<EtatCompte>()->session.lire());
}

// Something planted in session.json's place is no session, and every other step still runs;
// a FIFO never holds the start (this test would hang).
TEST_F(MiseEnPlace, UnFichierDeSessionQuiNEnEstPasUnLaisseDeconnecteEtToutLeReste) {
  const auto dossier = racine_ / "fr.ardenvel.curioledger";
  const auto session = dossier / "session.json";
  // Each case puts something else at the session's path: a folder, a FIFO with no writer, or a
  // file one byte over kTailleMaxSession.
  struct Cas {
    const char* nom;
    std::function<void()> planter;
  } cas[] = {
      {"a folder", [&] { fs::create_directories(session); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(session.c_str(), 0600), 0); }},
      {"a huge file", [&] { std::ofstream(session) << std::string(kTailleMaxSession + 1, ' '); }},
  };
  for (const auto& c : cas) {
    // Starting from an empty folder matters for the check on pont-minecraft.json, which a previous
    // case would otherwise have left there.
    fs::remove_all(dossier);
    fs::create_directories(dossier);
    c.planter();
    std::ostringstream lignes;
    ServicesMiseEnPlace autres = autre_depart(lignes);
    mise_en_place(autres);
    auto compte = autres.etats->trouver<EtatCompte>();
    ASSERT_TRUE(compte) << c.nom;
    EXPECT_FALSE(**compte->session.lire()) << c.nom;
    EXPECT_TRUE(autres.etats->trouver<Presence>()) << c.nom;
    EXPECT_TRUE(autres.etats->trouver<Overlay>()) << c.nom;
    EXPECT_TRUE(autres.etats->trouver<Pont>()) << c.nom;
    EXPECT_TRUE(fs::exists(dossier / "pont-minecraft.json")) << c.nom;
    EXPECT_EQ(lignes.str(), "") << c.nom;
  }
}

}  // namespace
}  // namespace hd

namespace hd {
namespace {

// Directory iteration has no defined order, so the names are sorted to be compared with a fixed
// list.
std::vector<std::string> entrees(const fs::path& dossier) {
  std::vector<std::string> noms;
  for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// The program's folder made by another user, open to all, with a session of theirs in it: nothing
// of it is read or written, and the player is told once, signed out.
TEST_F(MiseEnPlace, UnDossierDuProgrammeDUnAutreUtilisateurNEstNiLuNiEcrit) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  const auto vrai = racine_ / "fr.ardenvel.curioledger";
  // Mode 0700 shows that the owner alone is enough for a refusal, whatever the permissions. The
  // last case reaches the folder through a symbolic link, where the owner of the target decides.
  struct Cas {
    const char* nom;
    mode_t mode;
    bool par_un_lien;
  } cas[] = {{"0777", 0777, false}, {"0700", 0700, false}, {"0775", 0775, false}, {"a link to it", 0777, true}};
  for (const auto& c : cas) {
    fs::remove_all(racine_);
    fs::create_directories(racine_);
    const auto dossier = c.par_un_lien ? racine_ / "ailleurs" : vrai;
    fs::create_directories(dossier);
    if (c.par_un_lien) fs::create_directory_symlink(dossier, vrai);
    std::ofstream(dossier / "session.json") << R"({"jeton":"jeton-de-l-attaquant","pseudo":"Attaquant"})";
    ASSERT_EQ(::chmod((dossier / "session.json").c_str(), 0644), 0);
    ASSERT_EQ(::chown((dossier / "session.json").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(dossier.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(dossier.c_str(), c.mode), 0);

    std::ostringstream lignes;
    ServicesMiseEnPlace autres = autre_depart(lignes);
    mise_en_place(autres);
    auto compte = autres.etats->trouver<EtatCompte>();
    ASSERT_TRUE(compte) << c.nom;
    EXPECT_FALSE(**compte->session.lire()) << c.nom;
    // The path named is the one under APPDATA, even when it is a link to the other folder.
    const std::string raison = "le dossier " + vrai.string() + " appartient à un autre utilisateur";
    const std::string avis = texte_dossier_programme_refuse(raison);
    // Two steps speak: the folder check, then the bridge, which meets the same reason when it
    // comes to write its discovery file. The account step adds no line of its own.
    EXPECT_EQ(lignes.str(), avis + "\npont Minecraft : fichier de découverte non écrit : " + raison + "\n") << c.nom;
    EXPECT_EQ(avis, "Le dossier " + vrai.string() + " appartient à un autre utilisateur : HatcheryDen ne s'en sert pas "
              "et reste hors connexion (ni session gardée, ni lien avec Minecraft). Supprime ce dossier ou rends-le à "
              "ton compte, puis relance HatcheryDen.");
    // The page is told once.
    EXPECT_EQ(Json::parse(reponse_etat(*compte)).value("dossierRefuse", ""), avis) << c.nom;
    // The first reply carried the notice and used it up, so the second lacks the key. Another call
    // to reponse_etat before these two would break both checks.
    EXPECT_FALSE(Json::parse(reponse_etat(*compte)).contains("dossierRefuse")) << c.nom;
    // Neither a sign-in nor a sign-out touches it.
    auto sauvee = sauver_session(*compte, Session{"le-mien", "Sacha"});
    ASSERT_TRUE(sauvee) << c.nom;
    EXPECT_EQ(*sauvee, "connexion non gardée : " + raison);
    // Signing out reports no error here, unlike signing in, which has to say that the session was
    // not kept.
    EXPECT_FALSE(sauver_session(*compte, std::nullopt)) << c.nom;
    // The exact list also rules out a discovery file, a key file or a leftover temporary file.
    EXPECT_EQ(entrees(dossier), (std::vector<std::string>{"session.json"})) << c.nom;
    struct stat info {};
    // stat follows links, so in the linked case this checks the target's owner and mode rather
    // than the link's.
    ASSERT_EQ(::stat(dossier.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u) << c.nom;
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.nom;
    auto pont = autres.etats->trouver<Pont>();
    ASSERT_TRUE(pont);
    // The bridge state exists despite the refusal and holds the reason in panne.
    EXPECT_NE((*pont->panne.lire())->find(raison), std::string::npos) << c.nom;
  }
}

// In the player's own folder, a session file of another user is dropped, said once; the rest runs.
TEST_F(MiseEnPlace, UneSessionDUnAutreUtilisateurDansLeDossierEstAbandonnee) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const auto dossier = racine_ / "fr.ardenvel.curioledger";
  fs::create_directories(dossier);
  ::chmod(dossier.c_str(), 0777);
  const auto session = dossier / "session.json";
  std::ofstream(session) << R"({"jeton":"jeton-de-l-attaquant","pseudo":"Attaquant"})";
  // Only the file changes owner; the folder stays the runner's, so it is tightened and used
  // instead of refused.
  ASSERT_EQ(::chown(session.c_str(), 65534, 65534), 0);
  mise_en_place(services_);
  auto compte = services_.etats->trouver<EtatCompte>();
  EXPECT_FALSE(**compte->session.lire());
  EXPECT_EQ(erreurs_.str(), "session abandonnée, reconnecte-toi : le fichier " + session.string() +
                                " appartient à un autre utilisateur\n");
  EXPECT_FALSE(fs::exists(session));
  EXPECT_TRUE(fs::exists(dossier / "pont-minecraft.json"));
  struct stat info {};
  ::stat(dossier.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  // Its own session, 0644 as an older copy left it, is read and closed to others.
  std::ofstream(session) << R"({"jeton":"le-mien","pseudo":"Sacha"})";
  ::chmod(session.c_str(), 0644);
  std::ostringstream lignes;
  ServicesMiseEnPlace autres = autre_depart(lignes);
  mise_en_place(autres);
  // The first start deleted the foreign file, so the stream created a new one owned by the runner.
  // Mode 0644 lets others read but not write, so its content is kept and only the mode is
  // tightened.
  EXPECT_EQ(**autres.etats->trouver<EtatCompte>()->session.lire(), (Session{"le-mien", "Sacha"}));
  ::stat(session.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// The player's own session file that others may write in, in a folder they can pass through:
// what it holds may be another account's token. Dropped, said once, never closed to look ours.
TEST_F(MiseEnPlace, UneSessionQueDAutresPeuventModifierEstAbandonnee) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another group";
  const auto dossier = racine_ / "fr.ardenvel.curioledger";
  const auto session = dossier / "session.json";
  // What decides is who else can write. 0664 is kept when the group is the owner's own, while 0620
  // is dropped because its write bit goes to group 65534; 0666 opens the file to everyone.
  struct Cas {
    const char* nom;
    mode_t mode;
    gid_t groupe;
    bool gardee;
  } cas[] = {
      {"0600", 0600, 0, true},
      {"0664, its own group", 0664, 0, true},
      {"0666", 0666, 0, false},
      {"0620, another group", 0620, 65534, false},
  };
  for (const auto& c : cas) {
    fs::remove_all(dossier);
    fs::create_directories(dossier);
    ::chmod(dossier.c_str(), 0711);
    std::ofstream(session) << R"({"jeton":"jeton-ecrit-par-un-autre","pseudo":"Attaquant"})";
    ASSERT_EQ(::chown(session.c_str(), 0, c.groupe), 0);
    ASSERT_EQ(::chmod(session.c_str(), c.mode), 0);
    std::ostringstream lignes;
    ServicesMiseEnPlace autres = autre_depart(lignes);
    mise_en_place(autres);
    // Copies the optional out, so the checks below do not depend on the handle returned by lire.
    auto lue = **autres.etats->trouver<EtatCompte>()->session.lire();
    EXPECT_EQ(lue.has_value(), c.gardee) << c.nom;
    if (c.gardee) {
      // A kept session produces no line, even when its mode was wider than 0600.
      EXPECT_EQ(lignes.str(), "") << c.nom;
      continue;
    }
    EXPECT_EQ(lignes.str(), "session abandonnée, reconnecte-toi : d'autres utilisateurs peuvent modifier le fichier " +
                                session.string() + "\n")
        << c.nom;
    EXPECT_FALSE(fs::exists(session)) << c.nom;
  }
}

}  // namespace
}  // namespace hd
