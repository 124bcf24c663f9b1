/*
 * Drives the local HTTP bridge from the client's side, mostly over real loopback sockets. A
 * request passes through admission, the peer, host and token checks, routing and body validation;
 * an opening request is then emitted to the page as an event with an id and waits until the page
 * answers that id or the delay runs out. The tests play both ends: threads or raw sockets act as
 * clients, while the test body reads the recorded events and answers them. The last groups cover
 * the discovery file written at start and reduced at exit, and the commands through which the page
 * reaches the bridge.
 */
#include "minecraft/pont_serveur.hpp"

#include "commandes/aiguillage.hpp"
#include "minecraft/instance_ouverte.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "outils/client_http_factice_test.hpp"
#include "outils/dossiers.hpp"
#include "outils/environnement_test.hpp"

namespace hd {
namespace {

using namespace std::chrono_literals;

// 32 characters long: the token cases below cut it at 31 and put another last character on it, so
// a change of length here needs a change there too.
const std::string kJeton = "abcdefghijklmnopqrstuvwxyz012345";

using test::envoyer;
using test::ReponseBrute;

std::filesystem::path dossier_temporaire() {
  // mkdtemp writes the final name over the six X, so the template has to be a writable array and
  // not a pointer to a literal.
  char modele[] = "/tmp/hd-pont-XXXXXX";
  return ::mkdtemp(modele);
}

// Runs a whole bridge for one test: a listener on its own thread, plus callbacks that record what
// would go to the page and to the window. Event storage and the window counter are written from
// the bridge's threads, hence the lock; signal wakes a test waiting for an event.
struct BancPont {
  std::shared_ptr<Pont> pont = std::make_shared<Pont>(kJeton);
  std::shared_ptr<ApplicationPont> app = std::make_shared<ApplicationPont>();
  std::shared_ptr<EcouteurLoopback> serveur;
  std::thread fil;
  std::mutex verrou;
  std::condition_variable signal;
  std::vector<Json> evenements;
  int premiers_plans = 0;

  BancPont() {
    // Returning true tells the bridge that the page was reached, so the request goes on to wait
    // for its answer. EmissionRateeRepondDelaiSansAttendre puts a callback returning false in its
    // place to see the other outcome.
    app->emettre = [this](const std::string& nom, const Json& charge) {
      std::lock_guard<std::mutex> g(verrou);
      evenements.push_back(Json{{"nom", nom}, {"charge", charge}});
      signal.notify_all();
      return true;
    };
    app->mettre_au_premier_plan = [this] {
      std::lock_guard<std::mutex> g(verrou);
      ++premiers_plans;
    };
    // Bounds how long an opening request waits for the page. Tests that let it expire shorten it,
    // and those that must keep slots occupied lengthen it.
    app->attente_ouvrir = 2s;
    // Port 0 lets the system pick a free port, so tests don't collide with a running copy. The
    // number is then stored in the bridge before the thread starts, since requests are checked
    // against the port in their Host header.
    serveur = EcouteurLoopback::lier(0);
    **pont->port.prendre() = serveur->port();
    fil = std::thread([this] { ecouter_pont(*serveur, pont, app); });
  }
  // The order matters: closing the listener ends ecouter_pont, which lets the join return, and
  // only then are the requests still running waited for. Their callbacks use this object's lock,
  // vector and counter, which must outlive them.
  ~BancPont() {
    serveur->fermer();
    fil.join();
    while (pont->en_cours.load() != 0) std::this_thread::sleep_for(5ms);
  }

