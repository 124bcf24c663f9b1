// Window tests: run alone under a virtual display (HATCHERYDEN_TESTS_FENETRE=1), skipped otherwise.
#include "shell/coquille.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <glib.h>

#include "commandes/aiguillage.hpp"
#include "demarrage/copie_stockage.hpp"

namespace hd {
namespace {

using namespace std::chrono_literals;

class Fenetre : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("HATCHERYDEN_TESTS_FENETRE")) GTEST_SKIP() << "sous xvfb-run seulement";
    char modele[] = "/tmp/hatcheryden-fenetre-XXXXXX";
    dossier_ = mkdtemp(modele);
    setenv("HOME", dossier_.c_str(), 1);
    setenv("XDG_DATA_HOME", (dossier_ / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dossier_ / "cache").c_str(), 1);
    // Settings in memory: dconf creates its cache file late, and the folder's removal raced it.
    setenv("GSETTINGS_BACKEND", "memory", 1);
  }

  void TearDown() override {
    if (veille_.joinable()) veille_.join();
    if (!dossier_.empty()) std::filesystem::remove_all(dossier_);
  }

  std::unique_ptr<Coquille> creer(Aiguilleur aiguilleur) {
    auto contexte = construire_contexte(MagasinPage(tables_page_embarquees()));
    char nom[] = "hatcheryden_tests";
    char* argv[] = {nom};
    auto reglages = reglages_coquille(contexte.configuration, 1, argv);
    return std::make_unique<Coquille>(std::move(contexte), std::move(aiguilleur), std::move(reglages));
  }

  // Opens the window, runs `scenario` once the page's document and global object are there
  // (not at its load event, which waits for outside images), and the loop until the scenario
  // closes the window; a watchdog closes it after 90 s. The first load gets 60 s: a Debug
  // build's first window under Xvfb on a loaded machine has been seen to take over 20.
  void executer(Coquille& coquille, std::function<void()> scenario) {
    ASSERT_EQ(coquille.ouvrir(), std::nullopt);
    post_to_ui([&coquille, scenario] {
      attendre(coquille, "document.readyState !== 'loading' && window.__HATCHERYDEN__ ? true : null",
               [scenario](Json) { scenario(); }, std::chrono::steady_clock::now() + 60s);
    });
    veille_ = std::thread([this, &coquille] {
      std::unique_lock<std::mutex> garde(verrou_);
      if (!fini_.wait_for(garde, 90s, [this] { return termine_; })) {
        ADD_FAILURE() << "scénario trop long";
        post_to_ui([&coquille] { coquille.fermer(); });
      }
    });
    coquille.executer();
    {
      std::lock_guard<std::mutex> garde(verrou_);
      termine_ = true;
    }
    fini_.notify_all();
  }

  // Evaluates `expression` until it gives something other than null, then calls `suite`.
  static void attendre(Coquille& c, std::string expression, std::function<void(Json)> suite,
                       std::chrono::steady_clock::time_point limite = std::chrono::steady_clock::now() + 30s) {
    c.evaluer(expression, [&c, expression, suite, limite](std::optional<Json> v) {
      if (v && !v->is_null()) return suite(*v);
      if (std::chrono::steady_clock::now() > limite) {
        ADD_FAILURE() << "jamais rempli : " << expression;
        return c.fermer();
      }
      // Spaced out: asking again at once keeps the web process busy answering instead of
      // loading the page, which a loaded machine turns into a missed deadline.
      plus_tard([&c, expression, suite, limite] { attendre(c, expression, suite, limite); });
    });
  }

  // Runs `travail` once on the main loop, 50 ms from now.
  static void plus_tard(std::function<void()> travail) {
    g_timeout_add_full(G_PRIORITY_DEFAULT, 50, [](gpointer f) -> gboolean {
      (*static_cast<std::function<void()>*>(f))();
      return G_SOURCE_REMOVE;
    }, new std::function<void()>(std::move(travail)), [](gpointer f) { delete static_cast<std::function<void()>*>(f); });
  }

  std::filesystem::path dossier_;
  std::thread veille_;
  std::mutex verrou_;
  std::condition_variable fini_;
  bool termine_ = false;
};

