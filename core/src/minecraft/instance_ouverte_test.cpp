#include "minecraft/instance_ouverte.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "outils/http_local.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A running copy that answers the hand-off with the given bytes (or never, when empty).
struct CopieEnCours {
  std::unique_ptr<EcouteurLoopback> ecouteur = EcouteurLoopback::lier(0);
  std::string recu;
  std::thread fil;

  explicit CopieEnCours(std::string reponse) {
    fil = std::thread([this, reponse] {
      auto c = ecouteur->accepter();
      if (!c) return;
      if (auto tete = c->lire_tete()) recu = tete->methode + " " + tete->cible + " " + *tete->en_tete("X-HatcheryDen-Jeton");
      if (reponse.empty()) {
        std::this_thread::sleep_for(2500ms);
        return;
      }
      c->repondre(std::stoi(reponse.substr(9, 3)), {}, "");
    });
  }
  ~CopieEnCours() { arreter(); }
  // What the copy received, once it has stopped.
  std::string arreter() {
    ecouteur->fermer();
    if (fil.joinable()) fil.join();
    return recu;
  }
  std::uint16_t port() const { return ecouteur->port(); }
};

class PassageDeRelais : public ::testing::Test {
 protected:
  void SetUp() override {
    char modele[] = "/tmp/hd-relais-XXXXXX";
    dossier_ = ::mkdtemp(modele);
  }
  void TearDown() override { fs::remove_all(dossier_); }
  void decouverte(const std::string& contenu) { std::ofstream(dossier_ / "pont-minecraft.json") << contenu; }
  DelaisPassage delais(std::uint16_t port) {
    DelaisPassage d;
    d.premier_port = port;
    d.dernier_port = port;
    return d;
  }
  fs::path dossier_;
};

TEST_F(PassageDeRelais, FichiersRefusesSansRienEnvoyer) {
  CopieEnCours copie("");
  std::string p = std::to_string(copie.port());
  const std::string cas[] = {
      "pas du JSON",
      "[1]",
      R"({"port":")" + p + R"(","jeton":"j"})",
      R"({"port":)" + p + R"(.0,"jeton":"j"})",
      R"({"port":-1,"jeton":"j"})",
      R"({"port":)" + std::to_string(copie.port() + 1) + R"(,"jeton":"j"})",
      R"({"port":)" + p + R"(,"jeton":""})",
      R"({"port":)" + p + R"(})",
      R"({"port":)" + p + R"(,"jeton":"j","pid":)" + std::to_string(::getpid()) + "}",
  };
  EXPECT_FALSE(instance_deja_ouverte(dossier_, delais(copie.port())));  // no file
  for (const auto& c : cas) {
    SCOPED_TRACE(c);
    decouverte(c);
    EXPECT_FALSE(instance_deja_ouverte(dossier_, delais(copie.port())));
  }
  EXPECT_EQ(copie.arreter(), "");
}

TEST_F(PassageDeRelais, SeulLeStatutDeLaReponseCompte) {
  struct Cas {
    const char* reponse;
    bool accepte;
  } cas[] = {{"HTTP/1.1 200 OK", true}, {"HTTP/1.0 200 OK", true}, {"HTTP/1.1 403 Forbidden", false},
             {"HTTP/1.1 503 Service Unavailable", false}, {"", false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.reponse);
    CopieEnCours copie(c.reponse);
    decouverte(R"({"port":)" + std::to_string(copie.port()) + R"(,"jeton":"le-jeton","pid":1})");
    auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(instance_deja_ouverte(dossier_, delais(copie.port())), c.accepte);
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 5s);  // a silent copy costs the receive limit
    EXPECT_EQ(copie.arreter(), "POST /minecraft/premier-plan le-jeton");
  }
}

}  // namespace
}  // namespace hd
