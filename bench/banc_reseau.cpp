// A local command's and a save's answer time through the dispatcher, with the service idle and
// with it saturated by calls it never answers in time, side by side; then one call of each on
// the former layout, where every task shared one pool of eight workers. Run by hand: bench/run.sh
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "commandes/table_commandes.hpp"
#include "compte/etat_compte.hpp"
#include "faux_service.hpp"
#include "presence/presence.hpp"

namespace {

using namespace hd;
using Horloge = std::chrono::steady_clock;

constexpr int kAppels = 200;
constexpr int kLentes = 32;  // four times the former pool of eight workers

struct Banc {
  std::shared_ptr<EtatsPartages> etats = std::make_shared<EtatsPartages>();
  Ordonnanceur& ordonnanceur;
  TableCommandes table;

  Banc(Ordonnanceur& o, Route service) : ordonnanceur(o), table(lignes(o, service)) {
    etats->gerer(std::make_shared<EtatCompte>("session.json", Session{"jeton", "Sacha"}));
    etats->gerer(std::make_shared<Presence>(0));
  }

  static std::vector<LigneCommande> lignes(Ordonnanceur& o, Route service) {
    std::vector<LigneCommande> l = lignes_presence(o, [] { return AccesDiscord{}; });
    for (const char* nom : {"lire_dex", "ecrire_dex"}) {
      l.push_back(*table_commandes().trouver(nom));
      l.back().route = service;
    }
    return l;
  }

  // Dispatches one call; the future gives the microseconds from the dispatch to its answer.
  std::future<double> envoyer(const std::string& nom, Json arguments) {
    auto fin = std::make_shared<std::promise<double>>();
    auto futur = fin->get_future();
    auto debut = Horloge::now();
    auto poignee = std::make_shared<PoigneeReponse>([fin, debut](const Reponse&) {
      fin->set_value(std::chrono::duration<double, std::micro>(Horloge::now() - debut).count());
    });
    aiguiller_commande({nom, std::move(arguments), poignee, etats}, table, ordonnanceur);
    return futur;
  }

  void lancer_lentes(int n) {
    for (int i = 0; i < n; ++i)
      aiguiller_commande({"lire_dex", {{"profil", 1}}, std::make_shared<PoigneeReponse>(nullptr), etats}, table,
                         ordonnanceur);
  }
};

struct Mesure {
  double mediane, p99;
};

Mesure mesurer(Banc& banc, const std::string& nom, const Json& arguments) {
  std::vector<double> temps;
  for (int i = 0; i < kAppels; ++i) temps.push_back(banc.envoyer(nom, arguments).get());
  std::sort(temps.begin(), temps.end());
  return {temps[temps.size() / 2], temps[std::min(temps.size() - 1, temps.size() * 99 / 100)]};
}

}  // namespace

// A fake service for one layout: it holds every read and answers every save at once.
struct ServiceLent {
  faux::ServiceFactice service;
  ServiceLent() {
    ::setenv("HATCHERYDEN_API", service.origine().c_str(), 1);
    faux::ReponseScriptee silence;
    silence.mode = faux::ReponseScriptee::Mode::silencieuse;
    service.sur("GET", "/api/dex", silence);
    service.sur("POST", "/api/dex", faux::ReponseScriptee::json(200, {{"id", 1}}));
  }
};

int main() {
  const Json effacer = Json::object();
  const Json sauver = {{"donnees", {{"a", 1}}}, {"profil", 1}};
  {
    ServiceLent lent;
    Ordonnanceur o;
    Banc banc(o, Route::reseau);
    Mesure locale[2], sauvegarde[2];
    locale[0] = mesurer(banc, "presence_effacer", effacer);
    sauvegarde[0] = mesurer(banc, "ecrire_dex", sauver);
    banc.lancer_lentes(kLentes);
    lent.service.attendre_requetes(std::size_t(kAppels + kLentes), 10000);
    locale[1] = mesurer(banc, "presence_effacer", effacer);
    sauvegarde[1] = mesurer(banc, "ecrire_dex", sauver);
    std::printf("%d calls each; saturated: %d reads the service holds past their 20 s limit\n", kAppels, kLentes);
    std::printf("%-24s %14s %14s %14s %14s\n", "", "idle median", "idle p99", "saturated med", "saturated p99");
    std::printf("%-24s %11.0f us %11.0f us %11.0f us %11.0f us\n", "local (presence_effacer)", locale[0].mediane,
                locale[0].p99, locale[1].mediane, locale[1].p99);
    std::printf("%-24s %11.0f us %11.0f us %11.0f us %11.0f us\n", "save (ecrire_dex)", sauvegarde[0].mediane,
                sauvegarde[0].p99, sauvegarde[1].mediane, sauvegarde[1].p99);
    std::fflush(stdout);
    lent.service.arreter();  // the held reads end before the runtime joins its threads
  }
  {
    // The former layout: every task on one pool of eight workers, each held by a read. One call
    // each: they wait out the limit.
    ServiceLent lent;
    Ordonnanceur o(8, 64, 8);
    Banc banc(o, Route::tache);
    banc.lancer_lentes(8);
    auto l = banc.envoyer("presence_effacer", effacer);
    auto s = banc.envoyer("ecrire_dex", sauver);
    std::printf("former layout, saturated: local %.1f s, save %.1f s\n", l.get() / 1e6, s.get() / 1e6);
    lent.service.arreter();
  }
  return 0;
}
