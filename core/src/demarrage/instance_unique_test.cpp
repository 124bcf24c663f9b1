#include "demarrage/instance_unique.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <future>

#include "minecraft/copie_factice_test.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;
using test::CopieEnCours;
using test::Inconnu;
using test::kJeton;
using namespace std::chrono_literals;

class InstanceUnique : public ::testing::Test {
 protected:
  void SetUp() override {
    char modele[] = "/tmp/hd-instance-XXXXXX";
    racine_ = ::mkdtemp(modele);
    dossier_ = racine_ / "fr.ardenvel.curioledger";
  }
  void TearDown() override { fs::remove_all(racine_); }
  void decouverte(std::uint16_t port) {
    std::ofstream(dossier_ / "pont-minecraft.json")
        << R"({"port":)" << port << R"(,"jeton":")" << kJeton << R"(","pid":1})";
  }
  AttenteRelais attente(std::uint16_t port, std::chrono::milliseconds totale = 15s) {
    AttenteRelais a;
    a.totale = totale;
    a.pas = 10ms;
    a.delais.premier_port = a.delais.dernier_port = port;
    return a;
  }
  fs::path racine_, dossier_;
};

TEST_F(InstanceUnique, LePremierPrendLeVerrouQuoiQueDiseUnVieuxFichier) {
  Inconnu inconnu("HTTP/1.1 200 OK");
  auto premier = depart_unique(dossier_, attente(inconnu.port()));
  EXPECT_EQ(premier.issue, Depart::Issue::premier);
  EXPECT_TRUE(premier.verrou.tenu());
  EXPECT_EQ(premier.avertissement, "");
  EXPECT_EQ(fs::status(dossier_).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(dossier_ / kFichierVerrouInstance).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // Given back, the lock is taken again at once, even with a stale file naming a port that says 200.
  premier = Depart();
  decouverte(inconnu.port());
  auto second = depart_unique(dossier_, attente(inconnu.port()));
  EXPECT_EQ(second.issue, Depart::Issue::premier);
  EXPECT_TRUE(second.verrou.tenu());
  EXPECT_EQ(inconnu.arreter(), "");  // never even contacted
}

TEST_F(InstanceUnique, LeSecondPasseLaMainALaCopieQuiTientLeVerrou) {
  auto premier = depart_unique(dossier_);
  ASSERT_TRUE(premier.verrou.tenu());
  // The first copy publishes its bridge only after the second started waiting.
  CopieEnCours copie(kJeton);
  auto second = std::async(std::launch::async, [&] { return depart_unique(dossier_, attente(copie.port())); });
  decouverte(copie.port());
  auto fini = second.get();
  EXPECT_EQ(fini.issue, Depart::Issue::relais_accepte);
  EXPECT_FALSE(fini.verrou.tenu());
  EXPECT_EQ(copie.premiers_plans.load(), 1);
}

TEST_F(InstanceUnique, UnInconnuSurLePortNeRetientPasLeSecondDepart) {
  auto premier = depart_unique(dossier_);
  Inconnu inconnu("HTTP/1.1 200 OK");
  decouverte(inconnu.port());
  auto second = depart_unique(dossier_, attente(inconnu.port(), 200ms));
  EXPECT_EQ(second.issue, Depart::Issue::relais_sans_reponse);
  EXPECT_EQ(inconnu.arreter().find(kJeton), std::string::npos);
}

// A copy on its way out still holds the lock but has taken its address out of the file: the
// second start hands nothing to it, even with a bridge of the program on that port, and is the
// first once the lock is given back.
TEST_F(InstanceUnique, UnFichierSansAdresseNeRetientAucunRelais) {
  auto premier = std::make_unique<Depart>(depart_unique(dossier_));
  ASSERT_TRUE(premier->verrou.tenu());
  CopieEnCours copie(kJeton);
  std::ofstream(dossier_ / "pont-minecraft.json")
      << "{\n  \"exe\": \"/opt/hatcheryden/hatcheryden\",\n  \"protocole\": 1,\n  \"version\": \"0.47.0\"\n}";
  auto second = depart_unique(dossier_, attente(copie.port(), 200ms));
  EXPECT_EQ(second.issue, Depart::Issue::relais_sans_reponse);
  EXPECT_EQ(copie.premiers_plans.load(), 0);
  premier.reset();
  auto apres = depart_unique(dossier_, attente(copie.port()));
  EXPECT_EQ(apres.issue, Depart::Issue::premier);
  EXPECT_TRUE(apres.verrou.tenu());
  EXPECT_EQ(copie.premiers_plans.load(), 0);
}

// Another user's folder is not where the lock goes: nothing is written in it, and the start goes
// on (the setup hook says why). In the player's own folder, another user's discovery file is
// never followed.
TEST_F(InstanceUnique, UnDossierOuUnFichierDUnAutreUtilisateurNeSertPas) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  fs::create_directories(dossier_);
  ASSERT_EQ(::chown(dossier_.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(dossier_.c_str(), 0777), 0);
  auto etranger = depart_unique(dossier_);
  EXPECT_EQ(etranger.issue, Depart::Issue::premier);
  EXPECT_FALSE(etranger.verrou.tenu());
  EXPECT_EQ(etranger.avertissement, "");
  EXPECT_TRUE(fs::is_empty(dossier_));

  ASSERT_EQ(::chown(dossier_.c_str(), 0, 0), 0);
  auto premier = depart_unique(dossier_);
  ASSERT_TRUE(premier.verrou.tenu());
  CopieEnCours copie(kJeton);
  decouverte(copie.port());
  ASSERT_EQ(::chown((dossier_ / "pont-minecraft.json").c_str(), 65534, 65534), 0);
  auto second = depart_unique(dossier_, attente(copie.port(), 200ms));
  EXPECT_EQ(second.issue, Depart::Issue::relais_sans_reponse);
  EXPECT_EQ(copie.premiers_plans.load(), 0);
}

// A lock file another user left while the player's folder was open to them, and whose lock they
// hold: no start of the player's waits on it.
TEST_F(InstanceUnique, UnVerrouLaisseParUnAutreUtilisateurNeRetientPasLeDepart) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  fs::create_directories(dossier_);
  const auto chemin = dossier_ / std::string(kFichierVerrouInstance);
  int tenu = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(tenu, 0);
  ASSERT_EQ(::fchown(tenu, 65534, 65534), 0);
  ASSERT_EQ(::flock(tenu, LOCK_EX | LOCK_NB), 0);
  AttenteRelais courte;
  courte.totale = 300ms;
  auto depart = depart_unique(dossier_, courte);
  ::close(tenu);
  EXPECT_EQ(depart.issue, Depart::Issue::premier);
  EXPECT_TRUE(depart.verrou.tenu());
  EXPECT_EQ(depart.avertissement, "");
  struct stat info {};
  ASSERT_EQ(::stat(chemin.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, ::geteuid());
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(InstanceUnique, LeVerrouRenduPendantLAttenteFaitDuSecondLePremier) {
  auto premier = std::make_unique<Depart>(depart_unique(dossier_));
  // The first copy ends just as the second knocks at its stale port.
  Inconnu inconnu("HTTP/1.1 503 Service Unavailable", [&] { premier.reset(); });
  decouverte(inconnu.port());
  auto second = depart_unique(dossier_, attente(inconnu.port()));
  EXPECT_EQ(second.issue, Depart::Issue::premier);
  EXPECT_TRUE(second.verrou.tenu());
}

TEST_F(InstanceUnique, UnVerrouInutilisableLaisseOuvrirAvecUnAvertissement) {
  struct Cas {
    const char* nom;
    std::function<void(const fs::path&)> planter;
  } cas[] = {
      {"folder", [](const fs::path& f) { fs::create_directories(f); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::remove_all(dossier_);
    fs::create_directories(dossier_);
    c.planter(dossier_ / kFichierVerrouInstance);
    auto depart = depart_unique(dossier_);
    EXPECT_EQ(depart.issue, Depart::Issue::premier);
    EXPECT_FALSE(depart.verrou.tenu());
    EXPECT_TRUE(depart.avertissement.starts_with("verrou d'instance unique non ouvert : ")) << depart.avertissement;
  }
  fs::remove_all(dossier_);
  std::ofstream(dossier_) << "un fichier à la place du dossier";
  auto depart = depart_unique(dossier_);
  EXPECT_EQ(depart.issue, Depart::Issue::premier);
  EXPECT_NE(depart.avertissement.find("un fichier se trouve à la place d'un dossier"), std::string::npos)
      << depart.avertissement;
}

// A link, a FIFO or a socket at the lock's name, planted by another user while the folder was
// open to them or left by anything else, holds no lock: ours takes its place, and what a link
// leads to stays as it was.
TEST_F(InstanceUnique, UnLienUneFifoOuUneSocketALaPlaceDuVerrouSontRemplaces) {
  const auto chemin = dossier_ / std::string(kFichierVerrouInstance);
  const auto cible = racine_ / "cible";
  struct Cas {
    const char* nom;
    std::function<void()> planter;
  } cas[] = {
      {"link to a file", [&] { fs::create_symlink(cible, chemin); }},
      {"link to a missing file", [&] { fs::create_symlink(racine_ / "absent", chemin); }},
      {"link to a folder", [&] { fs::create_directory_symlink(racine_, chemin); }},
      {"link to itself", [&] { fs::create_symlink(chemin, chemin); }},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(chemin.c_str(), 0600), 0); }},
      {"socket", [&] {
         int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         std::strncpy(a.sun_path, chemin.c_str(), sizeof a.sun_path - 1);
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
         ::close(s);
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::remove_all(dossier_);
    fs::create_directories(dossier_);
    std::ofstream(cible) << "pas à toi";
    c.planter();
    // Another user's link, where the harness can make one.
    if (::geteuid() == 0 && fs::is_symlink(chemin)) {
      ASSERT_EQ(::lchown(chemin.c_str(), 65534, 65534), 0);
    }
    auto depart = depart_unique(dossier_);
    EXPECT_EQ(depart.issue, Depart::Issue::premier);
    EXPECT_TRUE(depart.verrou.tenu());
    EXPECT_EQ(depart.avertissement, "");
    struct stat info {};
    ASSERT_EQ(::lstat(chemin.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    std::ifstream lue(cible);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lue), {}), "pas à toi");
    // Held: the next start finds it taken and waits for the running copy.
    EXPECT_EQ(depart_unique(dossier_, attente(kPremierPortPont, 50ms)).issue, Depart::Issue::relais_sans_reponse);
  }
}

TEST_F(InstanceUnique, LaFenetreGardeLeVerrouQueLeLanceurLuiTransmet) {
  auto lanceur = depart_unique(dossier_);
  ASSERT_TRUE(lanceur.verrou.tenu());
  int fd = lanceur.verrou.transmettre();
  EXPECT_FALSE(lanceur.verrou.tenu());
  EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);  // kept open across the exec

  ::setenv(kVariableVerrouTransmis, std::to_string(fd).c_str(), 1);
  auto fenetre = depart_de_la_fenetre(dossier_);
  EXPECT_EQ(::getenv(kVariableVerrouTransmis), nullptr);
  EXPECT_EQ(fenetre.issue, Depart::Issue::premier);
  ASSERT_TRUE(fenetre.verrou.tenu());
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);  // never passed on to a child
  // Still held: a second start finds the lock taken and waits for a discovery file.
  EXPECT_EQ(depart_unique(dossier_, attente(kPremierPortPont, 50ms)).issue, Depart::Issue::relais_sans_reponse);
}