  // Builds a request that passes the host and token checks. Content-Length is added only for a
  // non-empty body, and en_plus must bring its own line endings because it is pasted in just
  // before the blank line that closes the head.
  std::string requete(const std::string& methode, const std::string& cible, const std::string& corps = "",
                      const std::string& en_plus = "") {
    std::string r = methode + " " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(serveur->port()) +
                    "\r\nX-HatcheryDen-Jeton: " + kJeton + "\r\n" + en_plus;
    if (!corps.empty()) r += "Content-Length: " + std::to_string(corps.size()) + "\r\n";
    return r + "\r\n" + corps;
  }
  ReponseBrute demander(const std::string& methode, const std::string& cible, const std::string& corps = "") {
    return envoyer(serveur->port(), requete(methode, cible, corps));
  }
  // Waits up to five seconds for the event of that zero-based rank, so rank 0 needs one recorded
  // event and rank 7 needs eight. It returns a copy taken under the lock, or a null Json when the
  // time runs out, which callers test with is_null.
  Json attendre_evenement(std::size_t rang) {
    std::unique_lock<std::mutex> g(verrou);
    signal.wait_for(g, 5s, [&] { return evenements.size() > rang; });
    return evenements.size() > rang ? evenements[rang] : Json();
  }
};

TEST(PontControles, PairHoteOrigineJeton) {
  BancPont b;
  std::string port = std::to_string(b.serveur->port());
  // Takes the headers as they are, without the host and token that requete adds, so that a case
  // can leave out or distort either one.
  auto brut = [&](const std::string& en_tetes) {
    return envoyer(b.serveur->port(), "GET /minecraft/statut HTTP/1.1\r\n" + en_tetes + "\r\n");
  };
  std::string jeton = "X-HatcheryDen-Jeton: " + kJeton + "\r\n";
  // A null corps means that only the status and the headers are compared. The two refusals differ
  // on purpose for the client: a bad host or an origin gets "interdit" alone, while a bad token
  // also gets the app's name, so the client can tell it found the right program with the wrong
  // token.
  struct Cas {
    const char* nom;
    std::string en_tetes;
    int statut;
    Json corps;
  } cas[] = {
      {"accepted", "Host: 127.0.0.1:" + port + "\r\n" + jeton, 200, Json()},
      {"host case folded", "Host: LOCALHOST:" + port + "\r\n" + jeton, 200, Json()},
      {"host without port", "Host: localhost\r\n" + jeton, 403, Json{{"erreur", "interdit"}}},
      {"host zero padded", "Host: 127.0.0.1:0" + port + "\r\n" + jeton, 403, Json{{"erreur", "interdit"}}},
      {"no host", jeton, 403, Json{{"erreur", "interdit"}}},
      {"origin null", "Host: 127.0.0.1:" + port + "\r\nOrigin: null\r\n" + jeton, 403, Json{{"erreur", "interdit"}}},
      {"no token", "Host: 127.0.0.1:" + port + "\r\n", 403, Json{{"app", "hatcheryden"}, {"erreur", "jeton"}}},
      {"short token", "Host: 127.0.0.1:" + port + "\r\nX-HatcheryDen-Jeton: abc\r\n", 403,
       Json{{"app", "hatcheryden"}, {"erreur", "jeton"}}},
      {"one byte changed", "Host: 127.0.0.1:" + port + "\r\nx-hatcheryden-jeton: " + kJeton.substr(0, 31) + "6\r\n",
       403, Json{{"app", "hatcheryden"}, {"erreur", "jeton"}}},
  };
  // The zero-padded port is numerically right and still refused, so the host is compared as text,
  // though without regard to case. In the last case 31 characters match and the final "5" becomes
  // "6", which shows that the comparison runs to the end of the token.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto r = brut(c.en_tetes);
    EXPECT_EQ(r.statut, c.statut);
    if (!c.corps.is_null()) {
      EXPECT_EQ(r.json(), c.corps);
    }
    EXPECT_NE(r.tete.find("Content-Type: application/json; charset=utf-8"), std::string::npos);
    EXPECT_NE(r.tete.find("Cache-Control: no-store"), std::string::npos);
  }
}

TEST(PontControles, PairLoopback) {
  auto v4 = [](const char* ip) {
    // sockaddr_storage is large enough and suitably aligned for both address families; the family
    // field set below is what tells the reader which layout to use.
    sockaddr_storage s{};
    auto* a = reinterpret_cast<sockaddr_in*>(&s);
    a->sin_family = AF_INET;
    inet_pton(AF_INET, ip, &a->sin_addr);
    return s;
  };
  auto v6 = [](const char* ip) {
    sockaddr_storage s{};
    auto* a = reinterpret_cast<sockaddr_in6*>(&s);
    a->sin6_family = AF_INET6;
    inet_pton(AF_INET6, ip, &a->sin6_addr);
    return s;
  };
  EXPECT_TRUE(pair_loopback(v4("127.0.0.2")));
  EXPECT_TRUE(pair_loopback(v6("::1")));
  EXPECT_FALSE(pair_loopback(v6("::ffff:127.0.0.1")));
  EXPECT_FALSE(pair_loopback(v4("10.0.0.1")));
}

TEST(PontRoutes, StatutEtInconnus) {
  BancPont b;
  // The query string takes no part in the choice of the route: "?x=1" gets the plain status. The
  // body is compared as text, which also fixes the order of its keys.
  auto statut = b.demander("GET", "/minecraft/statut?x=1");
  EXPECT_EQ(statut.statut, 200);
  EXPECT_EQ(statut.corps, R"({"app":"hatcheryden","pret":false,"protocole":1,"version":"0.47.0"})");
  // Paths are matched whole, so a trailing slash makes an unknown route, and a known path with the
  // wrong method gets the same 404 instead of a 405.
  for (auto [methode, cible] : {std::pair{"GET", "/minecraft/statut/"}, {"HEAD", "/minecraft/statut"},
                                {"GET", "/minecraft/ouvrir"}, {"PUT", "/minecraft/premier-plan"}}) {
    SCOPED_TRACE(std::string(methode) + " " + cible);
    auto r = b.demander(methode, cible);
    EXPECT_EQ(r.statut, 404);
    // HEAD must carry no body but announce the one GET would have: {"erreur":"inconnu"} is 20
    // bytes long.
    if (std::string(methode) == "HEAD") {
      EXPECT_EQ(r.corps, "");
      EXPECT_NE(r.tete.find("Content-Length: 20"), std::string::npos);  // what GET would carry
    } else {
      EXPECT_EQ(r.json(), (Json{{"erreur", "inconnu"}}));
    }
  }
  auto premier = b.demander("POST", "/minecraft/premier-plan");
  EXPECT_EQ(premier.corps, R"({"ok":true})");
  EXPECT_EQ(b.premiers_plans, 1);
}

TEST(PontOuvrir, Validation) {
  // A string in attendu is the error message and anything else is the object that would be relayed
  // to the page; the loop below uses that difference to pick the alternative it expects in
  // Validation.
  struct Cas {
    const char* corps;
    Json attendu;  // object relayed, or the message
  } cas[] = {
      {R"({"cible":"filtres"})", Json{{"cible", "filtres"}, {"generations", Json::array()}, {"lieux", Json::array()},
                                       {"raretes", Json::array()}, {"types", Json::array()}}},
      {R"({"cible":"accueil","x":1})", Json{{"cible", "accueil"}}},
      {R"({"cible":"pokemon","cle":"charizard-mega-x"})", Json{{"cible", "pokemon"}, {"cle", "charizard-mega-x"}}},
      {R"({"cible":"pokemon","cle":"Pikachu"})", "clé de Pokémon invalide"},
      {R"({"cible":"pokemon"})", "clé de Pokémon invalide"},
      {R"({"cible":"ailleurs"})", "cible inconnue"},
      {R"([1])", "cible inconnue"},
      {R"({"cible":"filtres","generations":[0]})", "generations : valeur invalide"},
      {R"({"cible":"filtres","generations":[21]})", "generations : valeur invalide"},
      {R"({"cible":"filtres","generations":[-1]})", "generations : valeur invalide"},
      {R"({"cible":"filtres","generations":[1.0]})", "generations : valeur invalide"},
      {R"({"cible":"filtres","generations":["3"]})", "generations : valeur invalide"},
      {R"({"cible":"filtres","generations":"x","lieux":"y"})", "generations : liste attendue"},
      {R"({"cible":"filtres","lieux":null})", "lieux : liste attendue"},
      {R"({"cible":"filtres","types":["  "]})", "types : valeur invalide"},
      {R"({"cible":"filtres","lieux":["  Zone 1  "],"generations":[3,1]})",
       Json{{"cible", "filtres"}, {"generations", {3, 1}}, {"lieux", {"Zone 1"}}, {"raretes", Json::array()},
            {"types", Json::array()}}},
      {"{", "JSON invalide"},
  };
  // What the table fixes: unknown keys are dropped, a missing list becomes an empty one while an
  // explicit null is an error, and 1.0 is not accepted as the integer 1. With two faulty lists,
  // generations is reported first. Texts are trimmed, so a blank one is invalid, and [3,1] keeps
  // its order.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.corps);
    Validation v = valider_ouverture(c.corps);
    if (c.attendu.is_string()) {
      // ASSERT rather than EXPECT, because std::get on the wrong alternative throws and would hide
      // which kind of result came back.
      ASSERT_TRUE(std::holds_alternative<std::string>(v));
      EXPECT_EQ(std::get<std::string>(v), c.attendu.get<std::string>());
    } else {
      ASSERT_TRUE(std::holds_alternative<Json>(v));
      EXPECT_EQ(std::get<Json>(v), c.attendu);
    }
  }
  // Each value is a valid generation, repeated, so the only thing left to refuse is the count of
  // 25.
  Json vingt_cinq = Json::array();
  for (int i = 0; i < 25; ++i) vingt_cinq.push_back(1);
  EXPECT_EQ(std::get<std::string>(lire_generations(&vingt_cinq)), "generations : trop de valeurs");
  // One space, 79 letters and one space make 81 characters. Trimming would bring them down to 79,
  // under the limit of 80, so the refusal shows that the length is measured before trimming.
  std::string lieu = " " + std::string(79, 'a') + " ";
  EXPECT_TRUE(std::holds_alternative<std::string>(lire_liste_textes(Json{{"lieux", {lieu}}}, "lieux", 80)));
  // The counterpart of the case above: the limit counts characters and not bytes, so an accented
  // text isn't refused earlier than a plain one.
  std::string accents(80, 'a');
  accents.replace(0, 1, "é");  // 80 characters, 81 bytes
  EXPECT_TRUE(std::holds_alternative<Json>(lire_liste_textes(Json{{"lieux", {accents}}}, "lieux", 80)));
}

