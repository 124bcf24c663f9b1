#include "overlay/overlay.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "outils/client_http_factice_test.hpp"
#include "overlay/page_overlay.hpp"

namespace hd {
namespace {

using namespace std::chrono_literals;
using test::envoyer;

// `n` consecutive ports that bind right now, from a random base (other tests run beside us).
std::uint16_t ports_libres(int n) {
  std::mt19937 alea(std::random_device{}());
  for (int essai = 0; essai < 200; ++essai) {
    auto base = std::uint16_t(20000 + alea() % 20000);
    bool libres = true;
    for (int i = 0; i < n && libres; ++i) libres = EcouteurLoopback::lier(std::uint16_t(base + i)) != nullptr;
    if (libres) return base;
  }
  return 0;
}

std::size_t fils_du_processus() {
  auto taches = std::filesystem::directory_iterator("/proc/self/task");
  return std::size_t(std::distance(begin(taches), end(taches)));
}

std::string get(std::uint16_t port, const std::string& methode, const std::string& cible) {
  return methode + " " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reglages_.premier = ports_libres(3);
    ASSERT_NE(reglages_.premier, 0) << "pas de ports libres";
    reglages_.dernier = std::uint16_t(reglages_.premier + 2);
    reglages_.limites.lecture = 200ms;
    reglages_.limites.tete_totale = 300ms;
  }
  void TearDown() override { overlay_arreter(overlay_); }

  std::string demarrer() {
    Reponse r = overlay_demarrer(overlay_, reglages_);
    EXPECT_TRUE(r.reussie) << r.valeur;
    return r.valeur.get<std::string>();
  }
  std::string adresse(int rang) const {
    return "http://127.0.0.1:" + std::to_string(reglages_.premier + rang) + "/";
  }
  test::ReponseBrute demander(const std::string& methode, const std::string& cible, int rang = 0) {
    auto port = std::uint16_t(reglages_.premier + rang);
    return envoyer(port, get(port, methode, cible));
  }

  Overlay overlay_;
  ReglagesOverlay reglages_;
};

TEST_F(OverlayTest, DemarreUneFoisSurLePremierPortLibre) {
  EXPECT_EQ(overlay_adresse(overlay_), "");
  EXPECT_EQ(demarrer(), adresse(0));
  EXPECT_EQ(demarrer(), adresse(0));
  EXPECT_EQ(overlay_adresse(overlay_), adresse(0));
  EXPECT_EQ(ReglagesOverlay{}.premier, 8760);
  EXPECT_EQ(ReglagesOverlay{}.dernier, 8779);
}

TEST_F(OverlayTest, RoutesEtatEtPage) {
  demarrer();
  ASSERT_TRUE(overlay_etat(overlay_, Json{{"nom", "Évoli"}, {"actif", true}, {"compteur", 12}}));
  const std::string etat = R"({"actif":true,"compteur":12,"nom":"Évoli"})";
  struct Cas {
    const char* methode;
    const char* cible;
    bool donne_etat;
  };
  const Cas cas[] = {
      {"GET", "/etat.json", true},     {"GET", "/etat.json?x=1", true}, {"GET", "/etat.jsonx", true},
      {"POST", "/etat.json", true},    {"GET", "/", false},             {"GET", "/etat", false},
      {"POST", "/anything", false},    {"DELETE", "/x/etat.json", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.methode) + " " + c.cible);
    auto r = demander(c.methode, c.cible);
    EXPECT_EQ(r.statut, 200);
    if (c.donne_etat) {
      EXPECT_NE(r.tete.find("\r\nContent-Type: application/json; charset=utf-8"), std::string::npos);
      EXPECT_EQ(r.corps, etat);
    } else {
      EXPECT_NE(r.tete.find("\r\nContent-Type: text/html; charset=utf-8"), std::string::npos);
      EXPECT_EQ(r.corps, page_overlay());
    }
  }
}

TEST_F(OverlayTest, LePortPasseAuSuivantPuisAucunLibre) {
  auto pris = EcouteurLoopback::lier(reglages_.premier);
  ASSERT_NE(pris, nullptr);
  EXPECT_EQ(demarrer(), adresse(1));
  overlay_arreter(overlay_);

  auto pris2 = EcouteurLoopback::lier(std::uint16_t(reglages_.premier + 1));
  auto pris3 = EcouteurLoopback::lier(std::uint16_t(reglages_.premier + 2));
  ASSERT_TRUE(pris2 && pris3);
  Reponse r = overlay_demarrer(overlay_, reglages_);
  EXPECT_FALSE(r.reussie);
  EXPECT_EQ(r.valeur, "Aucun port libre entre " + std::to_string(reglages_.premier) + " et " +
                          std::to_string(reglages_.dernier) + " pour l'overlay.");
  EXPECT_EQ(overlay_adresse(overlay_), "");
}