TEST_F(InstanceUnique, UnDescripteurQuiNeTientPasLeVerrouNeSeTransmetPas) {
  auto premier = depart_unique(dossier_);
  ASSERT_TRUE(premier.verrou.tenu());
  // The same file opened again, while the first copy holds its lock.
  int autre_ouverture = ::open((dossier_ / kFichierVerrouInstance).c_str(), O_RDWR | O_CLOEXEC);
  std::ofstream(dossier_ / "autre") << "x";
  int autre_fichier = ::open((dossier_ / "autre").c_str(), O_RDWR | O_CLOEXEC);
  int ferme = ::dup(autre_fichier);
  ::close(ferme);
  for (const std::string& valeur : {std::to_string(autre_ouverture), std::to_string(autre_fichier),
                                    std::to_string(ferme), std::string("-1"), std::string("3x"), std::string()}) {
    SCOPED_TRACE(valeur);
    EXPECT_FALSE(verrou_transmis(dossier_, valeur).tenu());
  }
  // Not closed: a descriptor it does not take is not its own.
  EXPECT_EQ(::fcntl(autre_fichier, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  ::close(autre_ouverture);
  ::close(autre_fichier);

  // Once the first copy is gone, the window program started with a stray value takes the lock itself.
  premier = Depart();
  ::setenv(kVariableVerrouTransmis, "3x", 1);
  auto fenetre = depart_de_la_fenetre(dossier_);
  EXPECT_EQ(::getenv(kVariableVerrouTransmis), nullptr);
  EXPECT_EQ(fenetre.issue, Depart::Issue::premier);
  EXPECT_TRUE(fenetre.verrou.tenu());
}

}  // namespace
}  // namespace hd
