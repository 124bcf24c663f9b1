/*
 * Checks the shortened texts, nonces and payloads, then the path from a call or command down to
 * the socket. The fixture keeps one Presence whose link lasts from call to call within a test, so
 * what a call finds depends on those before it. Most of its tests talk to a fake Discord in a
 * temporary folder. The last two go through the dispatcher with shared states, and the final one
 * uses a bare listening socket, so that the test itself decides when the greeting ends.
 */
#include "presence/presence.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <regex>

#include "commandes/aiguillage.hpp"
#include "commandes/table_commandes.hpp"
#include "presence/discord_factice_test.hpp"
#include "outils/environnement_test.hpp"
#include "overlay/overlay.hpp"

namespace hd {
namespace {

using test::DiscordFactice;

TEST(AbregerTexte, CoupeA120OctetsSurUnCaractere) {
  const std::string lettres119(119, 'a');
  struct Cas {
    const char* nom;
    std::string texte;
    std::string attendu;
  };
  // Up to 120 bytes the text is returned untouched, blanks included. Beyond that the cut comes
  // first and the trimming second: 116 letters and 14 spaces are cut to 120 bytes, then lose 4
  // spaces. In "blancs Unicode retirés" the cut falls inside U+2009, which takes bytes 118 to 120,
  // so it moves back to 118; U+3000 then goes too, leaving 115. Blanks before a kept "b" stay.
  const Cas cas[] = {
      {"court, blancs gardés", std::string(97, 'a') + "   ", std::string(97, 'a') + "   "},
      {"120 octets exactement", std::string(118, 'a') + "  ", std::string(118, 'a') + "  "},
      {"é coupé à 120", lettres119 + "é", lettres119},
      {"blancs finaux après coupe", std::string(116, 'a') + std::string(14, ' '), std::string(116, 'a')},
      {"blancs seulement", std::string(130, ' '), ""},
      {"blanc Unicode avant la coupe", std::string(114, 'a') + "\u3000\u00A0" + std::string(10, 'b'),
       std::string(114, 'a') + "\u3000\u00A0" + "b"},
      {"blancs Unicode retirés", std::string(115, 'a') + "\u3000\u2009" + std::string(10, ' '), std::string(115, 'a')},
      {"emoji de 4 octets coupé", std::string(118, 'a') + "\U0001F31F", std::string(118, 'a')},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(abreger_texte(c.texte), c.attendu);
  }
}

TEST(NonceDiscord, Uuid4Frais) {
  // The fixed 4 and the [89ab] match the bits forced by nonce_discord: byte 6 lies in 0x40 to
  // 0x4F, byte 8 in 0x80 to 0xBF.
  const std::regex forme("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::string a = nonce_discord(), b = nonce_discord();
  EXPECT_TRUE(std::regex_match(a, forme)) << a;
  EXPECT_TRUE(std::regex_match(b, forme)) << b;
  EXPECT_NE(a, b);
}

TEST(ChargeActivite, CompacteEtTriee) {
  Etat etat{"Chasse \"Évoli\"", "Dans Écarlate"};
  EXPECT_EQ(charge_activite(&etat, 1700000000, 4242, "n"),
            R"({"args":{"activity":{"assets":{"large_image":"hatcheryden","large_text":"HatcheryDen"},)"
            R"("details":"Chasse \"Évoli\"","state":"Dans Écarlate","timestamps":{"start":1700000000}},"pid":4242},)"
            R"("cmd":"SET_ACTIVITY","nonce":"n"})");
  // The 130 spaces shrink to nothing, so "state" is left out, whereas an empty "details" keeps its
  // key.
  Etat sans_qui{"", std::string(130, ' ')};
  EXPECT_EQ(charge_activite(&sans_qui, 5, 1, "n"),
            R"({"args":{"activity":{"assets":{"large_image":"hatcheryden","large_text":"HatcheryDen"},)"
            R"("details":"","timestamps":{"start":5}},"pid":1},"cmd":"SET_ACTIVITY","nonce":"n"})");
  EXPECT_EQ(charge_activite(nullptr, 5, 1, "n"), R"({"args":{"activity":null,"pid":1},"cmd":"SET_ACTIVITY","nonce":"n"})");
}

TEST(ApplicationDiscord, DixNeufChiffres) {
  // Checks the shape alone, not whether Discord knows the identifier.
  EXPECT_TRUE(std::regex_match(std::string(kApplicationDiscord), std::regex("[0-9]{19}")));
}

class PresenceTest : public ::testing::Test {
 protected:
  // The program's own limits: every fake here answers or closes at once, and a shorter greeting
  // limit failed the greeting on a loaded machine.
  void SetUp() override { acces_.dossiers = {dossier_}; }

  std::string socket(int n) const { return dossier_ + "/discord-ipc-" + std::to_string(n); }