TEST(PontOuvrir, LimiteDuCorps) {
  BancPont b;
  // The padding goes in "x", a key that validation drops, so the size can grow without changing
  // what is asked. The opening part takes 24 bytes and the closing quote and brace 2, which leaves
  // 8192 - 24 - 2 = 8166 letters.
  std::string base = R"({"cible":"accueil","x":")";
  std::string juste = base + std::string(8192 - base.size() - 2, 'a') + "\"}";
  ASSERT_EQ(juste.size(), 8192u);
  // Not ready: the body passed validation and the window came forward, then the relay refused.
  auto r = b.demander("POST", "/minecraft/ouvrir", juste);
  EXPECT_EQ(r.statut, 503);
  EXPECT_EQ(r.json(), (Json{{"erreur", "demarrage"}}));
  EXPECT_EQ(b.premiers_plans, 1);
  // One trailing space makes 8193 bytes. It is harmless to the JSON, so only the length can cause
  // this refusal: 8192 is the last size accepted.
  auto trop = b.demander("POST", "/minecraft/ouvrir", juste + " ");
  EXPECT_EQ(trop.json(), (Json{{"erreur", "corps trop long"}}));
  auto invalide = b.demander("POST", "/minecraft/ouvrir", R"({"cible":"pokemon","cle":"A"})");
  EXPECT_EQ(invalide.statut, 400);
  EXPECT_EQ(b.premiers_plans, 1);  // a refused request never brings the window forward
  // The body is a single byte, the one announced, and gets the parser's message: asking to
  // continue leads to the same reading and validation as a plain request.
  auto continuer = envoyer(b.serveur->port(), b.requete("POST", "/minecraft/ouvrir", "{", "Expect: 100-continue\r\n"));
  EXPECT_EQ(continuer.json(), (Json{{"erreur", "JSON invalide"}}));
}

TEST(PontRelais, LaPageRepondParSonId) {
  BancPont b;
  // Until the page has declared itself ready, a relayed route is refused at once and no event is
  // emitted, which is why the event read further down has rank 0.
  EXPECT_EQ(b.demander("GET", "/minecraft/catalogue").json(), (Json{{"erreur", "demarrage"}}));
  pont_minecraft_pret(*b.pont);
  EXPECT_EQ(b.demander("GET", "/minecraft/statut").json()["pret"], true);

  ReponseBrute reponse;
  // The request blocks until the page answers, so it needs a thread of its own while this one
  // plays the page.
  std::thread client([&] { reponse = b.demander("POST", "/minecraft/ouvrir", R"({"cible":"pokemon","cle":"pikachu"})"); });
  Json evenement = b.attendre_evenement(0);
  EXPECT_EQ(evenement["nom"], "pont-minecraft");
  EXPECT_EQ(evenement["charge"]["action"], "ouvrir");
  EXPECT_EQ(evenement["charge"]["donnees"], (Json{{"cible", "pokemon"}, {"cle", "pikachu"}}));
  std::uint64_t id = evenement["charge"]["id"];
  // An id nobody is waiting on yields false and leaves the real request pending; the next line can
  // still answer it.
  EXPECT_FALSE(pont_minecraft_reponse(*b.pont, id + 100, Json::object()));
  EXPECT_TRUE(pont_minecraft_reponse(*b.pont, id, Json{{"titre", "Pikachu"}, {"ok", true}, {"a", Json::array({2, 1})}}));
  // The client thread writes reponse, so it may be read only after the join.
  client.join();
  EXPECT_EQ(reponse.statut, 200);
  // The answer was given as titre, ok, a and comes out with its keys sorted, while the array keeps
  // its order 2, 1.
  EXPECT_EQ(reponse.corps, R"({"a":[2,1],"ok":true,"titre":"Pikachu"})");
  EXPECT_FALSE(pont_minecraft_reponse(*b.pont, id, Json::object()));  // already answered
}

// Two at once, each brought to the page and the window to the front; answered in the other order,
// each client still gets its own answer.
TEST(PontRelais, DeuxOuvertureEnRafaleOntChacuneLeurReponse) {
  BancPont b;
  pont_minecraft_pret(*b.pont);
  ReponseBrute reponses[2];
  std::thread clients[2];
  // The keys are "p0" and "p1", so the page's side can tell from the relayed data which client an
  // event belongs to.
  for (int i = 0; i < 2; ++i) {
    clients[i] = std::thread([&, i] {
      reponses[i] = b.demander("POST", "/minecraft/ouvrir", R"({"cible":"pokemon","cle":"p)" + std::to_string(i) + R"("})");
    });
  }
  // The two requests race, so the rank of an event says nothing about its client. Filing the ids
  // under the key sent by each client makes the answers below independent of the order of arrival.
  std::map<std::string, std::uint64_t> id_de;
  // Asking for rank 1 first waits until both events are recorded; both requests are then pending
  // together before either one is answered.
  for (std::size_t rang : {1, 0}) {
    Json charge = b.attendre_evenement(rang)["charge"];
    id_de[charge["donnees"]["cle"]] = charge["id"];
  }
  for (const char* cle : {"p1", "p0"}) EXPECT_TRUE(pont_minecraft_reponse(*b.pont, id_de[cle], Json{{"titre", cle}}));
  for (auto& c : clients) c.join();
  EXPECT_EQ(reponses[0].json(), (Json{{"titre", "p0"}}));
  EXPECT_EQ(reponses[1].json(), (Json{{"titre", "p1"}}));
  EXPECT_EQ(b.premiers_plans, 2);
}

TEST(PontRelais, DelaiPuisReponseTardive) {
  BancPont b;
  // Changed before any request is made, so the short wait applies to both openings of this test,
  // neither of which is answered in time.
  b.app->attente_ouvrir = 200ms;
  pont_minecraft_pret(*b.pont);
  auto r = b.demander("POST", "/minecraft/ouvrir", R"({"cible":"accueil"})");
  EXPECT_EQ(r.statut, 504);
  EXPECT_EQ(r.json(), (Json{{"erreur", "delai"}}));
  // The event was recorded before the wait began, so its id can still be read after the 504. By
  // now the expired request has left the pending ones, and a late answer finds nobody.
  std::uint64_t id = b.attendre_evenement(0)["charge"]["id"];
  EXPECT_FALSE(pont_minecraft_reponse(*b.pont, id, Json{{"ok", true}}));
  // Ids go on from the last one taken.
  b.demander("POST", "/minecraft/ouvrir", R"({"cible":"accueil"})");
  EXPECT_EQ(b.attendre_evenement(1)["charge"]["id"], id + 1);
}

TEST(PontRelais, EmissionRateeRepondDelaiSansAttendre) {
  BancPont b;
  b.app->emettre = [](const std::string&, const Json&) { return false; };
  // Far longer than the five seconds allowed below: if the bridge waited for an answer after a
  // failed emission, the elapsed time would show it.
  b.app->attente_ouvrir = 10s;
  pont_minecraft_pret(*b.pont);
  auto debut = std::chrono::steady_clock::now();
  EXPECT_EQ(b.demander("POST", "/minecraft/ouvrir", R"({"cible":"accueil"})").statut, 504);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, 5s);
}