// The data folder was once open to all; meanwhile another user made the page's storage file
// (and its log, and a kept copy) for themselves, with a second name of theirs to read it through.
// The next start closes the folder and sets those files aside: the web view never opens them.
TEST(DossierDonnees, UnStockagePlanteParUnAutreUtilisateurNEstJamaisUtilise) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can run a process as another user";
  char modele[] = "/tmp/hatcheryden-donnees-XXXXXX";
  const std::filesystem::path racine = ::mkdtemp(modele), dossier = racine / "webview";
  const auto base = dossier / std::string(kBaseStockage);
  const auto copie = dossier / std::string(kDossierCopies) / "1" / base.filename();
  const auto chez_lui = racine / "chez-lui";
  for (const auto& d : {base.parent_path(), copie.parent_path(), chez_lui}) std::filesystem::create_directories(d);
  for (auto d = base.parent_path(); d != racine; d = d.parent_path()) ::chmod(d.c_str(), 0777);
  for (auto d = copie.parent_path(); d != dossier; d = d.parent_path()) ::chmod(d.c_str(), 0777);
  ASSERT_EQ(::chown(chez_lui.c_str(), 65534, 65534), 0);
  ::chmod(racine.c_str(), 0755);  // as a home folder
  pid_t enfant = ::fork();
  if (enfant == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
      ::_exit(2);
    ::umask(0);
    int n = 0;
    for (const auto& f : {base, std::filesystem::path(base.string() + "-wal"), copie}) {
      std::ofstream(f) << "planté";
      if (::link(f.c_str(), (chez_lui / std::to_string(++n)).c_str()) != 0) ::_exit(3);
    }
    ::_exit(0);
  }
  int etat = 0;
  ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
  ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << etat;

  EXPECT_EQ(refus_dossier_donnees(dossier), std::nullopt);
  auto bilan = ecarter_stockage_douteux(dossier);
  EXPECT_EQ(bilan.echec, std::nullopt);
  EXPECT_EQ(bilan.lignes.size(), 3u);
  for (const auto& f : {base, std::filesystem::path(base.string() + "-wal"), copie}) {
    EXPECT_FALSE(std::filesystem::exists(f)) << f;
  }
  const auto mis_de_cote = dossier / "mis-de-cote";
  EXPECT_EQ(std::filesystem::status(mis_de_cote).permissions(), std::filesystem::perms::owner_all);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mis_de_cote), {}), 3);
  // Never deleted: their links still lead to what they wrote.
  std::ifstream lu(chez_lui / "1");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lu), {}), "planté");
  // Nothing of theirs is kept as the previous run's storage either.
  EXPECT_EQ(garder_stockage_precedent(dossier).echec, std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dossier / std::string(kDossierCopies) / "1" / base.filename()));
  std::filesystem::remove_all(racine);
}

TEST_F(Fenetre, CommandesEtEvenementsDepuisDAutresFils) {
  std::atomic<bool> mise_en_place{false}, avant_mise_en_place{false};
  std::vector<std::thread> taches;
  auto coquille = creer([&](AppelCommande appel) {
    if (!mise_en_place) avant_mise_en_place = true;
    if (appel.nom == "perdue") return true;  // dropped unanswered
    if (appel.nom != "lente") return false;
    // Answered from a worker thread, as the asynchronous commands are.
    taches.emplace_back([appel = std::move(appel)] {
      std::this_thread::sleep_for(50ms);
      appel.reponse->repondre(Reponse::succes(Json{{"recu", appel.arguments}}));
    });
    return true;
  });
  coquille->mise_en_place([&](Coquille&) { mise_en_place = true; });
  Emetteur emettre = coquille->emetteur();

  executer(*coquille, [&] {
    coquille->evaluer(R"(
      window.__r = {};
      const hd = window.__HATCHERYDEN__;
      const note = (cle) => [(v) => (window.__r[cle] = { ok: v }), (e) => (window.__r[cle] = { ko: e })];
      hd.core.invoke('lente', { n: 'é' }).then(...note('lente'));
      hd.core.invoke('perdue').then(...note('perdue'));
      hd.core.invoke('inconnue').then(...note('inconnue'));
      window.__r.evenements = [];
      hd.event.listen('chasse-pas', (e) => window.__r.evenements.push(e.payload)).then(() => (window.__r.ecoute = true));
      null;)", [](std::optional<Json>) {});
    attendre(*coquille, "window.__r.ecoute || null", [&](Json) {
      // A burst, with the window brought forward in between as the bridge does: every event
      // arrives, in the order sent.
      std::thread([&] {
        for (int pas : {-1, 1, 2}) {
          coquille->premier_plan();
          EXPECT_TRUE(emettre("chasse-pas", pas));
        }
      }).join();
      attendre(*coquille, "window.__r.evenements.length >= 3 && window.__r.lente && window.__r.perdue && window.__r.inconnue ? window.__r : null",
               [&](Json r) {
                 EXPECT_EQ(r["evenements"], (Json{-1, 1, 2}));
                 EXPECT_EQ(r["lente"], (Json{{"ok", {{"recu", {{"n", "é"}}}}}}));
                 EXPECT_EQ(r["perdue"], (Json{{"ko", "commande terminée sans réponse"}}));
                 EXPECT_EQ(r["inconnue"], (Json{{"ko", texte_commande_inconnue("inconnue")}}));
                 coquille->fermer();
               });
    });
  });
  for (auto& t : taches) t.join();
  EXPECT_TRUE(mise_en_place);
  EXPECT_FALSE(avant_mise_en_place);
  EXPECT_FALSE(emettre("chasse-pas", 1));  // the window is gone
}