  // The payload with its nonce replaced, after checking it is compact with sorted keys.
  static Json sans_nonce(const std::string& charge) {
    Json j = Json::parse(charge);
    // The parsed object keeps its keys sorted and dump() adds no spaces, so a payload in any other
    // form would come back different.
    EXPECT_EQ(j.dump(), charge);
    EXPECT_EQ(j.at("nonce").get<std::string>().size(), 36u);
    // The nonce is random; a fixed value lets whole payloads be compared.
    j["nonce"] = "n";
    return j;
  }

  // Must stay declared before dossier_, whose initialiser reads the path from it.
  test::DossierTemporaire temporaire_;
  std::string dossier_ = temporaire_.chemin().string();
  AccesDiscord acces_;
  Presence presence_{1700000000};
};

TEST_F(PresenceTest, SalueEnvoieLActivitePuisLEfface) {
  DiscordFactice discord(socket(0), {});
  const Etat etat{"Chasse", ""};
  ASSERT_TRUE(presence_maj(presence_, etat, acces_));
  presence_effacer(presence_);
  auto trames = discord.trames(3);
  ASSERT_EQ(trames.size(), 3u);
  EXPECT_EQ(trames[0].opcode, kOpcodePoignee);
  EXPECT_EQ(trames[0].charge, R"({"client_id":")" + std::string(kApplicationDiscord) + R"(","v":1})");
  EXPECT_EQ(trames[1].opcode, kOpcodeTrame);
  EXPECT_EQ(sans_nonce(trames[1].charge),
            Json::parse(charge_activite(&etat, 1700000000, ::getpid(), "n")));
  // An empty "qui" leaves no "state" key in the frame sent.
  EXPECT_FALSE(Json::parse(trames[1].charge)["args"]["activity"].contains("state"));
  EXPECT_EQ(trames[2].opcode, kOpcodeTrame);
  EXPECT_EQ(sans_nonce(trames[2].charge), Json::parse(charge_activite(nullptr, 1700000000, ::getpid(), "n")));
  // Clearing draws its own nonce instead of reusing that of the update.
  EXPECT_NE(Json::parse(trames[1].charge)["nonce"], Json::parse(trames[2].charge)["nonce"]);
  // The greeting, the update and the clearing all went over one connection.
  EXPECT_EQ(discord.connexions(), 1);
}

TEST_F(PresenceTest, EffacerSansLienNEnvoieRien) {
  DiscordFactice discord(socket(0), {});
  presence_effacer(presence_);
  // A client is listening, so a clearing call that connected would be counted here.
  EXPECT_EQ(discord.connexions(), 0);
  ASSERT_TRUE(presence_maj(presence_, {"a", "b"}, acces_));
  EXPECT_TRUE(presence_maj(presence_, {"c", "d"}, acces_));
  // One greeting and two updates: the second update reuses the link and does not greet again.
  EXPECT_EQ(discord.trames(3).size(), 3u);
  EXPECT_EQ(discord.connexions(), 1);
}

TEST_F(PresenceTest, DiscordAbsentPuisFermePuisRelance) {
  // No socket exists yet; the failure must not prevent later calls from opening a link.
  EXPECT_FALSE(presence_maj(presence_, {"a", ""}, acces_));
  {
    DiscordFactice discord(socket(1), {});
    ASSERT_TRUE(presence_maj(presence_, {"a", ""}, acces_));
    discord.arreter();
    // The link still looks open until this write fails. The call then drops it and returns false
    // without reconnecting.
    EXPECT_FALSE(presence_maj(presence_, {"b", ""}, acces_));
    EXPECT_EQ(**presence_.client.prendre(), nullptr);
  }
  // The client comes back under number 0 instead of 1, so the next update has to search the
  // folders afresh.
  DiscordFactice relance(socket(0), {});
  EXPECT_TRUE(presence_maj(presence_, {"c", ""}, acces_));
  EXPECT_EQ(relance.trames(2).size(), 2u);
}

TEST_F(PresenceTest, SalutationIllisibleNeGardeRien) {
  DiscordFactice discord(socket(0), {trame_discord(1, "pas du JSON"), false});
  EXPECT_FALSE(presence_maj(presence_, {"a", ""}, acces_));
  // A link whose greeting failed must not be stored, or the next update would write to it.
  EXPECT_EQ(**presence_.client.prendre(), nullptr);
}

TEST_F(PresenceTest, VerrouEmpoisonne) {
  DiscordFactice discord(socket(0), {});
  // The fake is ready to accept, so zero connections show that both calls stopped at the lock.
  presence_.client.empoisonner();
  EXPECT_FALSE(presence_maj(presence_, {"a", ""}, acces_));
  presence_effacer(presence_);
  EXPECT_EQ(discord.connexions(), 0);
}

