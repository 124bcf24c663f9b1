/*
 * Runs the whole sign-in against a scripted service and a fake browser: the loopback listener, the
 * return it accepts, the code exchange and the session kept at the end. Typically a test starts
 * connecter on another thread, takes the URL the fake browser logged, plays the browser's part
 * through suivre_url and collects the result from the future. The fixture holds the port range
 * itself, so a test has to give up ports before a sign-in can listen. The identity the service
 * hands out is set before suivre_url, because that call triggers the redirect. Tests that need a
 * second user are skipped unless they run as root.
 */
#include "compte/connexion.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "outils/client_http_factice_test.hpp"
#include "outils/navigateur_test.hpp"
#include "service/service_factice_test.hpp"
#include "compte/session.hpp"

namespace hd {
namespace {

namespace fs = std::filesystem;
using faux::ReponseScriptee;
using namespace std::chrono_literals;

// `n` consecutive ports held by listeners of the test, so each test has a range of its own.
std::vector<std::unique_ptr<EcouteurLoopback>> plage_tenue(std::size_t n) {
  // Seeded from the random device so that test processes running side by side start from different
  // places instead of competing for the same ports.
  std::mt19937 alea(std::random_device{}());
  for (;;) {
    // Starting at 60000 at most leaves 5535 ports above, so premier + i stays within 16 bits for
    // the small n used here.
    auto premier = std::uint16_t(std::uniform_int_distribution<int>(20000, 60000)(alea));
    // Declared inside the loop so that a failed attempt releases what it had bound before another
    // start is drawn. With n = 3 and a start of 20000, a busy 20002 gives back 20000 and 20001.
    std::vector<std::unique_ptr<EcouteurLoopback>> tenus;
    for (std::size_t i = 0; i < n; ++i) {
      auto e = EcouteurLoopback::lier(std::uint16_t(premier + i));
      if (!e) break;
      tenus.push_back(std::move(e));
    }
    if (tenus.size() == n) return tenus;
  }
}

// Binary mode keeps the bytes exact, which lets a test compare two readings of the session file. A
// file that cannot be opened reads as an empty string.
std::string lire(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The target goes into the request line unchanged, so it must already be percent-encoded.
std::string get(const std::string& cible) {
  return "GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

std::string location(const test::ReponseBrute& r) {
  auto debut = r.tete.find("Location: ");
  if (debut == std::string::npos) return {};
  // 10 is the length of "Location: "; the value then runs to the end of that header line.
  debut += 10;
  return r.tete.substr(debut, r.tete.find("\r\n", debut) - debut);
}

// A status of 0 stands for no HTTP answer at all. Any other status counts as open, since a waiting
// listener answers even a "/" that carries no return.
bool port_ouvert(std::uint16_t port) { return test::envoyer(port, get("/")).statut != 0; }

// Members are initialised in the order they are declared, and they rely on it: the folder comes
// before the paths and variables built from it, fichier before etat, and tenus before reglages.
class Connexion : public test::AvecServiceFactice {
 protected:
  test::DossierTemporaire dossier;
  test::VariableTemporaire appdata{"APPDATA", dossier.chemin().string()};
  fs::path journal = dossier.chemin() / "navigateur.journal";
  test::VariableTemporaire j{"FAUX_NAVIGATEUR_JOURNAL", journal.string()};
  test::VariableTemporaire browser{"BROWSER", std::string(HD_FAUX_NAVIGATEUR)};
  // With "0" the fake browser logs the URL without following it, so the test decides when the
  // return arrives, and from whom.
  test::VariableTemporaire suivre{"FAUX_NAVIGATEUR_SUIVRE", "0"};
  fs::path fichier = dossier.chemin() / "session.json";
  EtatCompte etat{fichier, std::nullopt};
  std::vector<std::unique_ptr<EcouteurLoopback>> tenus = plage_tenue(3);
  // Both bounds are inclusive: a range that starts at 30000 ends at 30002. The 60s wait is far
  // longer than a normal run, so only a test that shortens it should see the delay run out.
  ReglagesConnexion reglages = [this] {
    ReglagesConnexion r;
    r.premier_port = tenus.front()->port();
    r.dernier_port = tenus.back()->port();
    r.attente = 60s;
    return r;
  }();

  // The port numbers stay in reglages after the listeners are gone, so the sign-in looks for
  // exactly the range just released.
  void liberer_plage() { tenus.clear(); }

  // What a browser does with the sign-in URL of the n-th start: the service's page, then the
  // redirect to the listener. The listener's page.
  test::ReponseBrute suivre_url(std::size_t n) {
    auto lignes = test::lignes_journal(journal, n);
    // n counts from 1. Too few logged starts give an empty response, which fails the caller's
    // check on the page instead of indexing past the end.
    if (lignes.size() < n) return {};
    std::string url = lignes[n - 1]["arguments"][0];
    // Only the path and query are kept, because envoyer takes the port and the raw request
    // separately.
    std::string cible = url.substr(service.origine().size());
    std::string retour = location(test::envoyer(std::uint16_t(service.port()), get(cible)));
    auto port = std::uint16_t(std::stoi(retour.substr(17, retour.find('/', 17) - 17)));
    return test::envoyer(port, get(retour.substr(retour.find('/', 17))));
  }
};

TEST(Defi, VecteurDeLaRfc7636) {
  // This verifier and challenge are the worked example published in RFC 7636, so defi_de is
  // checked against a value it did not compute itself.
  EXPECT_EQ(defi_de("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  EXPECT_EQ(url_connexion("https://api.x", 8749, "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM", "n_-0"),
            "https://api.x/auth/discord?app=8749&defi=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&nonce=n_-0");
  EXPECT_EQ(texte_aucun_port_libre(8730, 8749), "Aucun port libre entre 8730 et 8749. Une autre instance tourne-t-elle ?");
  ReglagesConnexion defaut;
  EXPECT_EQ(defaut.premier_port, 8730);
  EXPECT_EQ(defaut.dernier_port, 8749);
  EXPECT_EQ(defaut.attente, 600s);
}

TEST_F(Connexion, ToutLeParcoursAvecLeFauxServiceEtLeFauxNavigateur) {
  // Here the fake browser follows the redirects by itself, so the test never calls suivre_url.
  test::VariableTemporaire va{"FAUX_NAVIGATEUR_SUIVRE", "1"};
  liberer_plage();
  Ordonnanceur ordonnanceur(1, 4);
  LigneCommande ligne = ligne_connexion(reglages, ordonnanceur);
  auto etats = std::make_shared<EtatsPartages>();
  // A separate account state over the fixture's file: the command finds it through etats, not
  // through the fixture's etat.
  auto compte = std::make_shared<EtatCompte>(fichier, std::nullopt);
  etats->gerer(compte);
  std::promise<Reponse> recue;
  auto poignee = std::make_shared<PoigneeReponse>([&](const Reponse& r) { recue.set_value(r); });
  executer_ligne(ligne, {"connexion", Json::object(), poignee, etats});
  poignee.reset();  // the task holds its own handle

  // Taking the future after the command has started is fine: the promise keeps the value even if
  // the reply came first.
  auto futur = recue.get_future();
  ASSERT_EQ(futur.wait_for(60s), std::future_status::ready);
  Reponse r = futur.get();
  ASSERT_TRUE(r.reussie) << r.valeur;
  EXPECT_EQ(r.texte_json(), R"({"pseudo":"Sacha"})");

  auto lignes = test::lignes_journal(journal, 1);
  ASSERT_EQ(lignes.size(), 1u);
  std::string url = lignes[0]["arguments"][0];
  EXPECT_TRUE(url.starts_with(service.origine() + "/auth/discord?app=" + std::to_string(reglages.premier_port) +
                              "&defi="))
      << url;
  // The exchange is the last request of the sign-in, hence back(). It carries no authorization
  // header, as there is no token yet.
  auto echange = service.requetes().back();
  EXPECT_EQ(echange.cible, "/auth/echange");
  EXPECT_FALSE(echange.en_tete("authorization"));
  EXPECT_EQ(echange.en_tete("content-type"), "application/json");
  Json corps = Json::parse(echange.corps);
  // Rebuilding the body from its parsed values and comparing the text pins the key order and the
  // absence of any other field.
  EXPECT_EQ(echange.corps, R"({"code":")" + corps["code"].get<std::string>() + R"(","verifieur":")" +
                               corps["verifieur"].get<std::string>() + "\"}");
  // 43 characters is the shortest verifier RFC 7636 allows.
  EXPECT_EQ(corps["verifieur"].get<std::string>().size(), 43u);
  // The challenge sent in the URL must derive from the verifier sent later; otherwise the service
  // could not link the exchange to the start.
  EXPECT_NE(url.find("&defi=" + defi_de(corps["verifieur"].get<std::string>()) + "&nonce="), std::string::npos);

  EXPECT_EQ(reponse_etat(*compte), R"({"connecte":true,"pseudo":"Sacha","api":")" + service.origine() + "\"}");
  std::string contenu = lire(fichier);
  // The token must not be readable in the file as plain text, yet lire_session has to give it back
  // whole.
  EXPECT_EQ(contenu.find("jeton-du-faux-service"), std::string::npos);
  EXPECT_EQ(lire_session(fichier), (Session{"jeton-du-faux-service", "Sacha"}));
  EXPECT_FALSE(port_ouvert(reglages.premier_port));
}

TEST_F(Connexion, LePortAvanceEtAucunPortLibreNOuvrePasLeNavigateur) {
  // Frees the last port only: the first two stay held, so the search must move past them and the
  // URL must announce dernier_port.
  tenus.pop_back();
  auto attente = std::async(std::launch::async, [&] { return connecter(etat, reglages); });
  auto reponse = suivre_url(1);
  EXPECT_NE(reponse.corps.find("Presque fini"), std::string::npos);
  auto r = attente.get();
  ASSERT_TRUE(r) << r.erreur().texte;
  std::string url = test::lignes_journal(journal, 1)[0]["arguments"][0];
  EXPECT_NE(url.find("?app=" + std::to_string(reglages.dernier_port) + "&"), std::string::npos) << url;

  // Released and bound again as a whole: the last port went to the first sign-in, which has ended,
  // and binding the other two again while still held would fail.
  tenus.clear();
  for (std::uint16_t p = reglages.premier_port; p <= reglages.dernier_port; ++p)
    tenus.push_back(EcouteurLoopback::lier(p));
  auto plein = connecter(etat, reglages);
  ASSERT_FALSE(plein);
  EXPECT_EQ(plein.erreur().texte, texte_aucun_port_libre(reglages.premier_port, reglages.dernier_port));
  // Asks for two lines with a short limit and expects one: the line of the first sign-in, so the
  // failed one launched no browser.
  EXPECT_EQ(test::lignes_journal(journal, 2, 200ms).size(), 1u);
}

// The same range held by another account of the computer: the sentence says that they hold it.
TEST_F(Connexion, AucunPortLibreCarUnAutreUtilisateurLesTient) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can listen as another user";
  liberer_plage();
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  // Copied before the fork so that the child works from plain integers on its own stack.
  const std::uint16_t premier = reglages.premier_port, dernier = reglages.dernier_port;
  pid_t enfant = ::fork();
  if (enfant == 0) {
    // Only system calls here: the test's other threads may hold the allocator's lock.
    if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(1);
    // The child takes every port of the range, both ends included; one left free would let the
    // sign-in succeed.
    for (std::uint16_t p = premier; p <= dernier; ++p) {
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(p);
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 1) != 0) ::_exit(1);
    }
    // Sent once all the ports are listening, so the parent cannot start its sign-in too early.
    char pret = 1;
    if (::write(tube[1], &pret, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(tube[1]);
  char pret = 0;
  // The parent has closed its own write end, so if the child exits early the read returns 0
  // instead of blocking, and tient is false.
  bool tient = ::read(tube[0], &pret, 1) == 1;
  ::close(tube[0]);
  // A child that failed to listen yields an error with another text, which the comparison below
  // reports. The child is killed and reaped before any assertion can leave the test.
  auto r = tient ? connecter(etat, reglages) : Resultat<Json>(Echec{"l'autre utilisateur n'a pas pu écouter"});
  ::kill(enfant, SIGKILL);
  ::waitpid(enfant, nullptr, 0);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.erreur().texte, texte_aucun_port_libre(premier, dernier) + " " + std::string(kTextePortsTenusAilleurs));
  EXPECT_TRUE(test::lignes_journal(journal, 1, 200ms).empty());
}

TEST_F(Connexion, MauvaisNonceAttendPuisLeBonRetourAboutit) {
  liberer_plage();
  auto attente = std::async(std::launch::async, [&] { return connecter(etat, reglages); });
  std::string url = test::lignes_journal(journal, 1).at(0)["arguments"][0];
  // The nonce is the last parameter of the URL, so everything after the 7 characters of "&nonce="
  // belongs to it.
  std::string nonce = url.substr(url.find("&nonce=") + 7);
  // A connection that never sends anything holds nothing up.
  int muette = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(reglages.premier_port);
  ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  // Connected before any other request and left silent, so the cases below and the real return all
  // have to be served while it is open.
  ASSERT_EQ(::connect(muette, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

  // Each of these targets must be answered with a page and leave the sign-in waiting. The nonce
  // with one "x" added shows that a matching prefix is not enough.
  struct Cas {
    std::string cible, titre;
  } cas[] = {
      {"/favicon.ico", "En attente"},
      {"/?code=x&nonce=" + nonce + "x", "Retour inattendu"},
      {"/?code=x", "Retour inattendu"},
      // An error that is not this attempt's own return ends nothing.
      {"/?erreur=refus", "Retour inattendu"},
      {"/?erreur=refus&nonce=" + nonce + "x", "Retour inattendu"},
  };
  for (const auto& c : cas) {
    auto r = test::envoyer(reglages.premier_port, get(c.cible));
    EXPECT_EQ(r.statut, 200) << c.cible;
    EXPECT_NE(r.tete.find("Content-Type: text/html; charset=utf-8"), std::string::npos);
    EXPECT_NE(r.corps.find("<h1>" + c.titre + "</h1>"), std::string::npos) << c.cible;
  }
  // Not HTTP at all: dropped, the wait goes on.
  EXPECT_EQ(test::envoyer(reglages.premier_port, "n'importe quoi\r\n\r\n").statut, 0);
  service.connexion({"j2", "Ondine", std::nullopt});
  auto debut = std::chrono::steady_clock::now();
  auto r = suivre_url(1);
  EXPECT_NE(r.corps.find("Presque fini"), std::string::npos);
  auto fin = attente.get();
  // Bounds the real return, exchange included, well under the 60s wait: the silent connection must
  // not have to time out first.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, 4s);
  ::close(muette);
  ASSERT_TRUE(fin) << fin.erreur().texte;
  EXPECT_EQ(fin.valeur(), (Json{{"pseudo", "Ondine"}}));
}

TEST_F(Connexion, UnRetourVenuDUnAutreUtilisateurNeFinitRienPuisLeVraiRetourAboutit) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can start a client as another user";
  liberer_plage();
  auto attente = std::async(std::launch::async, [&] { return connecter(etat, reglages); });
  std::string url = test::lignes_journal(journal, 1).at(0)["arguments"][0];
  // What another user reads on the browser's command line, with a code of their own account.
  std::string nonce = url.substr(url.find("&nonce=") + 7);
  // Both targets carry the right nonce, so by their content alone they would end the wait, one
  // with a code and the other with a refusal. Only the user behind the connection makes the
  // difference.
  for (std::string cible : {"/?code=vole&nonce=" + nonce, "/?erreur=refus&nonce=" + nonce}) {
    // Tried with and without IPv6, because the other user has to be recognised whichever kind of
    // address the client connects from.
    for (bool ipv6 : {false, true}) {
      auto r = test::envoyer_en_tant_que(65534, reglages.premier_port, get(cible), ipv6);
      EXPECT_EQ(r.statut, 200) << cible;
      EXPECT_NE(r.corps.find("<h1>En attente</h1>"), std::string::npos) << cible << " " << r.corps;
    }
  }
  service.connexion({"j2", "Ondine", std::nullopt});
  auto r = suivre_url(1);
  EXPECT_NE(r.corps.find("Presque fini"), std::string::npos);
  auto fin = attente.get();
  ASSERT_TRUE(fin) << fin.erreur().texte;
  EXPECT_EQ(fin.valeur(), (Json{{"pseudo", "Ondine"}}));
  // The session kept must be the one the service gave for the real return, not anything drawn from
  // the code "vole".
  EXPECT_EQ(**etat.session.lire(), (Session{"j2", "Ondine"}));
}

// Another account's code and the nonce read on the browser's command line, requested by the
// player's browser from a page of theirs: as an image or with their origin, it ends nothing.
TEST_F(Connexion, UnRetourQuiNEstPasUneNavigationNeFinitRienPuisLeVraiRetourAboutit) {
  liberer_plage();
  auto attente = std::async(std::launch::async, [&] { return connecter(etat, reglages); });
  std::string url = test::lignes_journal(journal, 1).at(0)["arguments"][0];
  std::string nonce = url.substr(url.find("&nonce=") + 7);
  // One set of headers for each ground of rejection: what the browser says of the request's mode
  // and destination, then a foreign origin. The nonce is correct in all four requests.
  for (std::string en_tetes : {"Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\n",
                               "Origin: https://attaquant.example\r\n"}) {
    for (std::string cible : {"/?code=vole&nonce=" + nonce, "/?erreur=refus&nonce=" + nonce}) {
      auto r = test::envoyer(reglages.premier_port,
                             "GET " + cible + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + en_tetes + "Connection: close\r\n\r\n");
      EXPECT_EQ(r.statut, 200) << en_tetes;
      EXPECT_NE(r.corps.find("<h1>En attente</h1>"), std::string::npos) << en_tetes << r.corps;
    }
  }
  service.connexion({"j2", "Ondine", std::nullopt});
  auto r = suivre_url(1);
  EXPECT_NE(r.corps.find("Presque fini"), std::string::npos);
  auto fin = attente.get();
  ASSERT_TRUE(fin) << fin.erreur().texte;
  EXPECT_EQ(**etat.session.lire(), (Session{"j2", "Ondine"}));
}

// Another user holding every connection the listener serves, silent, cannot keep the
// browser's return from its page.
TEST_F(Connexion, DesConnexionsMuettesDUnAutreUtilisateurNeBloquentPasLeVraiRetour) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can start a client as another user";
  liberer_plage();
  // A low limit, so that a few connections are enough to fill the listener.
  reglages.connexions_max = 4;
  auto attente = std::async(std::launch::async, [&] { return connecter(etat, reglages); });
  // The browser's line shows that the listener is already up; a child that connected earlier would
  // be turned away.
  ASSERT_EQ(test::lignes_journal(journal, 1).size(), 1u);
  // Two pipes, one for each direction: pret tells the parent that the connections are open, and
  // closing tube tells the child to leave.
  int tube[2], pret[2];
  ASSERT_EQ(::pipe(tube), 0);
  ASSERT_EQ(::pipe(pret), 0);
  pid_t enfant = ::fork();
  if (enfant == 0) {
    ::close(tube[1]);
    ::close(pret[0]);
    // The child changes user before it connects, so that its connections belong to someone else.
    if (!test::devenir(65534)) ::_exit(2);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(reglages.premier_port);
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    // Three times the limit of 4 set above, so 12 connections: some are still queued once the
    // listener is full. The descriptors stay open until the child exits.
    for (int i = 0; i < 3 * 4; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::_exit(3);
    }
    char c = 1;
    if (::write(pret[1], &c, 1) != 1) ::_exit(4);
    (void)!::read(tube[0], &c, 1);  // held until the parent is done
    ::_exit(0);
  }
  ::close(tube[0]);
  ::close(pret[1]);
  char c;
  // Getting no byte means the child stopped before opening them all, and the test would then prove
  // nothing.
  ASSERT_EQ(::read(pret[0], &c, 1), 1);
  // Queued before the browser's return, so taken in first.
  service.connexion({"j2", "Ondine", std::nullopt});
  // The child still holds its connections during this call; they are let go only when tube is
  // closed afterwards.
  auto r = suivre_url(1);
  ::close(tube[1]);
  ::close(pret[0]);
  ::waitpid(enfant, nullptr, 0);
  EXPECT_NE(r.corps.find("Presque fini"), std::string::npos) << r.tete;
  auto fin = attente.get();
  ASSERT_TRUE(fin) << fin.erreur().texte;
  EXPECT_EQ(fin.valeur(), (Json{{"pseudo", "Ondine"}}));
}

// A session that could only be kept in another user's folder: refused before the browser opens.
TEST_F(Connexion, UnDossierDUnAutreUtilisateurRefuseLaConnexionAvantLeNavigateur) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  liberer_plage();
  ASSERT_EQ(::chown(dossier.chemin().c_str(), 65534, 65534), 0);
  // Called directly, with no second thread: the refusal has to come before any wait for a browser.
  auto fin = connecter(etat, reglages);
  ASSERT_FALSE(fin);
  EXPECT_EQ(fin.erreur().texte,
            texte_dossier_programme_refuse("le dossier " + dossier.chemin().string() + " appartient à un autre utilisateur"));
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_FALSE(fs::exists(fichier));
  ::chown(dossier.chemin().c_str(), 0, 0);
}

TEST_F(Connexion, RefusDelaiEtNavigateurAbsentLaissentLaSessionEnPlace) {
  liberer_plage();
  // sauver_session returns an error or nothing, so a false result means the earlier session was
  // saved.
  ASSERT_FALSE(sauver_session(etat, Session{"ancien", "Red"}));
  std::string avant = lire(fichier);

  // The third field makes the service send the browser back with that error instead of a code.
  service.connexion({"j", "p", "refus"});
  auto refus = std::async(std::launch::async, [&] { return connecter(etat, reglages); });
  EXPECT_NE(suivre_url(1).corps.find("Connexion refusée"), std::string::npos);
  auto r = refus.get();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.erreur().texte, "Tu as refusé l'autorisation Discord.");