TEST(PontRelais, VerrouEmpoisonneRepondInterne) {
  BancPont b;
  pont_minecraft_pret(*b.pont);
  // With the pending requests' lock poisoned, no request can be registered: the client gets an
  // "interne" answer instead of hanging, and an answer coming from the page returns false.
  b.pont->en_attente.empoisonner();
  EXPECT_EQ(b.demander("POST", "/minecraft/ouvrir", R"({"cible":"accueil"})").json(), (Json{{"erreur", "interne"}}));
  EXPECT_FALSE(pont_minecraft_reponse(*b.pont, 1, Json()));
}

TEST(PontAdmission, LaNeuviemeEstRefuseeAvantTouteVerification) {
  BancPont b;
  b.app->attente_ouvrir = 3s;
  pont_minecraft_pret(*b.pont);
  std::vector<std::thread> clients;
  for (int i = 0; i < 8; ++i) {
    clients.emplace_back([&] { b.demander("POST", "/minecraft/ouvrir", R"({"cible":"accueil"})"); });
  }
  // A recorded event proves that its request was admitted and is now waiting on the page. Once all
  // eight are there, all eight slots are held for up to three seconds.
  for (std::size_t i = 0; i < 8; ++i) b.attendre_evenement(i);
  // This request has neither host nor token and would get 403 if it were checked. The "occupe"
  // answer shows that the slots are counted first.
  auto neuvieme = envoyer(b.serveur->port(), "GET /minecraft/statut HTTP/1.1\r\n\r\n");
  EXPECT_EQ(neuvieme.statut, 503);
  EXPECT_EQ(neuvieme.json(), (Json{{"erreur", "occupe"}}));
  // Nobody answers, so the clients return when the three seconds are over. A client may have read
  // its reply before its slot is given back, so en_cours must reach zero before the next request
  // can be sure of a place.
  for (auto& c : clients) c.join();
  while (b.pont->en_cours.load() != 0) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(b.demander("GET", "/minecraft/statut").statut, 200);
}

// A bare connection for tests that send a request in pieces or not at all. The caller owns the
// descriptor and closes it. EXPECT is used because the ASSERT macros return without a value and
// can't be used in a function that returns an int.
int connecter(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  return fd;
}