// The six rows answer through the dispatcher, with the page's Discord found through the environment.
TEST_F(PresenceTest, LignesDeLaTable) {
  DiscordFactice discord(socket(0), {});
  // The dispatcher is given no folders here, so the fake must be reachable through the
  // environment. The variable has to be set before the first command runs.
  test::VariableTemporaire runtime("XDG_RUNTIME_DIR", dossier_);
  auto etats = std::make_shared<EtatsPartages>();
  etats->gerer(std::make_shared<Presence>(7));
  etats->gerer(std::make_shared<Overlay>());
  struct Cas {
    const char* nom;
    const char* arguments;
    Json attendu;
  };
  // The order counts. The first clearing finds no link and sends nothing, the update opens one,
  // and the second clearing uses it: greeting, activity and clearing make the three frames checked
  // at the end. The extra key "autre" must be ignored.
  const Cas cas[] = {
      {"presence_effacer", "{}", nullptr},
      {"presence_maj", R"({"etat":{"quoi":"Accueil","qui":"","autre":1}})", true},
      {"presence_effacer", "{}", nullptr},
      {"overlay_adresse", "{}", ""},
      {"overlay_etat", R"({"etat":{"actif":true}})", true},
      {"overlay_etat", R"({"etat":null})", true},
      {"overlay_arreter", "{}", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::promise<Reponse> recue;
    auto poignee = std::make_shared<PoigneeReponse>([&](const Reponse& r) { recue.set_value(r); });
    ASSERT_TRUE(aiguiller_commande({c.nom, Json::parse(c.arguments), poignee, etats}));
    // Gives up the test's own reference, so that the handle lives just as long as the command side
    // keeps it.
    poignee.reset();
    // Waits for the answer, which may come from another thread.
    Reponse r = recue.get_future().get();
    EXPECT_TRUE(r.reussie) << r.valeur;
    EXPECT_EQ(r.valeur, c.attendu);
  }
  EXPECT_EQ(discord.trames(3).size(), 3u);
}

// A Discord client that accepts and never answers holds the presence, never the window: a
// command of the window is answered meanwhile, and the presence calls keep their order.
TEST_F(PresenceTest, UnDiscordMuetNeRetientPasLaFenetre) {
  int ecoute = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  // The structure starts zeroed and the copy stops one byte short, so the path stays terminated.
  std::strncpy(adresse.sun_path, socket(0).c_str(), sizeof adresse.sun_path - 1);
  ASSERT_EQ(::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(::listen(ecoute, 4), 0);
  // Only the end of this test ends the greeting.
  acces_.limites.reponse = std::chrono::minutes(10);

  std::mutex verrou;
  std::vector<std::string> ordre;
  std::condition_variable fini;
  auto noter = [&](std::string nom) {
    // The name is copied because the handle outlives this call. The rest is captured by reference,
    // so the test must not end before its three answers are in; the mutex is there because they
    // may come from several threads.
    return std::make_shared<PoigneeReponse>([&, nom](const Reponse& r) {
      std::lock_guard<std::mutex> g(verrou);
      ordre.push_back(nom + "=" + r.valeur.dump());
      fini.notify_all();
    });
  };
  auto etats = std::make_shared<EtatsPartages>();
  etats->gerer(std::make_shared<Presence>(7));
  etats->gerer(std::make_shared<Overlay>());
  Ordonnanceur ordonnanceur(2, 2);
  // The rows get the fixture's access, with its ten-minute reply limit, in place of the one built
  // from the environment.
  auto lignes = lignes_presence(ordonnanceur, [this] { return acces_; });
  for (auto& l : lignes_overlay()) lignes.push_back(std::move(l));
  TableCommandes table(std::move(lignes));

  ASSERT_TRUE(aiguiller_commande({"presence_maj", Json::parse(R"({"etat":{"quoi":"a","qui":""}})"),
                                  noter("presence_maj"), etats}, table, ordonnanceur));
  // Returns once the update has connected. From here on it waits for a reply that does not come,
  // holding the lock of the presence.
  int accepte = ::accept(ecoute, nullptr, nullptr);
  ASSERT_GE(accepte, 0);
  ASSERT_TRUE(aiguiller_commande({"overlay_adresse", Json::object(), noter("overlay_adresse"), etats}, table,
                                 ordonnanceur));
  ASSERT_TRUE(aiguiller_commande({"presence_effacer", Json::object(), noter("presence_effacer"), etats}, table,
                                 ordonnanceur));
  {
    std::lock_guard<std::mutex> g(verrou);
    // Checked without waiting: the overlay must have answered by the time its dispatch returned,
    // while both presence commands are still pending.
    EXPECT_EQ(ordre, std::vector<std::string>{"overlay_adresse=\"\""});
  }
  ::close(accepte);
  std::unique_lock<std::mutex> g(verrou);
  // The count is tested under the mutex before each sleep, so answers noted earlier are not
  // missed.
  fini.wait(g, [&] { return ordre.size() == 3; });
  // Closing the accepted connection makes the greeting fail, hence false for the update. The
  // clearing then finds no link and answers null.
  EXPECT_EQ(ordre, (std::vector<std::string>{"overlay_adresse=\"\"", "presence_maj=false", "presence_effacer=null"}));
  ::close(ecoute);
}

}  // namespace
}  // namespace hd