  // Nobody follows this start, so the delay runs out. The browser was launched all the same, which
  // adds a second line to the journal.
  reglages.attente = 300ms;
  auto delai = connecter(etat, reglages);
  ASSERT_FALSE(delai);
  EXPECT_EQ(delai.erreur().texte, kTexteDelaiConnexion);

  {
    test::VariableTemporaire absent{"BROWSER", "/nulle/part/navigateur"};
    auto sans = connecter(etat, reglages);
    ASSERT_FALSE(sans);
    EXPECT_EQ(sans.erreur().texte, kTexteNavigateurIndisponible);
  }
  // Refusal, delay and missing browser must each have closed their listener.
  for (std::uint16_t p = reglages.premier_port; p <= reglages.dernier_port; ++p) EXPECT_FALSE(port_ouvert(p)) << p;

  // Clears the scripted refusal, so that this attempt gets a code and fails at the exchange
  // instead.
  service.connexion({});
  service.sur("POST", "/auth/echange", ReponseScriptee::json(500, {{"erreur", "service en panne"}}));
  reglages.attente = 60s;
  auto echange = std::async(std::launch::async, [&] { return connecter(etat, reglages); });
  // Third line, not fourth: the refusal and the delay each logged one, while the missing browser
  // logged none.
  suivre_url(3);
  auto e = echange.get();
  ASSERT_FALSE(e);
  EXPECT_EQ(e.erreur().texte, "service en panne");

