/*
 * Exercises the frame functions, the list of folders, and opening and writing a Discord link. The
 * link tests share a fixture with one temporary folder, in which a DiscordFactice listens on a
 * numbered socket and records the frames it receives. The fake has to exist before the link is
 * opened, because opening tries the sockets at once and greets the first that accepts. The tests
 * then compare the recorded frames, the connection count and the path of the chosen socket.
 */
#include "presence/lien_discord.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/stat.h>


#include "presence/discord_factice_test.hpp"
#include "outils/environnement_test.hpp"

namespace hd {
namespace {

using test::DiscordFactice;

class LienDiscordTest : public ::testing::Test {
 protected:
  std::string socket(int n) const { return dossier_ + "/discord-ipc-" + std::to_string(n); }
  std::unique_ptr<LienDiscord> ouvrir() const { return LienDiscord::ouvrir({dossier_}, "123", limites_); }

  test::DossierTemporaire temporaire_;
  std::string dossier_ = temporaire_.chemin().string();
  // The program's own time limits: these fakes answer or close at once, and a shorter greeting
  // limit failed the greeting on a loaded machine.
  LimitesDiscord limites_{.charge_max = 1024};
};

TEST(TrameDiscord, EnTeteLittleEndianPuisCharge) {
  std::string t = trame_discord(1, "{}");
  // The length 10 is spelled out because the literal holds zero bytes, where a plain conversion
  // would stop: 8 bytes of header, then 2 of payload.
  EXPECT_EQ(t, std::string("\x01\0\0\0\x02\0\0\0{}", 10));
  // 258 bytes put 02 01 in the low half of the length, so a reader with the wrong byte order would
  // see 0x02010000.
  auto e = lire_en_tete_trame(trame_discord(0, std::string(0x0102, 'a')));
  EXPECT_EQ(e.opcode, 0u);
  EXPECT_EQ(e.longueur, 0x0102u);
  // The header reader returns even a length near 4 GiB as it stands; it takes no limits, so
  // comparing with charge_max is left to its caller.
  EXPECT_EQ(lire_en_tete_trame(std::string("\0\0\0\0\xF0\xFF\xFF\xFF", 8)).longueur, 0xFFFFFFF0u);
}

TEST_F(LienDiscordTest, SalueAvecLIdentifiantEtEnvoieDesTrames) {
  DiscordFactice discord(socket(0), {});
  auto lien = ouvrir();
  ASSERT_NE(lien, nullptr);
  ASSERT_TRUE(lien->envoyer(kOpcodeTrame, R"({"cmd":"X"})"));
  auto trames = discord.trames(2);
  ASSERT_EQ(trames.size(), 2u);
  EXPECT_EQ(trames[0].opcode, kOpcodePoignee);
  EXPECT_EQ(trames[0].charge, R"({"client_id":"123","v":1})");
  EXPECT_EQ(trames[1].opcode, kOpcodeTrame);
  EXPECT_EQ(trames[1].charge, R"({"cmd":"X"})");
}

TEST_F(LienDiscordTest, PrendLePremierSocketQuiSOuvre) {
  // Number 0 does not exist here, so the search has to pass over it.
  DiscordFactice discord(socket(1), {});
  auto lien = ouvrir();
  ASSERT_NE(lien, nullptr);
  EXPECT_EQ(lien->chemin(), socket(1));
}

TEST_F(LienDiscordTest, UneSalutationRateeNEssaiePasLeSocketSuivant) {
  DiscordFactice::Conduite pas_json;
  // The frame is whole and its length true; just the payload fails to parse.
  pas_json.reponse = trame_discord(1, "pas du JSON");
  DiscordFactice premier(socket(0), pas_json);
  DiscordFactice second(socket(1), {});
  EXPECT_EQ(ouvrir(), nullptr);
  EXPECT_EQ(second.connexions(), 0);
}

struct CasReponse {
  const char* nom;
  std::string reponse;
  bool fermer;
};

// Each refusal ends within the reply limit: a silent or hostile peer never holds the window.
TEST_F(LienDiscordTest, ReponsesIllisiblesRefusees) {
  // The cases fail at different stages: no reply, header, payload, announced length, encoding,
  // syntax. In "charge tronquee" the cut at 12 leaves the 8 header bytes and 4 of the 7 announced.
  const CasReponse cas[] = {
      {"silencieux", "", false},
      {"ferme sans repondre", "", true},
      {"en-tete tronque", std::string("\x01\0\0", 3), true},
      {"charge tronquee", trame_discord(1, R"({"a":1})").substr(0, 12), true},
      {"longueur enorme", std::string("\x01\0\0\0\xF0\xFF\xFF\xFF", 8), false},
      {"UTF-8 invalide", trame_discord(1, "\"\xFF\""), false},
      {"JSON invalide", trame_discord(1, "{"), false},
  };
  // The silent case has to use up the whole limit, so it is shortened. A slow machine does no harm
  // here, since failure is what is expected.
  limites_.reponse = std::chrono::milliseconds(300);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    DiscordFactice discord(socket(0), {c.reponse, c.fermer});
    auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(ouvrir(), nullptr);
    // Two seconds lie below the default reply limit of 3000 ms, so ignoring the shortened limit
    // would show.
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(2));
  }
}