TEST_F(Fenetre, LecturesDeLaFenetre) {
  auto coquille = creer([](AppelCommande) { return false; });
  executer(*coquille, [&] {
    coquille->evaluer(R"(
      window.__r = null;
      Promise.all(['title', 'inner_size', 'is_resizable', 'is_decorated', 'is_maximized']
        .map((c) => window.__HATCHERYDEN__.core.invoke('plugin:window|' + c))).then((v) => (window.__r = v));
      null;)", [](std::optional<Json>) {});
    attendre(*coquille, "window.__r", [&](Json r) {
      EXPECT_EQ(r, (Json{"HatcheryDen", {{"height", 800}, {"width", 1100}}, true, true, false}));
      coquille->fermer();
    });
  });
}

// Files asked for together, the large ones too, each get their own bytes: they are decoded one
// after another off the loop's thread and answered back on it. A path the store lacks gets the
// document, as always.
TEST_F(Fenetre, FichiersDemandesEnsembleRendusChacun) {
  const std::vector<std::string> chemins = {"js/donnees-attaques.js", "js/app.js", "css/base.css",
                                            "polices/Outfit.woff2", "Sprites/absent.png", "js/noyau.js"};
  auto coquille = creer([](AppelCommande) { return false; });
  Json attendu = Json::array();
  for (const auto& c : chemins) {
    auto octets = coquille->contexte().magasin.lire("/" + c);
    if (!octets) octets = coquille->contexte().magasin.lire("/index.html");
    attendu.push_back({c, octets->size()});
  }
  executer(*coquille, [&] {
    coquille->evaluer("window.__r = null; Promise.all(" + Json(chemins).dump() +
                          ".map((c) => fetch(c).then((r) => r.arrayBuffer()).then((b) => [c, b.byteLength])))"
                          ".then((v) => (window.__r = v)); null;",
                      [](std::optional<Json>) {});
    attendre(*coquille, "window.__r", [&](Json r) {
      EXPECT_EQ(r, attendu);
      coquille->fermer();
    });
  });
}

// The page saves a file as a browser would (an object address behind a link with a download
// name); it lands in the user's downloads folder under a plain name, beside an older one.
TEST_F(Fenetre, TelechargementDansLeDossierDeLUtilisateur) {
  std::filesystem::path config = dossier_ / "config", telechargements = dossier_ / "Téléchargements";
  std::filesystem::create_directories(config);
  std::filesystem::create_directories(telechargements);
  std::ofstream(config / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n";
  std::ofstream(telechargements / "essai.json") << "ancien";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  auto attendu = telechargements / "essai (2).json";

  auto coquille = creer([](AppelCommande) { return false; });
  std::string adresse;
  executer(*coquille, [&] {
    coquille->evaluer(R"(
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob(['{\n  "format": "essai"\n}'], { type: 'application/json' }));
      a.download = '../essai.json';
      document.body.appendChild(a);
      a.click();
      a.remove();
      null;)", [](std::optional<Json>) {});
    auto limite = std::chrono::steady_clock::now() + 20s;
    auto* verifier = new std::function<bool()>([&, limite] {
      bool fini = std::filesystem::exists(attendu) || std::chrono::steady_clock::now() > limite;
      if (!fini) return true;
      coquille->evaluer("location.href", [&](std::optional<Json> v) {
        if (v && v->is_string()) adresse = v->get<std::string>();
        coquille->fermer();
      });
      return false;
    });
    g_timeout_add_full(G_PRIORITY_DEFAULT, 50, [](gpointer f) -> gboolean {
      return (*static_cast<std::function<bool()>*>(f))() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }, verifier, [](gpointer f) { delete static_cast<std::function<bool()>*>(f); });
  });
  std::ifstream lu(attendu);
  std::string contenu((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contenu, "{\n  \"format\": \"essai\"\n}");
  std::ifstream ancien(telechargements / "essai.json");
  std::string avant((std::istreambuf_iterator<char>(ancien)), std::istreambuf_iterator<char>());
  EXPECT_EQ(avant, "ancien");
  std::vector<std::string> noms;
  for (const auto& f : std::filesystem::directory_iterator(telechargements)) noms.push_back(f.path().filename());
  std::sort(noms.begin(), noms.end());
  EXPECT_EQ(noms, (std::vector<std::string>{"essai (2).json", "essai.json"}));  // no temporary left
  EXPECT_EQ(adresse, "hatcheryden://localhost/index.html");  // the page stayed
  EXPECT_FALSE(std::filesystem::exists(dossier_ / "Downloads"));
}

}  // namespace
}  // namespace hd