  // After four failures the file is compared byte for byte and the session in memory is checked as
  // well, since either could have been touched alone.
  EXPECT_EQ(lire(fichier), avant);
  EXPECT_EQ(**etat.session.lire(), (Session{"ancien", "Red"}));
}

TEST_F(Connexion, UneConnexionRemplaceeNeGardePasSaSession) {
  liberer_plage();
  auto premiere = std::async(std::launch::async, [&] { return connecter(etat, reglages); });
  // Makes sure the first sign-in has started before the second, so that the second is the latest
  // and the journal lines keep that order.
  ASSERT_EQ(test::lignes_journal(journal, 1).size(), 1u);
  // The page cancelled and started again: a second sign-in on the next port.
  service.connexion({"j2", "Ondine", std::nullopt});
  auto seconde = std::async(std::launch::async, [&] { return connecter(etat, reglages); });
  ASSERT_EQ(test::lignes_journal(journal, 2).size(), 2u);

  // Sets the identity for the older sign-in just before its return: it completes at the service,
  // but a later one has started, so Pierre must not be stored.
  service.connexion({"j1", "Pierre", std::nullopt});
  suivre_url(1);
  auto r1 = premiere.get();
  ASSERT_FALSE(r1);
  EXPECT_EQ(r1.erreur().texte, kTexteConnexionRemplacee);
  EXPECT_EQ(**etat.session.lire(), std::nullopt);
  EXPECT_FALSE(fs::exists(fichier));

  service.connexion({"j2", "Ondine", std::nullopt});
  // The rejected first sign-in must leave the second one usable: it still gets its return and
  // stores its session.
  suivre_url(2);
  auto r2 = seconde.get();
  ASSERT_TRUE(r2) << r2.erreur().texte;
  EXPECT_EQ(lire_session(fichier), (Session{"j2", "Ondine"}));
}

