/*
 * Drives the overlay end to end: real servers on loopback ports, real requests, and checks on what
 * comes back. The fixture's SetUp chooses three ports and short time limits in `reglages_`,
 * `demarrer` starts the overlay with them, `demander` sends one request, and TearDown stops
 * whatever still runs. A test that needs other limits changes `reglages_` before it calls
 * `demarrer`. Several tests look past HTTP, at the process's thread count, at raw sockets left
 * open, or at locks made unusable through `empoisonner`.
 */
#include "overlay/overlay.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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
  // Each listener is a temporary, gone at the end of its statement, so the ports are free again
  // when the base is returned.
  std::mt19937 alea(std::random_device{}());
  for (int essai = 0; essai < 200; ++essai) {
    // The base lies in 20000..39999; with n = 3 the highest port tried is 40001, well inside 16
    // bits.
    auto base = std::uint16_t(20000 + alea() % 20000);
    bool libres = true;
    for (int i = 0; i < n && libres; ++i) libres = EcouteurLoopback::lier(std::uint16_t(base + i)) != nullptr;
    if (libres) return base;
  }
  // Zero means that 200 bases failed; SetUp turns it into a test failure.
  return 0;
}

// Linux keeps one entry per thread in this folder, so the count shows whether the server's thread
// has really ended.
std::size_t fils_du_processus() {
  auto taches = std::filesystem::directory_iterator("/proc/self/task");
  return std::size_t(std::distance(begin(taches), end(taches)));
}

// The method is a parameter despite the name. The blank line ends the head, and no body follows.
std::string get(std::uint16_t port, const std::string& methode, const std::string& cible) {
  return methode + " " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reglages_.premier = ports_libres(3);
    ASSERT_NE(reglages_.premier, 0) << "pas de ports libres";
    // Both ends of the range are included, so this gives the three ports that were probed.
    reglages_.dernier = std::uint16_t(reglages_.premier + 2);
    reglages_.limites.lecture = 200ms;
    reglages_.limites.tete_totale = 300ms;
  }
  // Also runs after tests that have already stopped the overlay: a second stop is harmless and
  // returns true.
  void TearDown() override { overlay_arreter(overlay_); }

  std::string demarrer() {
    Reponse r = overlay_demarrer(overlay_, reglages_);
    // EXPECT and not ASSERT: the ASSERT macros only work in functions that return void.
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
  // The second start must return the running server's address. Had it bound again, it would have
  // got `adresse(1)`, the first port being taken.
  EXPECT_EQ(demarrer(), adresse(0));
  EXPECT_EQ(overlay_adresse(overlay_), adresse(0));
  EXPECT_EQ(ReglagesOverlay{}.premier, 8760);
  EXPECT_EQ(ReglagesOverlay{}.dernier, 8779);
}

TEST_F(OverlayTest, RoutesEtatEtPage) {
  demarrer();
  ASSERT_TRUE(overlay_etat(overlay_, Json{{"nom", "Évoli"}, {"actif", true}, {"compteur", 12}}));
  // Keys come out sorted and without spaces, whatever order the state was built in: "nom" goes in
  // first and comes out last.
  const std::string etat = R"({"actif":true,"compteur":12,"nom":"Évoli"})";
  struct Cas {
    const char* methode;
    const char* cible;
    bool donne_etat;
  };
  // The method plays no part, only the start of the target does. "/etat" is too short to match and
  // "/x/etat.json" has the name in the wrong place, so both get the page.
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
      // The leading line break ties the match to the start of a header line.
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
  // This stop frees the second port, which `pris2` needs just below; `pris` still holds the first,
  // so all three end up taken.
  overlay_arreter(overlay_);

  auto pris2 = EcouteurLoopback::lier(std::uint16_t(reglages_.premier + 1));
  auto pris3 = EcouteurLoopback::lier(std::uint16_t(reglages_.premier + 2));
  ASSERT_TRUE(pris2 && pris3);
  // Called directly because `demarrer` expects a success.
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
  // One letter more makes 8,191 + 2 = 8,193 bytes, just over the limit.
  Json trop = std::string(8191, 'a');
  EXPECT_TRUE(overlay_etat(overlay_, juste));
  EXPECT_FALSE(overlay_etat(overlay_, trop));
  // A refused state leaves the previous one in place.
  EXPECT_EQ(demander("GET", "/etat.json").corps, juste.dump());
  // Stored whether or not the server runs, compact and with sorted keys.
  overlay_arreter(overlay_);
  EXPECT_TRUE(overlay_etat(overlay_, Json::parse(R"({ "b" : [1, 2], "a" : null })")));
  EXPECT_EQ(**overlay_.courant->prendre(), R"({"a":null,"b":[1,2]})");
}