TEST_F(OverlayTest, EtatPlafonneA8192Octets) {
  demarrer();
  // A JSON string: the text is its 8,190 letters between two quotation marks.
  Json juste = std::string(8190, 'a');
  Json trop = std::string(8191, 'a');
  EXPECT_TRUE(overlay_etat(overlay_, juste));
  EXPECT_FALSE(overlay_etat(overlay_, trop));
  EXPECT_EQ(demander("GET", "/etat.json").corps, juste.dump());
  // Stored whether or not the server runs, compact and with sorted keys.
  overlay_arreter(overlay_);
  EXPECT_TRUE(overlay_etat(overlay_, Json::parse(R"({ "b" : [1, 2], "a" : null })")));
  EXPECT_EQ(**overlay_.courant->prendre(), R"({"a":null,"b":[1,2]})");
}

TEST_F(OverlayTest, ArretLibereLePortEtLeFilPuisRedemarre) {
  auto avant = fils_du_processus();
  demarrer();
  ASSERT_TRUE(overlay_etat(overlay_, Json{{"actif", true}}));
  // Served connections linger in TIME_WAIT: a restart must still get the first port.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(demander("GET", "/etat.json").statut, 200);
  EXPECT_TRUE(overlay_arreter(overlay_));
  EXPECT_EQ(fils_du_processus(), avant);
  EXPECT_EQ(demander("GET", "/etat.json").statut, 0);
  EXPECT_EQ(overlay_adresse(overlay_), "");
  EXPECT_EQ(**overlay_.courant->prendre(), kEtatOverlayInactif);
  EXPECT_TRUE(overlay_arreter(overlay_));

  EXPECT_EQ(demarrer(), adresse(0));
  EXPECT_EQ(demander("GET", "/etat.json").corps, kEtatOverlayInactif);
}

TEST_F(OverlayTest, EcouteSur127001Seulement) {
  demarrer();
  EXPECT_EQ(demander("GET", "/").statut, 200);
  auto r = envoyer(reglages_.premier, get(reglages_.premier, "GET", "/"), "127.0.0.2");
  EXPECT_EQ(r.statut, 0);
}

TEST_F(OverlayTest, UnClientMuetNeBloquePasLeServeur) {
  demarrer();
  int muet = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(reglages_.premier);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(muet, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // A trickling client is cut at the head limit, not at each silence.
  std::thread goutte([muet] {
    for (int i = 0; i < 20 && ::send(muet, "G", 1, MSG_NOSIGNAL) == 1; ++i) std::this_thread::sleep_for(100ms);
  });
  std::this_thread::sleep_for(50ms);
  auto debut = std::chrono::steady_clock::now();
  EXPECT_EQ(demander("GET", "/etat.json").statut, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, 1s);
  goutte.join();
  ::close(muet);

  int second = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(second, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  debut = std::chrono::steady_clock::now();
  overlay_arreter(overlay_);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, 1s);
  ::close(second);
}

TEST_F(OverlayTest, VerrousEmpoisonnes) {
  demarrer();
  overlay_.courant->empoisonner();
  EXPECT_FALSE(overlay_etat(overlay_, Json{{"actif", true}}));
  EXPECT_EQ(demander("GET", "/etat.json").corps, kEtatOverlayInactif);

  overlay_.ecoute.empoisonner();
  EXPECT_EQ(overlay_adresse(overlay_), "");
  Reponse r = overlay_demarrer(overlay_, reglages_);
  EXPECT_FALSE(r.reussie);
  EXPECT_EQ(r.valeur, "état interne corrompu");
  // The server lock is sound: the stop still closes the server.
  EXPECT_TRUE(overlay_arreter(overlay_));
  EXPECT_EQ(demander("GET", "/").statut, 0);
}

TEST_F(OverlayTest, ServeurInstockableArrete) {
  overlay_.serveur.empoisonner();
  Reponse r = overlay_demarrer(overlay_, reglages_);
  EXPECT_EQ(r.valeur, "état interne corrompu");
  EXPECT_EQ(demander("GET", "/").statut, 0);
  EXPECT_TRUE(overlay_arreter(overlay_));
}

}  // namespace
}  // namespace hd