// What the server did with a connection it was sent `octets` on: true when it closed it.
bool fermee_par_le_serveur(int fd, bool attendre) {
  char octet;
  // Zero bytes means an orderly close, and an error such as a reset counts as closed too. EAGAIN
  // only means that nothing has arrived on an open connection. With attendre the call blocks until
  // a byte or the close arrives; a byte that does arrive is consumed and gives false.
  ssize_t n = ::recv(fd, &octet, 1, attendre ? 0 : MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Idle local connections, silent or stopped halfway through their head, hold no slot: the eight
// requests beside them are all admitted, and none of the idle ones was dropped to make room.
TEST(PontAdmission, LesConnexionsMuettesNeTiennentAucunePlace) {
  BancPont b;
  // Long enough that no idle connection is cut for lateness during the test; if one were closed
  // below, it would have been to make room.
  b.app->attente_requete = 60s;
  b.app->attente_ouvrir = 3s;
  pont_minecraft_pret(*b.pont);
  std::vector<int> muettes;
  for (int i = 0; i < 10; ++i) {
    muettes.push_back(connecter(b.serveur->port()));
    const std::string debut = "GET /minecraft/statut HTTP/1.1\r\nHost: 127";
    // Odd connections stop in the middle of the Host header, even ones send nothing. MSG_NOSIGNAL
    // keeps a closed peer from killing the test process with SIGPIPE.
    if (i % 2) ::send(muettes.back(), debut.data(), debut.size(), MSG_NOSIGNAL);
  }
  EXPECT_EQ(b.demander("GET", "/minecraft/statut").statut, 200);
  std::vector<std::thread> clients;
  for (int i = 0; i < 8; ++i) {
    clients.emplace_back([&] { b.demander("POST", "/minecraft/ouvrir", R"({"cible":"accueil"})"); });
  }
  // Ten idle connections outnumber the eight slots, so if they held any, some of these events
  // would be missing and come back null.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FALSE(b.attendre_evenement(i).is_null());
  EXPECT_EQ(b.demander("GET", "/minecraft/statut").json(), (Json{{"erreur", "occupe"}}));
  for (int fd : muettes) EXPECT_FALSE(fermee_par_le_serveur(fd, false));
  // Answering lets the clients return without waiting out the three seconds. The result is not
  // checked, since a request may already have expired on a slow machine.
  for (std::size_t i = 0; i < 8; ++i) pont_minecraft_reponse(*b.pont, b.attendre_evenement(i)["charge"]["id"], Json{{"ok", true}});
  for (auto& c : clients) c.join();
  for (int fd : muettes) ::close(fd);
}

// A head that is not whole in time is dropped unanswered, also one that keeps trickling in.
TEST(PontAdmission, UneTeteQuiNArrivePasEstCoupee) {
  BancPont b;
  b.app->attente_requete = 200ms;
  // Three ways of never finishing a head: nothing sent, one whole line and then silence, and a
  // header value that keeps growing.
  int muette = connecter(b.serveur->port());
  int partielle = connecter(b.serveur->port());
  ::send(partielle, "GET /minecraft/statut HTTP/1.1\r\n", 32, MSG_NOSIGNAL);
  int goutte = connecter(b.serveur->port());
  ::send(goutte, "GET /minecraft/statut HTTP/1.1\r\nX: ", 35, MSG_NOSIGNAL);
  bool goutte_coupee = false;
  // A byte goes out each 25 ms, well inside the 200 ms allowed, so a limit that restarted with
  // each byte would never expire. The time therefore has to run over the whole head. 400 rounds
  // give up after about ten seconds.
  for (int i = 0; i < 400 && !goutte_coupee; ++i) {
    std::this_thread::sleep_for(25ms);
    // A send can still succeed just after the peer has closed, with the error showing on a later
    // one, so the receiving side is checked as well.
    goutte_coupee = ::send(goutte, "a", 1, MSG_NOSIGNAL) < 0 || fermee_par_le_serveur(goutte, false);
  }
  EXPECT_TRUE(goutte_coupee);
  // These two were opened before the trickling one. The blocking read returns as soon as the
  // server's close arrives, whichever of them is cut first.
  for (int fd : {muette, partielle}) {
    EXPECT_TRUE(fermee_par_le_serveur(fd, true));
    ::close(fd);
  }
  ::close(goutte);
  EXPECT_EQ(b.demander("GET", "/minecraft/statut").statut, 200);
}

// Ten clients with the token trickle the body of an "ouvrir" that announces 8,000 bytes, one byte at
// a time: while they trickle, status requests are answered and a whole "ouvrir" reaches the page;
// with every slot then held by requests waiting on the page, a second start's hand-off is still
// accepted. Past the request's time, each trickling client gets 400 "corps illisible".
TEST(PontAdmission, DesCorpsAuCompteGouttesNeTiennentAucunePlace) {
  BancPont b;
  b.app->attente_ouvrir = 5s;
  b.app->attente_requete = 60s;
  pont_minecraft_pret(*b.pont);
  const std::uint16_t port = b.serveur->port();
  // Complete and valid up to the blank line, with the token, then one byte of the 8000 announced.
  // The checks on the head can pass, and only the body is missing.
  const std::string tete = "POST /minecraft/ouvrir HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                           "\r\nX-HatcheryDen-Jeton: " + kJeton + "\r\nContent-Length: 8000\r\n\r\n{";
  std::vector<int> gouttes;
  for (int i = 0; i < 10; ++i) {
    gouttes.push_back(connecter(port));
    ::send(gouttes.back(), tete.data(), tete.size(), MSG_NOSIGNAL);
  }
  // Shared with the trickling thread, hence atomic. That thread must be stopped and joined before
  // the descriptors are closed, or it could write to a number the system has already given to
  // something else.
  std::atomic<bool> fin{false};
  std::thread goutteur([&] {
    while (!fin) {
      for (int fd : gouttes) ::send(fd, " ", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(20ms);
    }
  });
  // Ten bodies are under way against eight slots. If reading a body took a slot, these requests
  // would meet "occupe".
  for (int i = 0; i < 12; ++i) EXPECT_EQ(b.demander("GET", "/minecraft/statut").statut, 200);

  std::vector<std::thread> clients;
  for (int i = 0; i < 8; ++i) {
    clients.emplace_back([&] { b.demander("POST", "/minecraft/ouvrir", R"({"cible":"accueil"})"); });
  }
  // From here the slots are taken by requests that have reached the page, which the "occupe" on
  // the next line confirms.
  for (std::size_t i = 0; i < 8; ++i) ASSERT_FALSE(b.attendre_evenement(i).is_null());
  EXPECT_EQ(b.demander("GET", "/minecraft/statut").json(), (Json{{"erreur", "occupe"}}));
  // Builds the discovery file a second start would find, pointing to this bench's bridge and
  // carrying its token.
  auto dossier = dossier_temporaire();
  {
    std::ofstream f(dossier / "pont-minecraft.json");
    f << Json{{"jeton", kJeton}, {"pid", 1}, {"port", port}}.dump();
  }
  // Narrowing the range to a single port keeps the search from reaching another copy running on
  // the machine.
  DelaisPassage delais;
  delais.premier_port = delais.dernier_port = port;
  int avant = b.premiers_plans;
  // Succeeds although ordinary requests are being refused: bringing the window forward does not
  // depend on a free slot. The counter going up by exactly one shows that the hand-off reached
  // this bridge.
  EXPECT_TRUE(instance_deja_ouverte(dossier, delais));
  EXPECT_EQ(b.premiers_plans, avant + 1);
  std::filesystem::remove_all(dossier);
  for (std::size_t i = 0; i < 8; ++i) pont_minecraft_reponse(*b.pont, b.attendre_evenement(i)["charge"]["id"], Json{{"ok", true}});
  for (auto& c : clients) c.join();

  // Still trickling when the request's time is up.
  fin = true;
  goutteur.join();
  for (int fd : gouttes) {
    // None was cut while the bridge was full, which the 60-second allowance leaves as the expected
    // state.
    EXPECT_FALSE(fermee_par_le_serveur(fd, false));
    ::close(fd);
  }
  // Applies to the connection opened next. It keeps sending a byte about each 20 ms, so what runs
  // out is the time for the whole request and not a pause between bytes.
  b.app->attente_requete = 300ms;
  int lente = connecter(port);
  ::send(lente, tete.data(), tete.size(), MSG_NOSIGNAL);
  std::string recu;
  char bloc[1024];
  // Sends and reads by turns until the end of a response head shows up, for about four seconds at
  // most. The loop after it collects the rest until the server closes.
  for (int i = 0; i < 200 && recu.find("\r\n\r\n") == std::string::npos; ++i) {
    ::send(lente, " ", 1, MSG_NOSIGNAL);
    std::this_thread::sleep_for(20ms);
    ssize_t n = ::recv(lente, bloc, sizeof bloc, MSG_DONTWAIT);
    if (n > 0) recu.append(bloc, std::size_t(n));
  }
  for (ssize_t n; (n = ::recv(lente, bloc, sizeof bloc, 0)) > 0;) recu.append(bloc, std::size_t(n));
  ::close(lente);
  // Unlike an unfinished head, which is dropped without a word, an unfinished body gets a JSON
  // answer.
  EXPECT_TRUE(recu.starts_with("HTTP/1.1 400 ")) << recu;
  EXPECT_TRUE(recu.ends_with(R"({"erreur":"corps illisible"})")) << recu;
}

// The body of an "ouvrir" that arrives in pieces, by length or by chunks, with or without asking
// to continue, is relayed whole; a client that asks to continue is told so once.
TEST(PontOuvrir, UnCorpsEnMorceauxArriveEntier) {
  BancPont b;
  // The page never answers here: the event shows what was relayed, and the short delay ends each
  // case with a 504.
  b.app->attente_ouvrir = 300ms;
  pont_minecraft_pret(*b.pont);
  const std::string corps = R"({"cible":"pokemon","cle":"pikachu"})";
  // The body is 35 bytes long. Chunk sizes are hexadecimal: "a" announces the first 10 bytes and
  // "19" the remaining 25, then the zero chunk ends the body.
  struct Cas {
    const char* nom;
    std::string en_tetes, premier, second;
  } cas[] = {
      {"by length", "Content-Length: " + std::to_string(corps.size()) + "\r\n", corps.substr(0, 10), corps.substr(10)},
      {"by chunks", "Transfer-Encoding: chunked\r\n", "a\r\n" + corps.substr(0, 10) + "\r\n",
       "19\r\n" + corps.substr(10) + "\r\n0\r\n\r\n"},
      {"asked to continue", "Expect: 100-continue\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n",
       corps.substr(0, 1), corps.substr(1)},
  };
  std::size_t rang = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    int fd = connecter(b.serveur->port());
    std::string tete = "POST /minecraft/ouvrir HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(b.serveur->port()) +
                       "\r\nX-HatcheryDen-Jeton: " + kJeton + "\r\n" + c.en_tetes + "\r\n";
    ::send(fd, (tete + c.premier).data(), tete.size() + c.premier.size(), MSG_NOSIGNAL);
    // Leaves time for the first piece to be read alone; sent back to back, the two could arrive as
    // one.
    std::this_thread::sleep_for(50ms);
    ::send(fd, c.second.data(), c.second.size(), MSG_NOSIGNAL);
    // Each case produces one event, so the rank moves on with the cases and a stale event can't be
    // mistaken for the current one.
    Json evenement = b.attendre_evenement(rang++);
    EXPECT_EQ(evenement["charge"]["donnees"], (Json{{"cible", "pokemon"}, {"cle", "pikachu"}}));
    std::string recu;
    char bloc[1024];
    // Reads until the server closes, so an interim "100 Continue" and the final response end up in
    // the same string.
    for (ssize_t n; (n = ::recv(fd, bloc, sizeof bloc, 0)) > 0;) recu.append(bloc, std::size_t(n));
    ::close(fd);
    std::size_t continues = 0;
    for (auto p = recu.find("100 Continue"); p != std::string::npos; p = recu.find("100 Continue", p + 1)) ++continues;
    EXPECT_EQ(continues, c.en_tetes.starts_with("Expect") ? 1u : 0u);
    EXPECT_NE(recu.find("HTTP/1.1 504 "), std::string::npos);
  }
}

// A head past the limit gets the JSON refusal, read whole by a client that is still sending.
TEST(PontControles, UneTeteTropLongueALeRefusEnJson) {
  BancPont b;
  // The sizes are those of the filler alone. The limit lies between 15 and 17 KiB, and the larger
  // sizes are there for clients still sending when the refusal leaves: closing a TCP connection
  // with unread input can reset it and destroy the reply before it is read.
  struct Cas {
    std::size_t taille;
    int statut;
  } cas[] = {{15 * 1024, 200}, {17 * 1024, 431}, {64 * 1024, 431}, {200 * 1024, 431}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.taille);
    auto r = envoyer(b.serveur->port(), b.requete("GET", "/minecraft/statut", "", "X-Remplissage: " + std::string(c.taille, 'a') + "\r\n"));
    EXPECT_EQ(r.statut, c.statut);
    if (c.statut == 431) {
      EXPECT_EQ(r.json(), (Json{{"erreur", "tete trop longue"}}));
      EXPECT_NE(r.tete.find("Content-Type: application/json; charset=utf-8"), std::string::npos);
    }
  }
}

// Bursts of eight "ouvrir" while the page answers late or never, their clients giving up before
// the answer, closing halfway or waiting for it, a ninth beside them: every waiting client gets an
// answer, nothing stays pending, and the bridge still answers afterwards.
TEST(PontAdmission, RafalesDOuvertureSansReponseDeLaPage) {
  BancPont b;
  b.app->attente_ouvrir = 30ms;
  // A loaded machine may hold a client between its connect and its send: no head is dropped here.
  b.app->attente_requete = 60s;
  std::mutex verrou_page;
  std::vector<std::uint64_t> ids;
  // Keeps only the ids, the one thing the page needs to answer. It refers to locals declared after
  // the bench, which are destroyed before it, so no request may still be running when the test
  // returns.
  b.app->emettre = [&](const std::string&, const Json& charge) {
    std::lock_guard<std::mutex> g(verrou_page);
    ids.push_back(charge["id"]);
    return true;
  };
  pont_minecraft_pret(*b.pont);
  const std::string ouvrir = b.requete("POST", "/minecraft/ouvrir", R"({"cible":"accueil"})");
  std::atomic<int> attendues{0};
  std::mutex verrou_mauvaises;
  std::vector<std::string> mauvaises;
  // Called from several client threads, where it only records the status; the list is compared
  // once at the end, so one failure names the kind of client and what it received.
  auto noter = [&](const char* qui, int statut) {
    std::lock_guard<std::mutex> g(verrou_mauvaises);
    mauvaises.push_back(std::string(qui) + " " + std::to_string(statut));
  };
  constexpr int kRafales = 40;
  for (int rafale = 0; rafale < kRafales; ++rafale) {
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i) {
      // The index is captured by value because the loop moves on while the threads run. Its
      // remainder by 4 picks the behaviour, so each of the four occurs twice in a burst.
      clients.emplace_back([&, i] {
        if (i % 4 == 3) {
          // 503 too: the last burst's abandoned requests may still hold their slots.
          auto r = envoyer(b.serveur->port(), ouvrir);
          if (r.statut != 200 && r.statut != 504 && r.statut != 503) noter("attendue", r.statut);
          ++attendues;
          return;
        }
        // Clients 1 and 5 leave out the last five bytes: 14 of the body's 19 bytes arrive, and the
        // announced length is never reached.
        int fd = connecter(b.serveur->port());
        // Gone at once, gone with half its body, or gone after shutting its side: never answered.
        std::size_t part = i % 4 == 1 ? ouvrir.size() - 5 : ouvrir.size();
        ::send(fd, ouvrir.data(), part, MSG_NOSIGNAL);
        if (i % 4 == 2) ::shutdown(fd, SHUT_WR);
        ::close(fd);
      });
    }
    // The page answers some of what it was sent, late, after the bridge has given up on most.
    {
      std::lock_guard<std::mutex> g(verrou_page);
      // Takes every second id. The result is ignored because false is normal here: with a delay of
      // 30 ms, many of these requests have already expired.
      for (std::size_t k = 0; k < ids.size(); k += 2) pont_minecraft_reponse(*b.pont, ids[k], Json{{"ok", true}});
      ids.clear();
    }
    for (auto& c : clients) c.join();
    // Runs on bursts 0, 8, 16, 24 and 32. Without a host the request gets 503 if the slots are
    // full and 403 if it was admitted; both are right, depending on timing.
    if (rafale % 8 == 0) {
      auto neuvieme = envoyer(b.serveur->port(), "GET /minecraft/statut HTTP/1.1\r\n\r\n");
      if (neuvieme.statut != 503 && neuvieme.statut != 403) noter("neuvieme", neuvieme.statut);
    }
    while (b.pont->en_cours.load() != 0) std::this_thread::sleep_for(2ms);
  }
  // Clients 3 and 7 of each burst wait for their answer, hence 2 * 40 = 80. The count shows that
  // none of them was left hanging.
  EXPECT_EQ(attendues.load(), 2 * kRafales);
  EXPECT_EQ(mauvaises, std::vector<std::string>());
  // Answered once the last burst's requests, accepted before it, have all been taken in.
  ReponseBrute statut;
  // The first try goes out at once and the later ones 10 ms apart, for at least five seconds in
  // all if the bridge never answers 200.
  for (int essai = 0; essai < 500 && statut.statut != 200; ++essai) {
    if (essai) std::this_thread::sleep_for(10ms);
    statut = b.demander("GET", "/minecraft/statut");
  }
  EXPECT_EQ(statut.json(), (Json{{"app", "hatcheryden"}, {"pret", true}, {"protocole", 1}, {"version", "0.47.0"}}));
  while (b.pont->en_cours.load() != 0) std::this_thread::sleep_for(2ms);
  // Requests whose client left, expired or was answered must all have removed their entry; one
  // left behind would stay pending for good.
  EXPECT_TRUE(b.pont->en_attente.lire().has_value() && (**b.pont->en_attente.lire()).empty());
}

// Linux keeps 15 bytes of a thread's name.
unsigned fils_de_requete() {
  unsigned n = 0;
  // Each thread of the process has a directory here, with its name in "comm". A thread may end
  // during the walk: its file then can't be read, nom stays empty and it isn't counted.
  for (const auto& tache : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(tache.path() / "comm");
    std::string nom;
    std::getline(comm, nom);
    // The first 15 bytes are "pont-minecraft-", so another thread whose name starts the same way
    // would be counted too.
    n += nom == std::string("pont-minecraft-requete").substr(0, 15);
  }
  return n;
}

// Eight clients, each asking again as soon as it has its answer, are always all admitted.
TEST(PontAdmission, HuitClientsSontToujoursAdmis) {
  BancPont b;
  std::atomic<int> refus{0}, recues{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 8; ++i) {
    clients.emplace_back([&] {
      // A client asks again right after reading its answer, when the previous slot may be only
      // just freed. A slot given back after the reply instead of before it would show here as a
      // refusal.
      for (int n = 0; n < 40; ++n) {
        auto r = b.demander("GET", "/minecraft/statut");
        ++recues;
        if (r.statut != 200) ++refus;
      }
    });
  }
  for (auto& c : clients) c.join();
  // 8 clients times 40 requests. Checked so that a total of zero refusals can't come from requests
  // that were never made.
  EXPECT_EQ(recues.load(), 320);
  EXPECT_EQ(refus.load(), 0);
  // Served by threads that wait for the next request, not by one new thread per request. A thread
  // still closing a reply its client has read is not yet waiting, so a slow machine (sanitizers,
  // load) starts a few more than the slots: the count is held against the requests instead.
  EXPECT_LE(fils_de_requete(), unsigned(recues.load()) / 8);
}

// The same table as the mod's: the file is written exactly where the mod looks for it.
TEST(PontDemarrage, LeFichierDeDecouverteEstOuLeModLeCherche) {
  std::ifstream f(std::string(HD_FIXTURES_DIR) + "/dossier-decouverte.json");
  // Parsing without exceptions gives a discarded value on bad input, so a missing or damaged table
  // fails the next assertion instead of throwing.
  Json table = Json::parse(f, nullptr, false);
  ASSERT_TRUE(table.contains("cas"));
  // An empty table would make the loop pass without checking anything.
  ASSERT_FALSE(table["cas"].empty());
  for (const auto& c : table["cas"]) {
    SCOPED_TRACE(c["nom"].get<std::string>());
    // The holders live until the end of the iteration, so the three variables stay in place while
    // dossier_programme reads the environment. A variable the case doesn't mention is passed as
    // nullopt, so the machine's own value can't decide the result.
    std::vector<std::unique_ptr<test::VariableTemporaire>> env;
    for (const char* nom : {"APPDATA", "XDG_CONFIG_HOME", "HOME"}) {
      auto v = c["env"].find(nom);
      env.push_back(std::make_unique<test::VariableTemporaire>(
          nom, v == c["env"].end() ? std::nullopt : std::optional<std::string>(v->get<std::string>())));
    }
    auto dossier = dossier_programme();
    // Where no folder can be found the path becomes null, which the table can also expect.
    Json chemin = dossier ? Json((*dossier / "pont-minecraft.json").string()) : Json(nullptr);
    EXPECT_EQ(chemin, c["chemin"]);
  }
}

TEST(PontDemarrage, FichierDeDecouverteEtPortsPris) {
  auto dossier = dossier_temporaire();
  // Three free ports in a row, of which the first two are taken.
  auto a = EcouteurLoopback::lier(0);
  std::uint16_t premier = a->port();
  a.reset();
  std::vector<std::unique_ptr<EcouteurLoopback>> pris;
  for (std::uint16_t p = premier; p < premier + 2; ++p) pris.push_back(EcouteurLoopback::lier(p));
  // The third port is only tried: the temporary listener closes at once and leaves it free for the
  // bridge. If another process has one of the three, the test is skipped, since the expected port
  // would no longer be certain.
  if (!pris[0] || !pris[1] || !EcouteurLoopback::lier(std::uint16_t(premier + 2))) GTEST_SKIP() << "ports busy";

  {
    // An older file is already there, so the start has to replace it entirely; the exact list of
    // keys below would show any remains.
    std::ofstream ancien(dossier / "pont-minecraft.json");
    ancien << R"({"port":8790})";
  }
  auto pont = std::make_shared<Pont>(kJeton);
  auto app = std::make_shared<ApplicationPont>();
  std::ostringstream erreurs;
  // The first two ports of the range are held by pris, so the bridge must move past them to the
  // third.
  demarrer_pont(pont, app, dossier, erreurs, {premier, std::uint16_t(premier + 2)});
  EXPECT_EQ(erreurs.str(), "");
  EXPECT_EQ(***pont->port.prendre(), premier + 2);
  std::ifstream f(dossier / "pont-minecraft.json");
  std::string texte((std::istreambuf_iterator<char>(f)), {});
  Json fichier = Json::parse(texte);
  std::vector<std::string> cles;
  for (auto& [k, v] : fichier.items()) cles.push_back(k);
  EXPECT_EQ(cles, (std::vector<std::string>{"exe", "jeton", "pid", "port", "protocole", "version"}));
  EXPECT_TRUE(texte.starts_with("{\n  \"exe\": \""));
  EXPECT_EQ(fichier["port"], premier + 2);
  EXPECT_EQ(fichier["pid"], ::getpid());
  EXPECT_EQ(fichier["jeton"], kJeton);
  // The file contains the token, so other users of the machine must not be able to read it.
  EXPECT_EQ(std::filesystem::status(dossier / "pont-minecraft.json").permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);

  // Here the range holds only the two occupied ports, and the message names both of its ends.
  std::ostringstream sans_port;
  demarrer_pont(std::make_shared<Pont>(kJeton), app, dossier, sans_port, {premier, std::uint16_t(premier + 1)});
  EXPECT_EQ(sans_port.str(), "pont Minecraft : aucun port libre entre " + std::to_string(premier) + " et " +
                                 std::to_string(premier + 1) + "\n");
  std::ostringstream sans_jeton;
  demarrer_pont(std::make_shared<Pont>(""), app, dossier, sans_jeton);
  EXPECT_EQ(sans_jeton.str(), "pont Minecraft : pas d'aléa pour le jeton, pont fermé\n");
  std::filesystem::remove_all(dossier);
}

// What the Minecraft settings tell the player when the game will not find this copy.
TEST(PontDemarrage, UnePanneDitPourquoiMinecraftNeTrouvePasLeProgramme) {
  auto dossier = dossier_temporaire();
  auto app = std::make_shared<ApplicationPont>();
  // Returns a copy of the text, which no longer depends on the bridge's lock once the call is
  // over.
  auto panne = [](Pont& p) { return **p.panne.lire(); };
  // Ports of our own, away from the copies that may run beside the tests.
  auto libre = [] {
    auto e = EcouteurLoopback::lier(0);
    std::uint16_t p = e->port();
    return PortsPont{p, p};
  };

  auto pont = std::make_shared<Pont>(kJeton);
  std::ostringstream sans_soucis;
  demarrer_pont(pont, app, dossier, sans_soucis, libre());
  EXPECT_EQ(panne(*pont), "");

  // A folder where the file goes: the rename cannot replace it, the bridge still serves.
  std::filesystem::remove(dossier / "pont-minecraft.json");
  std::filesystem::create_directory(dossier / "pont-minecraft.json");
  auto bloque = std::make_shared<Pont>(kJeton);
  // The log and the settings page get different texts for the same failure: the log gives the bare
  // reason, the other adds what the player will notice and the full path.
  std::ostringstream erreurs;
  demarrer_pont(bloque, app, dossier, erreurs, libre());
  EXPECT_EQ(erreurs.str(), "pont Minecraft : fichier de découverte non écrit : un dossier se trouve à la place du fichier\n");
  EXPECT_EQ(panne(*bloque), "Minecraft ne trouvera pas HatcheryDen : le fichier " + (dossier / "pont-minecraft.json").string() +
                                " n'a pas pu être écrit (un dossier se trouve à la place du fichier).");
  // The port is still set: failing to write the discovery file does not stop the bridge from
  // listening.
  EXPECT_TRUE(bloque->port.lire().has_value() && (**bloque->port.lire()).has_value());

  auto sans_jeton = std::make_shared<Pont>("");
  demarrer_pont(sans_jeton, app, dossier, erreurs);
  EXPECT_TRUE(panne(*sans_jeton).starts_with("Minecraft ne peut pas joindre HatcheryDen : "));
  std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace hd

namespace hd {
namespace {

TEST(PontCommandes, PretEtReponseParLaTable) {
  auto etats = std::make_shared<EtatsPartages>();
  auto pont = std::make_shared<Pont>(kJeton);
  // Registers the bridge among the shared states, which is how the commands find the one to act
  // on.
  etats->gerer(pont);
  // Sends a command through the real dispatch table and returns its answer. The callback writes to
  // a local variable, so this suits only commands that answer before aiguiller_commande returns.
  auto appeler = [&](const char* nom, Json arguments) {
    Reponse recue;
    AppelCommande appel{nom, std::move(arguments), std::make_shared<PoigneeReponse>([&](const Reponse& r) { recue = r; }),
                        etats};
    EXPECT_TRUE(aiguiller_commande(std::move(appel)));
    return recue;
  };
  EXPECT_EQ(appeler("pont_minecraft_pret", Json::object()).valeur, true);
  EXPECT_TRUE(pont->page_prete.load());
  // An unknown id is a normal outcome: the command succeeds with the value false. A negative id,
  // further down, is a bad argument and makes the command itself fail.
  auto inconnu = appeler("pont_minecraft_reponse", {{"id", 99}, {"reponse", {{"ok", true}}}});
  EXPECT_TRUE(inconnu.reussie);
  EXPECT_EQ(inconnu.valeur, false);
  EXPECT_FALSE(appeler("pont_minecraft_reponse", {{"id", -1}, {"reponse", true}}).reussie);
}

// A clean exit leaves this copy's file with what starts the program again and no address; another
// copy's, a damaged one, a folder or a folder it cannot write stay as they are.
TEST(PontDemarrage, UneFinPropreLaisseDeQuoiRelancerEtAucuneAdresse) {
  auto dossier = dossier_temporaire();
  const auto fichier = dossier / "pont-minecraft.json";
  const std::string pid = std::to_string(::getpid());
  // The marker stands for a file that can't be read, so a missing file can't be confused with one
  // whose content is merely unexpected.
  auto contenu = [&] { return lire_fichier_regulier(fichier, kDecouverteMax).value_or("(rien)"); };
  // The first case has this process's pid with another token, the second the right token with
  // another pid: both must match before the file is touched.
  struct Cas {
    const char* nom;
    std::string contenu;
  } cas[] = {
      {"another copy's token", R"({"jeton":"autre","pid":)" + pid + R"(,"port":8791})"},
      {"another process", std::string(R"({"jeton":")") + kJeton + R"(","pid":1,"port":8791})"},
      {"not JSON", "{"},
      {"an array", "[]"},
  };
  for (const auto& c : cas) {
    // The stream is a temporary, closed at the end of the statement, so the content is on disk
    // before the next call reads it.
    std::ofstream(fichier) << c.contenu;
    // nullopt means that nothing went wrong, also when there was nothing to do; a failure to
    // rewrite returns a value, as tested further down.
    EXPECT_EQ(eteindre_decouverte(dossier, kJeton), std::nullopt) << c.nom;
    EXPECT_EQ(contenu(), c.contenu) << c.nom;
  }
  ASSERT_EQ(ecrire_decouverte(dossier, 8790, kJeton, "0.47.0"), "");
  const std::string ecrit = contenu();
  EXPECT_EQ(eteindre_decouverte(dossier, ""), std::nullopt);
  EXPECT_EQ(contenu(), ecrit) << "no token, nothing taken";

  // No rewrite possible (a folder it may no longer write; for root, a folder where the temporary
  // file goes): the running copy's file stays, and the failure is told.
  const auto temporaire = dossier / "pont-minecraft.json.tmp";
  // The directory takes the name of the temporary file, and its subfolder keeps it from being
  // empty, so it can't be removed by a plain delete. This matters for root, whom the permissions
  // below don't stop.
  std::filesystem::create_directories(temporaire / "occupe");
  if (::geteuid() != 0)
    std::filesystem::permissions(dossier, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_NE(eteindre_decouverte(dossier, kJeton), std::nullopt);
  EXPECT_EQ(contenu(), ecrit);
  // Write access has to come back first: without it the next line couldn't remove the obstacle,
  // nor the following call rewrite the file.
  std::filesystem::permissions(dossier, std::filesystem::perms::owner_all);
  std::filesystem::remove_all(temporaire);

  EXPECT_EQ(eteindre_decouverte(dossier, kJeton), std::nullopt);
  Json avant = Json::parse(ecrit), apres = Json::parse(contenu());
  // jeton, pid and port are gone, which leaves nothing to connect to, while exe still says what to
  // start.
  EXPECT_EQ(apres, (Json{{"exe", avant["exe"]}, {"protocole", 1}, {"version", "0.47.0"}}));
  EXPECT_NE(avant["exe"], "");
  EXPECT_EQ(contenu(), apres.dump(2)) << "pretty, keys in order";
  EXPECT_EQ(std::filesystem::status(fichier).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The rewrite goes through a temporary file, which must not be left behind after a success.
  EXPECT_FALSE(std::filesystem::exists(dossier / "pont-minecraft.json.tmp"));
  EXPECT_FALSE(instance_deja_ouverte(dossier)) << "no copy to hand off to";
  // Already stopped: nothing more to do.
  EXPECT_EQ(eteindre_decouverte(dossier, kJeton), std::nullopt);
  EXPECT_EQ(Json::parse(contenu()), apres);

  // With the file gone, stopping succeeds and creates nothing, so a copy that never wrote a file
  // doesn't leave one on exit.
  std::filesystem::remove(fichier);
  EXPECT_EQ(eteindre_decouverte(dossier, kJeton), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(fichier)) << "none: none written";
  std::filesystem::create_directory(fichier);
  EXPECT_EQ(eteindre_decouverte(dossier, kJeton), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_directory(fichier));
  std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace hd