TEST_F(OverlayTest, ArretLibereLePortEtLeFilPuisRedemarre) {
  // Taken before the start, so that the count after the stop must come back to it exactly.
  auto avant = fils_du_processus();
  demarrer();
  ASSERT_TRUE(overlay_etat(overlay_, Json{{"actif", true}}));
  // Served connections linger in TIME_WAIT: a restart must still get the first port.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(demander("GET", "/etat.json").statut, 200);
  EXPECT_TRUE(overlay_arreter(overlay_));
  EXPECT_EQ(fils_du_processus(), avant);
  // Status 0 is what the helper reports when nobody answers.
  EXPECT_EQ(demander("GET", "/etat.json").statut, 0);
  EXPECT_EQ(overlay_adresse(overlay_), "");
  // The stop also resets the state: the `actif` set above must not reappear after a restart.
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

// Connects and sends nothing. The caller owns the descriptor and must close it; the socket blocks,
// so a later plain `recv` waits for the server.
int connecter(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  return fd;
}

// Whether the server still holds the connection open, without waiting.
bool encore_ouverte(int fd) {
  char c;
  // EAGAIN means open with nothing to read. A closed connection makes `recv` return 0, which gives
  // false.
  return ::recv(fd, &c, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
}

TEST_F(OverlayTest, LesClientsLentsNeRetiennentNiLesAutresNiLArret) {
  // Long enough that nobody is cut during the test: only the order is checked.
  reglages_.limites.tete_totale = 10min;
  demarrer();
  ASSERT_TRUE(overlay_etat(overlay_, Json{{"actif", true}}));
  // The first group never sends a byte; the second sends one letter every 20 ms and never finishes
  // a head.
  std::vector<int> muets, gouttes;
  for (int i = 0; i < 5; ++i) muets.push_back(connecter(reglages_.premier));
  for (int i = 0; i < 5; ++i) gouttes.push_back(connecter(reglages_.premier));
  std::atomic<bool> fin = false;
  std::thread goutte([&] {
    while (!fin) {
      // The server closes these sockets while this thread is still sending. Without MSG_NOSIGNAL
      // the resulting SIGPIPE would end the test process.
      for (int fd : gouttes) ::send(fd, "G", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(20ms);
    }
  });

  for (int i = 0; i < 20; ++i) {
    auto r = demander("GET", "/etat.json");
    ASSERT_EQ(r.statut, 200) << i;
    EXPECT_EQ(r.corps, R"({"actif":true})");
  }
  for (int fd : muets) EXPECT_TRUE(encore_ouverte(fd));
  for (int fd : gouttes) EXPECT_TRUE(encore_ouverte(fd));

  // The stop returns while they are still connected, then they are closed.
  EXPECT_TRUE(overlay_arreter(overlay_));
  // Raised only after the stop, so the letters keep coming while the server shuts down. The join
  // must precede the closes below, or the thread would send on closed descriptors.
  fin = true;
  goutte.join();
  char c;
  // Zero is an orderly end. Only the silent clients are read: closing a socket that holds unread
  // bytes makes Linux send a reset, so a trickling client could see an error instead.
  for (int fd : muets) EXPECT_EQ(::recv(fd, &c, 1, 0), 0);
  for (int fd : muets) ::close(fd);
  for (int fd : gouttes) ::close(fd);
}

TEST_F(OverlayTest, UnClientMuetEstCoupeASaLimite) {
  demarrer();
  int muet = connecter(reglages_.premier);
  char c;
  // Blocks until the server gives up on the head, after the 300 ms set in SetUp.
  EXPECT_EQ(::recv(muet, &c, 1, 0), 0);
  ::close(muet);
  EXPECT_EQ(demander("GET", "/etat.json").statut, 200);
}

TEST_F(OverlayTest, VerrousEmpoisonnes) {
  demarrer();
  overlay_.courant->empoisonner();
  EXPECT_FALSE(overlay_etat(overlay_, Json{{"actif", true}}));
  // When the state's lock cannot be taken, the route still answers, with the inactive state.
  EXPECT_EQ(demander("GET", "/etat.json").corps, kEtatOverlayInactif);

  overlay_.ecoute.empoisonner();
  EXPECT_EQ(overlay_adresse(overlay_), "");
  // The server from the first start is still running here; the refusal comes from the address lock
  // alone.
  Reponse r = overlay_demarrer(overlay_, reglages_);
  EXPECT_FALSE(r.reussie);
  EXPECT_EQ(r.valeur, "état interne corrompu");
  // The server lock is sound: the stop still closes the server.
  EXPECT_TRUE(overlay_arreter(overlay_));
  EXPECT_EQ(demander("GET", "/").statut, 0);
}

// Here it is the server's own lock that is unusable: the start must fail and leave nothing
// answering on the first port, and the stop must still report success.
TEST_F(OverlayTest, ServeurInstockableArrete) {
  overlay_.serveur.empoisonner();
  Reponse r = overlay_demarrer(overlay_, reglages_);
  EXPECT_EQ(r.valeur, "état interne corrompu");
  EXPECT_EQ(demander("GET", "/").statut, 0);
  EXPECT_TRUE(overlay_arreter(overlay_));
}

}  // namespace
}  // namespace hd
