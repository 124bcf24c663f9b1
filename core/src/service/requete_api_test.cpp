/*
 * Checks the helpers on their own, then appeler_api against a scripted local service. Most cases
 * queue an answer, make the call, and compare both the result and what the service received. The
 * number of requests counts as much as the result: it shows that a call went out once, or not at
 * all. The redirect test binds answers to paths with sur, because one call could lead to a second
 * request.
 */
#include "service/requete_api.hpp"

#include <gtest/gtest.h>

#include "outils/lecture_json.hpp"

#include "service/service_factice_test.hpp"

namespace hd {
namespace {

using faux::ReponseScriptee;
using faux::ServiceFactice;

// An answer labelled as JSON unless told otherwise, so the table can name a type just where it
// differs.
ReponseScriptee brute(int statut, std::string corps, std::optional<std::string> type = "application/json") {
  return ReponseScriptee::brute(statut, std::move(corps), std::move(type));
}

// The base supplies the running service; requete gives a valid GET with a token, and each test
// changes only the part it is about.
class AppelerApi : public test::AvecServiceFactice {
 protected:

  RequeteApi requete(std::string chemin = "/api/moi") {
    RequeteApi r;
    r.chemin = std::move(chemin);
    r.jeton = "jeton-secret";
    return r;
  }
};

// The reserved characters, "%" itself and non-ASCII bytes are escaped. Dots are escaped only when
// they make up the whole text as "." or "..": "..." and "a.." are ordinary names.
TEST(EncoderSegment, GardeLesNonReservesEtEchappeLeReste) {
  struct Cas {
    std::string entree, sortie;
  } cas[] = {
      {"Zoé M.", "Zo%C3%A9%20M."}, {"a~b_c-d.e", "a~b_c-d.e"}, {"50%", "50%25"}, {"", ""},
      {"a/b+c&d?e#f", "a%2Fb%2Bc%26d%3Fe%23f"}, {" x ", "%20x%20"},
      // Dot segments stay segments.
      {".", "%2E"}, {"..", "%2E%2E"}, {"...", "..."}, {"a..", "a.."},
  };
  for (const auto& c : cas) EXPECT_EQ(encoder_segment(c.entree), c.sortie) << c.entree;
}

// 599 has no standard phrase, so the fixed text in angle brackets takes its place.
TEST(TexteStatut, PhraseStandardOuInconnue) {
  EXPECT_EQ(texte_statut(404), "Erreur 404 Not Found");
  EXPECT_EQ(texte_statut(502), "Erreur 502 Bad Gateway");
  EXPECT_EQ(texte_statut(599), "Erreur 599 <unknown status code>");
}

// Goes through the three states in turn: no session, a session, then a poisoned lock.
TEST(LireJeton, SansSessionOuVerrouEmpoisonne) {
  EtatCompte etat;
  EXPECT_EQ(lire_jeton(etat).erreur().texte, "Non connecté.");
  **etat.session.prendre() = Session{"t", "p"};
  EXPECT_EQ(lire_jeton(etat).valeur(), "t");
  // A session was set above, yet the lock's failure wins, because lire_jeton tests the guard
  // first.
  etat.session.empoisonner();
  EXPECT_EQ(lire_jeton(etat).erreur().texte, "état interne corrompu");
}

TEST_F(AppelerApi, EnvoieMethodeCheminJetonEtCorpsSeulementSiPresent) {
  auto r = requete("/api/dex?profil=7");
  r.methode = Methode::post;
  // The keys are given as b then a and leave as a then b, and the null member is kept.
  r.corps = Json{{"b", 1}, {"a", nullptr}};
  ASSERT_TRUE(appeler_api(r));
  r = requete("/api/sessions/3");
  r.methode = Methode::supprimer;
  ASSERT_TRUE(appeler_api(r));
  r = requete("/api/import");
  r.methode = Methode::post;
  // A present null is a body: it is sent as the four letters "null", whereas the DELETE before it
  // sends nothing.
  r.corps = Json(nullptr);
  ASSERT_TRUE(appeler_api(r));

  auto recues = service.requetes();
  ASSERT_EQ(recues.size(), 3u);
  EXPECT_EQ(recues[0].methode, "POST");
  EXPECT_EQ(recues[0].cible, "/api/dex?profil=7");
  EXPECT_EQ(recues[0].en_tete("authorization"), "Bearer jeton-secret");
  EXPECT_EQ(recues[0].en_tete("content-type"), "application/json");
  EXPECT_EQ(recues[0].corps, R"({"a":null,"b":1})");
  EXPECT_EQ(recues[1].methode, "DELETE");
  // Without a body there is no Content-Type either.
  EXPECT_EQ(recues[1].en_tete("content-type"), std::nullopt);
  EXPECT_EQ(recues[1].corps, "");
  EXPECT_EQ(recues[2].corps, "null");
}

// The path is sent as written, so a raw ".." reaches the service unreduced. The second call shows
// how user text must be prepared to remain a plain segment.
TEST_F(AppelerApi, LesSegmentsPointNeSontJamaisReduits) {
  ASSERT_TRUE(appeler_api(requete("/api/dresseurs/../profils")));
  ASSERT_TRUE(appeler_api(requete("/api/dresseurs/" + encoder_segment("..") + "/profils")));
  auto recues = service.requetes();
  ASSERT_EQ(recues.size(), 2u);
  EXPECT_EQ(recues[0].cible, "/api/dresseurs/../profils");
  EXPECT_EQ(recues[1].cible, "/api/dresseurs/%2E%2E/profils");
}

// One row per kind of answer, from status and body to the exact result. The rows pair up: the same
// fault in a 2xx and in a refusal gives different failures, since only a 2xx body has to be
// readable.
TEST_F(AppelerApi, TableDesReponses) {
  struct Cas {
    const char* nom;
    ReponseScriptee reponse;
    // A row sets either valeur or texte; the loop expects success when valeur is present and a
    // failure otherwise. Rows that leave genre out expect the plain status failure.
    std::optional<Json> valeur;      // success
    std::optional<std::string> texte;  // failure
    ErreurApi::Genre genre = ErreurApi::Genre::statut;
  };
  // The body would be valid JSON if it arrived whole, so the failure can come only from the cut.
  // At 200 it reads as unreachable, at 500 the status is still reported.
  auto tronquee = [](int statut) {
    auto r = brute(statut, R"({"captures":["bulbasaur","ivysaur","venusaur"],"fin":true})");
    r.mode = ReponseScriptee::Mode::tronquee;
    return r;
  };
  const std::string illisible(kTexteReponseIllisible);
  Cas cas[] = {
      {"2xx vide", brute(200, ""), Json(nullptr), {}},
      {"204", brute(204, "", std::nullopt), Json(nullptr), {}},
      {"2xx objet", brute(201, R"({"b":[2,1],"a":{"d":1,"c":2}})"), Json::parse(R"({"a":{"c":2,"d":1},"b":[2,1]})"), {}},
      {"2xx avec erreur", brute(200, R"({"erreur":"x"})"), Json{{"erreur", "x"}}, {}},
      {"2xx blancs", brute(200, "  \n"), {}, illisible, ErreurApi::Genre::reponse_illisible},
      {"2xx pas JSON", brute(200, "<html>", "text/html"), {}, illisible, ErreurApi::Genre::reponse_illisible},
      {"2xx portail", brute(200, "<!DOCTYPE html><title>Wi-Fi</title>", "text/html"), {}, illisible,
       ErreurApi::Genre::reponse_illisible},
      {"2xx JSON coupé", brute(200, R"({"captures":["bulba)"), {}, illisible, ErreurApi::Genre::reponse_illisible},
      {"2xx UTF-8 invalide", brute(200, "\"\xC3\x28\""), {}, illisible, ErreurApi::Genre::reponse_illisible},
      {"2xx tronquee", tronquee(200), {}, "API injoignable. Vérifie ta connexion.", ErreurApi::Genre::injoignable},
      {"401 avec erreur", brute(401, R"({"erreur":"expirée"})"), {}, "SESSION_INVALIDE", ErreurApi::Genre::session_invalide},
      {"400 erreur vide", brute(400, R"({"erreur":""})"), {}, "", ErreurApi::Genre::refus},
      {"400 erreur texte", brute(400, R"({"erreur":"Pseudo déjà pris."})"), {}, "Pseudo déjà pris.", ErreurApi::Genre::refus},
      {"400 erreur nombre", brute(400, R"({"erreur":12})"), {}, "Erreur 400 Bad Request"},
      {"400 sans erreur", brute(400, R"({"message":"non"})"), {}, "Erreur 400 Bad Request"},
      {"400 tableau", brute(400, R"(["erreur"])"), {}, "Erreur 400 Bad Request"},
      {"502 html", brute(502, "<h1>Bad gateway</h1>", "text/html"), {}, "Erreur 502 Bad Gateway"},
      {"599", brute(599, ""), {}, "Erreur 599 <unknown status code>"},
      {"500 tronquee", tronquee(500), {}, "Erreur 500 Internal Server Error"},
      {"2xx 100 000 niveaux", brute(200, std::string(100000, '[') + std::string(100000, ']')), {},
       illisible, ErreurApi::Genre::reponse_illisible},
      {"400 100 000 niveaux", brute(400, std::string(100000, '{') + R"("erreur":"x")" + std::string(100000, '}')), {},
       "Erreur 400 Bad Request"},
  };
  // Each row queues its own answer just before its call, so a row that sent nothing would leave
  // its answer for the next one.
  for (auto& c : cas) {
    service.ensuite(c.reponse);
    auto resultat = appeler_api(requete());
    if (c.valeur) {
      ASSERT_TRUE(resultat) << c.nom << ": " << resultat.erreur().texte;
      EXPECT_EQ(resultat.valeur(), *c.valeur) << c.nom;
    } else {
      ASSERT_FALSE(resultat) << c.nom;
      EXPECT_EQ(resultat.erreur().genre, c.genre) << c.nom;
      EXPECT_EQ(resultat.erreur().texte, *c.texte) << c.nom;
    }
  }
  // One request per row: no answer, not even a 5xx or a cut body, makes the call try again.
  EXPECT_EQ(service.requetes().size(), std::size(cas));
}

// Two ways to get no answer, a service that accepts the request and stays silent and one that has
// stopped, both end as injoignable.
TEST_F(AppelerApi, ServeurMuetOuAbsentEstInjoignable) {
  auto muet = brute(200, "{}");
  muet.mode = ReponseScriptee::Mode::silencieuse;
  service.ensuite(muet);
  // Long enough for the request to reach the service on a loaded machine.
  auto resultat = appeler_api(requete(), std::chrono::milliseconds(2000));
  // The request went out and the limit, not a refusal, ended it.
  EXPECT_EQ(service.requetes().size(), 1u);
  ASSERT_FALSE(resultat);
  EXPECT_EQ(resultat.erreur().texte, "API injoignable. Vérifie ta connexion.");

  // The address is copied before the service stops, then given to HATCHERYDEN_API, so the last
  // call aims at a place where nothing listens any more.
  std::string origine = service.origine();
  service.arreter();
  test::VariableTemporaire ailleurs("HATCHERYDEN_API", origine);
  resultat = appeler_api(requete());
  ASSERT_FALSE(resultat);
  EXPECT_EQ(resultat.erreur().genre, ErreurApi::Genre::injoignable);
}

TEST_F(AppelerApi, RedirectionsSeulementVersHttps) {
  // A second service stands as the redirect's target, so that a followed redirect would leave a
  // trace in its requests.
  ServiceFactice cible;
  auto vers = [](const std::string& adresse) {
    auto r = brute(302, "");
    r.en_tetes.emplace_back("Location", adresse);
    return r;
  };
  // The answer is tied to the path, so it does not depend on how many requests the call makes.
  service.sur("GET", "/api/moi", vers(cible.origine() + "/api/moi"));
  auto resultat = appeler_api(requete());
  ASSERT_FALSE(resultat);
  EXPECT_EQ(resultat.erreur().texte, "API injoignable. Vérifie ta connexion.");
  // The failure alone would not prove this: the target must not have been contacted at all.
  EXPECT_TRUE(cible.requetes().empty());

  // Even back to the same loopback origin: plain http is never a redirect's target.
  service.sur("GET", "/api/ancien", vers("/api/moi"));
  EXPECT_FALSE(appeler_api(requete("/api/ancien")));
  // One request for each call. Had the second redirect been followed, /api/moi would have been
  // asked again and the count would be 3.
  EXPECT_EQ(service.requetes().size(), 2u);
}

// The line break makes en_tete_autorisation return nullopt, so appeler_api stops before the
// exchange.
TEST_F(AppelerApi, UnJetonQuiNePeutEtreUnEnTeteNePartPas) {
  auto r = requete();
  r.jeton = "abc\r\nX-Injecte: 1";
  auto resultat = appeler_api(r);
  ASSERT_FALSE(resultat);
  EXPECT_EQ(resultat.erreur().texte, "API injoignable. Vérifie ta connexion.");
  // The message must not repeat any part of the token, since it may be shown.
  EXPECT_EQ(resultat.erreur().texte.find("abc"), std::string::npos);
  EXPECT_TRUE(service.requetes().empty());
}

}  // namespace
}  // namespace hd