// The page gives a sign-in up by signing out: finishing it later in the browser stores nothing.
TEST_F(Connexion, UneConnexionAbandonneeNeGardeRienQuandElleAboutitPlusTard) {
  liberer_plage();
  auto attente = std::async(std::launch::async, [&] { return connecter(etat, reglages); });
  ASSERT_EQ(test::lignes_journal(journal, 1).size(), 1u);
  // deconnecter returns nothing on success. It runs while the sign-in is still waiting for its
  // return.
  ASSERT_EQ(deconnecter(etat), std::nullopt);
  service.connexion({"j1", "Pierre", std::nullopt});
  // The browser still gets the success page, because the return itself is valid; the result is
  // dropped only afterwards.
  EXPECT_NE(suivre_url(1).corps.find("Presque fini"), std::string::npos);
  auto r = attente.get();
  ASSERT_FALSE(r);
  EXPECT_EQ(**etat.session.lire(), std::nullopt);
  EXPECT_FALSE(fs::exists(fichier));
}

TEST_F(Connexion, ReponsesDeLEchange) {
  // A case with a session expects success, one without expects the text in erreur. A missing
  // pseudo is tolerated and becomes empty, while a missing or empty token is a failure. An error
  // sent as text is shown as it is, even empty; one that is not text falls back to a fixed
  // sentence.
  struct Cas {
    const char* nom;
    ReponseScriptee reponse;
    std::optional<Session> session;
    std::string erreur;
  } cas[] = {
      {"jeton vide", ReponseScriptee::json(200, {{"jeton", ""}, {"pseudo", "p"}}), {}, std::string(kTexteJetonAbsent)},
      {"jeton non texte", ReponseScriptee::json(200, {{"jeton", 5}}), {}, std::string(kTexteJetonAbsent)},
      {"pas du JSON", ReponseScriptee::brute(200, "<html>", "text/html"), {}, std::string(kTexteJetonAbsent)},
      {"sans pseudo", ReponseScriptee::json(200, {{"jeton", "t"}}), Session{"t", ""}, ""},
      {"pseudo non texte", ReponseScriptee::json(201, {{"jeton", "t"}, {"pseudo", 3}}), Session{"t", ""}, ""},
      {"400 pas du JSON", ReponseScriptee::brute(400, "oups", "text/plain"), {}, std::string(kTexteEchangeRefuse)},
      {"400 erreur vide", ReponseScriptee::json(400, {{"erreur", ""}}), {}, ""},
      {"401 comme les autres", ReponseScriptee::json(401, {{"erreur", "code expiré"}}), {}, "code expiré"},
      {"403 erreur non texte", ReponseScriptee::json(403, {{"erreur", 1}}), {}, std::string(kTexteEchangeRefuse)},
  };
  for (const auto& c : cas) {
    // Scripts the route again on each turn, so every case meets its own answer.
    service.sur("POST", "/auth/echange", c.reponse);
    auto r = echanger_code("c0de", "v", 5s);
    if (c.session) {
      ASSERT_TRUE(r) << c.nom << ": " << r.erreur().texte;
      EXPECT_EQ(r.valeur(), *c.session) << c.nom;
    } else {
      ASSERT_FALSE(r) << c.nom;
      EXPECT_EQ(r.erreur().texte, c.erreur) << c.nom;
    }
  }
  // The first request recorded is that of the first case, which shows the exact body sent for this
  // code and verifier.
  EXPECT_EQ(service.requetes().front().corps, R"({"code":"c0de","verifieur":"v"})");

  ReponseScriptee muette;
  // The service never answers here, so the 300ms limit ends the call, with a text distinct from
  // that of a refused exchange.
  muette.mode = ReponseScriptee::Mode::silencieuse;
  service.sur("POST", "/auth/echange", muette);
  auto r = echanger_code("c", "v", 300ms);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.erreur().texte, kTexteEchangeInjoignable);
}

}  // namespace
}  // namespace hd
