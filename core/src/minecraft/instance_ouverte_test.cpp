/*
 * Runs the hand-off over real loopback sockets, against a stranger that knows nothing of the token
 * and against a real bridge. The first tests go through `instance_deja_ouverte` with a discovery
 * file written for the case; the last one speaks to the bridge directly, to try proofs and routes
 * that the function never sends.
 */
#include "minecraft/instance_ouverte.hpp"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "minecraft/copie_factice_test.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;
using test::CopieEnCours;
using test::Inconnu;
using test::kJeton;

// Gives each test a discovery directory of its own. `delais` narrows the accepted range to one
// port, since the listeners' ports need not fall within the bridge's usual range.
class PassageDeRelais : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because `mkdtemp` writes the chosen name over the
    // X's.
    char modele[] = "/tmp/hd-relais-XXXXXX";
    dossier_ = ::mkdtemp(modele);
  }
  void TearDown() override { fs::remove_all(dossier_); }
  void decouverte(const std::string& contenu) { std::ofstream(dossier_ / "pont-minecraft.json") << contenu; }
  void decouverte(std::uint16_t port) {
    decouverte(R"({"port":)" + std::to_string(port) + R"(,"jeton":")" + kJeton + R"(","pid":1})");
  }
  DelaisPassage delais(std::uint16_t port) {
    DelaisPassage d;
    d.premier_port = port;
    d.dernier_port = port;
    return d;
  }
  fs::path dossier_;
};

TEST_F(PassageDeRelais, FichiersRefusesSansRienEnvoyer) {
  Inconnu inconnu("");
  std::string p = std::to_string(inconnu.port());
  // In order: text that is not JSON, an array, then a port that is a string, a decimal, negative
  // or one past the range, then an empty token, a missing token, and our own pid.
  const std::string cas[] = {
      "pas du JSON",
      "[1]",
      R"({"port":")" + p + R"(","jeton":"j"})",
      R"({"port":)" + p + R"(.0,"jeton":"j"})",
      R"({"port":-1,"jeton":"j"})",
      R"({"port":)" + std::to_string(inconnu.port() + 1) + R"(,"jeton":"j"})",
      R"({"port":)" + p + R"(,"jeton":""})",
      R"({"port":)" + p + R"(})",
      R"({"port":)" + p + R"(,"jeton":"j","pid":)" + std::to_string(::getpid()) + "}",
  };
  EXPECT_FALSE(instance_deja_ouverte(dossier_, delais(inconnu.port())));  // no file
  for (const auto& c : cas) {
    SCOPED_TRACE(c);
    decouverte(c);
    EXPECT_FALSE(instance_deja_ouverte(dossier_, delais(inconnu.port())));
  }
  fs::remove(dossier_ / "pont-minecraft.json");
  // Opening a pipe that has no writer blocks an ordinary read, so this case would hang if the file
  // were opened like any other.
  ASSERT_EQ(::mkfifo((dossier_ / "pont-minecraft.json").c_str(), 0600), 0);
  EXPECT_FALSE(instance_deja_ouverte(dossier_, delais(inconnu.port())));
  // `arreter` joins the listener's thread before it returns the text, so an empty result covers
  // every case above: none of them sent a request.
  EXPECT_EQ(inconnu.arreter(), "");
}

TEST_F(PassageDeRelais, UnInconnuNApprendJamaisLeJetonEtNeSuffitPas) {
  // A 200 without the proof must not be enough, whatever the HTTP version. With the empty reply
  // the stranger stays silent for 2500 ms, longer than the 1500 ms default wait, so the call has
  // to give up by itself.
  for (const char* reponse : {"HTTP/1.1 200 OK", "HTTP/1.0 200 OK", "HTTP/1.1 403 Forbidden", ""}) {
    SCOPED_TRACE(reponse);
    Inconnu inconnu(reponse);
    decouverte(inconnu.port());
    EXPECT_FALSE(instance_deja_ouverte(dossier_, delais(inconnu.port())));
    std::string recu = inconnu.arreter();
    EXPECT_TRUE(recu.starts_with("POST /minecraft/premier-plan")) << recu;
    // The stranger did get the request, as checked above, yet it finds neither the token nor its
    // header there.
    EXPECT_EQ(recu.find(kJeton), std::string::npos) << recu;
    EXPECT_EQ(recu.find("X-HatcheryDen-Jeton"), std::string::npos) << recu;
  }
}

TEST_F(PassageDeRelais, LaCopieQuiDetientLeJetonLeProuveEtVientDevant) {
  CopieEnCours copie(kJeton);
  decouverte(copie.port());
  EXPECT_TRUE(instance_deja_ouverte(dossier_, delais(copie.port())));
  // Exactly one request to come forward: the acceptance and its effect go together.
  EXPECT_EQ(copie.premiers_plans.load(), 1);

  // A file whose token is not the copy's: refused, the window stays where it is.
  CopieEnCours autre("un-autre-jeton-que-celui-du-fichier");
  decouverte(autre.port());
  // The proof made from the file's token does not hold for this copy's token, so the copy refuses
  // it and its window is not raised.
  EXPECT_FALSE(instance_deja_ouverte(dossier_, delais(autre.port())));
  EXPECT_EQ(autre.premiers_plans.load(), 0);
}

// Sends hand-written requests to show that the caller's proof opens one route only and that the
// two proofs cannot stand in for each other.
TEST(PreuveDePassage, NAdmetQueLePremierPlan) {
  CopieEnCours copie(kJeton);
  std::string defi = "defi-de-test";
  auto demander = [&](const std::string& ligne, const std::string& preuve) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(copie.port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    std::string r = ligne + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(copie.port()) + "\r\n" +
                    std::string(kEnTeteDefi) + ": " + defi + "\r\n" + std::string(kEnTetePreuve) + ": " + preuve +
                    "\r\nContent-Length: 0\r\n\r\n";
    ::send(fd, r.data(), r.size(), MSG_NOSIGNAL);
    std::string recu;
    char bloc[1024];
    // Reads until the bridge closes the connection, so the whole reply is there to be searched.
    for (ssize_t n; (n = ::recv(fd, bloc, sizeof bloc, 0)) > 0;) recu.append(bloc, std::size_t(n));
    ::close(fd);
    return recu;
  };
  std::string bonne = preuve_de_l_appelant(kJeton, defi);
  // Only the first case is right in full. The next two carry the copy's proof in place of the
  // caller's, then one made from another token; the last has a good proof on another route.
  struct Cas {
    const char* ligne;
    std::string preuve;
    const char* statut;
  } cas[] = {
      {"POST /minecraft/premier-plan", bonne, "HTTP/1.1 200 "},
      {"POST /minecraft/premier-plan", preuve_de_la_copie(kJeton, defi), "HTTP/1.1 403 "},
      {"POST /minecraft/premier-plan", preuve_de_l_appelant("autre", defi), "HTTP/1.1 403 "},
      {"GET /minecraft/statut", bonne, "HTTP/1.1 403 "},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ligne);
    std::string recu = demander(c.ligne, c.preuve);
    EXPECT_TRUE(recu.starts_with(c.statut)) << recu;
    bool prouve = recu.find(std::string(kEnTetePreuve) + ": " + preuve_de_la_copie(kJeton, defi)) != std::string::npos;
    // The copy shows its own proof when it accepts, and a refusal must not contain it.
    EXPECT_EQ(prouve, std::string(c.statut) == "HTTP/1.1 200 ");
  }
  // One accepted request out of four, so the window came forward once.
  EXPECT_EQ(copie.premiers_plans.load(), 1);
}

}  // namespace
}  // namespace hd
