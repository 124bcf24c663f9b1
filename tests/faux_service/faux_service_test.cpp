// The fake's own scripting routes, as the page and end-to-end lanes drive the program.
#include "faux_service.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

namespace hd::faux {
namespace {

// Follows the priority of replies from route to queue to default, then checks what was recorded.
TEST(ServiceFacticePilote, ScriptsRoutesFileEtRequetesEnregistrees) {
  ServiceFactice service(0, true);
  httplib::Client client("127.0.0.1", service.port());
  ASSERT_TRUE(client.Post("/__faux/sur",
                          R"({"methode":"GET","chemin":"/api/moi","reponse":{"statut":200,"corps":{"pseudo":"Zoé"}}})",
                          "application/json"));
  // Queued before the calls to /api/moi, yet they do not use it up, because a scripted route comes
  // first.
  ASSERT_TRUE(client.Post("/__faux/ensuite", R"({"statut":418,"corps":"thé","type":null})", "application/json"));

  // The route was scripted without a query and still matches; the recorded target below keeps the
  // query.
  auto moi = client.Get("/api/moi?x=1");
  ASSERT_TRUE(moi);
  EXPECT_EQ(moi->status, 200);
  EXPECT_EQ(moi->body, R"({"pseudo":"Zoé"})");
  EXPECT_EQ(client.Get("/api/moi")->status, 200);  // a route answers every call
  // No route fits this method and path, so it takes the queued 418.
  auto autre = client.Post("/api/autre", "corps", "text/plain");
  ASSERT_TRUE(autre);
  EXPECT_EQ(autre->status, 418);
  EXPECT_EQ(client.Get("/api/encore")->body, "{}");  // the queue is spent: the default

  auto liste = client.Get("/__faux/requetes");
  ASSERT_TRUE(liste);
  auto requetes = nlohmann::json::parse(liste->body);
  // Two calls to /api/moi, one to /api/autre and one to /api/encore; the piloting calls are left
  // out.
  ASSERT_EQ(requetes.size(), 4u);
  EXPECT_EQ(requetes[0]["cible"], "/api/moi?x=1");
  EXPECT_EQ(requetes[2]["methode"], "POST");
  EXPECT_EQ(requetes[2]["corps"], "corps");
  // The client sends "Content-Type"; names are recorded in lower case.
  EXPECT_EQ(requetes[2]["en_tetes"]["content-type"], "text/plain");

  ASSERT_TRUE(client.Post("/__faux/oublier", "", "application/json"));
  EXPECT_EQ(client.Get("/__faux/requetes")->body, "[]");
  EXPECT_EQ(client.Post("/__faux/inconnue", "{}", "application/json")->status, 404);
  // Unreadable JSON is refused before the route is looked at.
  EXPECT_EQ(client.Post("/__faux/ensuite", "pas du JSON", "application/json")->status, 400);
}

// Plays the whole sign-in: redirect with a code, exchange with a wrong and then a right verifier,
// reuse, and refusal.
TEST(ServiceFacticePilote, ConnexionRenvoieVersLEcouteEtVerifieLeVerifieur) {
  ServiceFactice service(0, true);
  httplib::Client client("127.0.0.1", service.port());
  // RFC 7636's example pair.
  auto discord = client.Get("/auth/discord?app=8731&defi=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&nonce=n0");
  ASSERT_TRUE(discord);
  EXPECT_EQ(discord->status, 302);
  std::string retour = discord->get_header_value("Location");
  ASSERT_TRUE(retour.starts_with("http://127.0.0.1:8731/?code=")) << retour;
  ASSERT_TRUE(retour.ends_with("&nonce=n0")) << retour;
  std::string code = retour.substr(28, retour.find('&') - 28);

  auto faux_verifieur = client.Post("/auth/echange", nlohmann::json{{"code", code}, {"verifieur", "x"}}.dump(),
                                    "application/json");
  EXPECT_EQ(faux_verifieur->status, 400);
  // The failed exchange used up the first code, so a second sign-in is needed to try the right
  // verifier.
  auto discord2 = client.Get("/auth/discord?app=8731&defi=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&nonce=n0");
  std::string retour2 = discord2->get_header_value("Location");
  std::string code2 = retour2.substr(28, retour2.find('&') - 28);
  // Set after the second code was given, and still the identity the exchange returns.
  ASSERT_TRUE(client.Post("/__faux/connexion", R"({"jeton":"t","pseudo":"Zoé"})", "application/json"));
  auto echange = client.Post(
      "/auth/echange", nlohmann::json{{"code", code2}, {"verifieur", "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"}}.dump(),
      "application/json");
  EXPECT_EQ(echange->status, 200);
  EXPECT_EQ(nlohmann::json::parse(echange->body), (nlohmann::json{{"jeton", "t"}, {"pseudo", "Zoé"}}));
  // A code serves once.
  auto encore = client.Post(
      "/auth/echange", nlohmann::json{{"code", code2}, {"verifieur", "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"}}.dump(),
      "application/json");
  EXPECT_EQ(encore->status, 400);

  // With an error set, the redirect carries it in place of a code, and the nonce is kept so the
  // program can match the answer to its request.
  ASSERT_TRUE(client.Post("/__faux/connexion", R"({"erreur":"refus"})", "application/json"));
  EXPECT_EQ(client.Get("/auth/discord?app=8731&defi=d&nonce=n0")->get_header_value("Location"),
            "http://127.0.0.1:8731/?erreur=refus&nonce=n0");
}

// Each step depends on the one before: the entry added first is the one later refused as a
// duplicate, switched off and deleted.
TEST(ServiceFacticePilote, GardeLaListeDesAccesEntreLesAppels) {
  ServiceFactice service(0, true);
  httplib::Client client("127.0.0.1", service.port());
  // Asks the service again at each use, so every check sees the list as it is then.
  auto liste = [&] { return nlohmann::json::parse(client.Get("/api/pw/acces")->body); };
  EXPECT_EQ(liste(), nlohmann::json::array());
  ASSERT_EQ(client.Post("/api/pw/acces", R"({"discordId":"123456789012345678","libelle":"utilisateur 9"})",
                        "application/json")->status, 200);
  // The same discordId again is a conflict, even with another label.
  EXPECT_EQ(client.Post("/api/pw/acces", R"({"discordId":"123456789012345678","libelle":""})", "application/json")->status,
            409);
  EXPECT_EQ(client.Post("/api/pw/acces", R"({"discordId":"12a","libelle":""})", "application/json")->status, 400);
  // Compared as parsed JSON, so key order and spacing do not matter. The single entry also shows
  // that the two refused calls added nothing.
  EXPECT_EQ(liste(), nlohmann::json::parse(R"([{"actif":true,"discord_id":"123456789012345678","id":1,)"
                                           R"("libelle":"utilisateur 9","pseudo":null,"vu_le":null}])"));
  ASSERT_EQ(client.Patch("/api/pw/acces/1", R"({"actif":false})", "application/json")->status, 200);
  EXPECT_EQ(liste()[0]["actif"], false);
  // Only entry 1 exists; an unknown id gives 404 and leaves the list alone.
  EXPECT_EQ(client.Delete("/api/pw/acces/2")->status, 404);
  ASSERT_EQ(client.Delete("/api/pw/acces/1")->status, 200);
  EXPECT_EQ(liste(), nlohmann::json::array());
  EXPECT_EQ(client.Get("/api/pw/acces/dresseurs?q=x")->body, "[]");
}

// Adventure 3 is the default and starts without a save, while 4 starts with one, so the two can be
// told apart throughout.
TEST(ServiceFacticePilote, GardeLaDerniereSauvegardeDeChaqueAventure) {
  ServiceFactice service(0, true);
  httplib::Client client("127.0.0.1", service.port());
  // Off by default: the scripted default answers.
  EXPECT_EQ(client.Get("/api/dex?profil=3")->body, "{}");
  ASSERT_EQ(client.Post("/__faux/sauvegardes", R"({"defaut":3,"saves":{"4":{"captures":["eevee"]}}})",
                        "application/json")->status, 200);

  // No "profil" in the query means adventure 3, which has no save yet: the kept saves answer 404,
  // where the default reply would have been 200.
  auto aucune = client.Get("/api/dex");
  EXPECT_EQ(aucune->status, 404);
  EXPECT_EQ(nlohmann::json::parse(aucune->body)["erreur"], "Aucun dex pour ce profil.");
  // The answer gives the sizes of the two arrays: two captures, one shiny.
  auto ecrite = client.Post("/api/dex", R"({"captures":["mew","ditto"],"shiny":["mew"]})", "application/json");
  EXPECT_EQ(nlohmann::json::parse(ecrite->body), nlohmann::json::parse(R"({"profilId":3,"captures":2,"shiny":1})"));
  EXPECT_EQ(nlohmann::json::parse(client.Get("/api/dex?profil=3")->body)["captures"].size(), 2u);
  // An empty object is a valid save and replaces the one holding "eevee".
  EXPECT_EQ(nlohmann::json::parse(client.Post("/api/dex?profil=4", "{}", "application/json")->body)["profilId"], 4);
  // Refused without touching the save: adventure 4 still reads "{}" further down.
  EXPECT_EQ(client.Post("/api/dex?profil=4", "pas du JSON", "application/json")->status, 400);
  // Only the key itself names the adventure.
  EXPECT_EQ(nlohmann::json::parse(client.Get("/api/dex?xprofil=4")->body)["captures"].size(), 2u);
  EXPECT_EQ(client.Get("/api/dex?xprofil=3&profil=4")->body, "{}");
  // A scripted route still wins over the kept save.
  ASSERT_TRUE(client.Post("/__faux/sur", R"({"methode":"GET","chemin":"/api/dex","reponse":{"corps":{"dex":{}}}})",
                          "application/json"));
  EXPECT_EQ(client.Get("/api/dex?profil=3")->body, R"({"dex":{}})");
  ASSERT_TRUE(client.Post("/__faux/sans", R"({"methode":"GET","chemin":"/api/dex"})", "application/json"));
  // Removing the route brings back the save written earlier, so the route only hid it.
  EXPECT_EQ(nlohmann::json::parse(client.Get("/api/dex?profil=3")->body)["shiny"], nlohmann::json::array({"mew"}));
  // Ids are numbers inside the service and become string keys here, as JSON requires.
  EXPECT_EQ(nlohmann::json::parse(client.Get("/__faux/sauvegardes")->body),
            nlohmann::json::parse(R"({"3":{"captures":["mew","ditto"],"shiny":["mew"]},"4":{}})"));
}

}  // namespace
}  // namespace hd::faux