TEST_F(LienDiscordTest, RefusLisibleCompleteLaSalutation) {
  // Any readable JSON reply will do for the greeting: opcode 2 with an error code still gives a
  // link.
  DiscordFactice discord(socket(0), {trame_discord(2, R"({"code":4000,"message":"Invalid Client ID"})"), false});
  EXPECT_NE(ouvrir(), nullptr);
}

TEST_F(LienDiscordTest, EcrireVersUnClientFermeEchoueSansSignal) {
  // The default SIGPIPE action would end the test binary.
  struct sigaction avant {};
  ::sigaction(SIGPIPE, nullptr, &avant);
  // If the signal were already ignored or handled, the failed write below would prove nothing.
  ASSERT_EQ(avant.sa_handler, SIG_DFL);
  DiscordFactice discord(socket(0), {});
  auto lien = ouvrir();
  ASSERT_NE(lien, nullptr);
  discord.arreter();
  EXPECT_FALSE(lien->envoyer(kOpcodeTrame, "{}"));
}

TEST_F(LienDiscordTest, IgnoreUnSocketDUnAutreUtilisateur) {
  if (::geteuid() != 0) GTEST_SKIP() << "changer le propriétaire d'un socket demande root";
  DiscordFactice etranger(socket(0), {});
  // Root could connect to this socket all the same, so nothing but the check of its owner makes
  // the search skip it.
  ASSERT_EQ(::chown(socket(0).c_str(), 65534, 65534), 0);
  DiscordFactice mien(socket(1), {});
  auto lien = ouvrir();
  ASSERT_NE(lien, nullptr);
  EXPECT_EQ(lien->chemin(), socket(1));
  // The owner is checked before connecting, so the foreign socket sees no connection.
  EXPECT_EQ(etranger.connexions(), 0);
}

TEST_F(LienDiscordTest, IgnoreCeQuiNEstPasUnSocket) {
  { std::FILE* f = std::fopen(socket(0).c_str(), "w"); std::fclose(f); }
  EXPECT_EQ(ouvrir(), nullptr);
}

TEST(DossiersDiscord, SuitLEnvironnement) {
  {
    // The final slash must go before the sub-folders are appended, or the paths would contain a
    // double slash.
    test::VariableTemporaire runtime("XDG_RUNTIME_DIR", "/run/user/1000/");
    test::VariableTemporaire tmp("TMPDIR", "/var/tmp");
    std::vector<std::string> attendus = {"/run/user/1000",
                                         "/run/user/1000/app/com.discordapp.Discord",
                                         "/run/user/1000/app/com.discordapp.DiscordCanary",
                                         "/run/user/1000/snap.discord",
                                         "/run/user/1000/snap.discord-canary",
                                         "/var/tmp",
                                         "/tmp"};
    EXPECT_EQ(dossiers_discord(), attendus);
  }
  test::VariableTemporaire runtime("XDG_RUNTIME_DIR", std::nullopt);
  // Without its slash this equals the fixed /tmp entry, so the two merge into one.
  test::VariableTemporaire tmp("TMPDIR", "/tmp/");
  EXPECT_EQ(dossiers_discord(), std::vector<std::string>{"/tmp"});
}

}  // namespace
}  // namespace hd
