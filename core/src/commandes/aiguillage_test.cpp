/*
 * Tests the command table and the dispatcher, with the program's own rows and with small tables
 * written in place. Calls built by appel() answer into a Reponses, which lets a test wait for a
 * worker's answer and count how many came. Latches and a service that stays silent hold chosen
 * calls back, so that the order of answers does not hang on luck. The last tests send etat and
 * deconnexion through AppelCompte, which offers the account state alone, and compare the JSON as
 * text.
 */
#include "commandes/aiguillage.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <latch>
#include <set>

#include "outils/environnement_test.hpp"
#include "service/service_factice_test.hpp"
#include "commandes/table_commandes.hpp"
#include "compte/etat_compte.hpp"
#include "service/famille.hpp"
#include "service/file_ecritures.hpp"
#include "presence/presence.hpp"
#include "compte/session.hpp"
#include "minecraft/pont.hpp"
#include "overlay/overlay.hpp"

namespace hd {
namespace {

using namespace std::chrono_literals;

// Collects the answers a call gets, as the command channel would.
struct Reponses {
  // Guards recues, since answers may arrive from a worker while the test thread counts them.
  std::mutex verrou;
  std::vector<Reponse> recues;
  // Set by the first answer alone, as a promise accepts one value; a second answer is still
  // recorded, so nombre() can expose it.
  std::promise<void> premiere;

  // The handle keeps a bare pointer to this object, so the object must stay in place until the
  // last answer has come.
  std::shared_ptr<PoigneeReponse> poignee() {
    return std::make_shared<PoigneeReponse>([this](const Reponse& r) {
      std::lock_guard<std::mutex> g(verrou);
      recues.push_back(r);
      if (recues.size() == 1) premiere.set_value();
    });
  }
  // Call it once per object: a promise gives out its future a single time. If nothing comes within
  // 5 s the check fails and at(0) throws, so the test ends instead of hanging.
  Reponse attendre() {
    EXPECT_EQ(premiere.get_future().wait_for(5s), std::future_status::ready);
    std::lock_guard<std::mutex> g(verrou);
    return recues.at(0);
  }
  std::size_t nombre() {
    std::lock_guard<std::mutex> g(verrou);
    return recues.size();
  }
};

// Each call builds fresh states, so what one test changes is not seen by the next.
std::shared_ptr<EtatsPartages> tous_les_etats() {
  auto etats = std::make_shared<EtatsPartages>();
  etats->gerer(std::make_shared<EtatCompte>());
  etats->gerer(std::make_shared<Overlay>());
  etats->gerer(std::make_shared<Presence>(0));
  etats->gerer(std::make_shared<Pont>(""));
  return etats;
}

// The default states are made anew at each call; a test that needs a state to be missing passes
// its own set.
AppelCommande appel(std::string nom, Json arguments, Reponses& r,
                    std::shared_ptr<const EtatsPartages> etats = tous_les_etats()) {
  return {std::move(nom), std::move(arguments), r.poignee(), std::move(etats)};
}

// Tells refused arguments from other failures by the start of the text. The value is read as text
// only after a failure, since a success may carry any JSON.
bool refus_d_arguments(const Reponse& r) {
  return !r.reussie && r.valeur.get<std::string>().rfind("Arguments invalides", 0) == 0;
}

const EtatDeLigne kCompte = etat_de<EtatCompte>(kCleEtatCompte);

// A key of two words in camel case, every other key one lower-case word.
bool cle_de_la_page(std::string_view cle) {
  // A capital counts only after the first letter: "profilActif" has one and passes, "aBC" has two
  // and fails, "Etat" fails at once. Digits and underscores fail as well.
  std::size_t majuscules = 0;
  for (std::size_t i = 0; i < cle.size(); ++i) {
    char c = cle[i];
    if (c >= 'A' && c <= 'Z' && i > 0) ++majuscules;
    else if (c < 'a' || c > 'z') return false;
  }
  return !cle.empty() && majuscules <= 1;
}

TEST(TableCommandes, NomsUniquesEtClesDArgumentsDeLaPage) {
  const auto& lignes = table_commandes().lignes();
  std::set<std::string_view> noms;
  for (const LigneCommande& l : lignes) {
    // insert reports false for a name already held; the filled set then gives the count of
    // commands below.
    EXPECT_TRUE(noms.insert(l.nom).second) << l.nom;
    std::set<std::string_view> cles;
    for (const SpecArgument& a : l.arguments) {
      EXPECT_TRUE(cles.insert(a.cle).second) << l.nom << " lit deux fois " << a.cle;
      EXPECT_TRUE(cle_de_la_page(a.cle)) << l.nom << " : " << a.cle;
    }
  }
  // With lire_copie_locale, ecrire_copie_locale, mettre_copie_de_cote, lire_copies_de_cote and
  // retirer_copie_de_cote, the core's copies of the page's save.
  EXPECT_EQ(noms.size(), 80u);
  // Answered on the event-loop thread; every other command is a task.
  const std::set<std::string_view> synchrones = {
      "etat", "deconnexion", "presence_maj", "presence_effacer", "overlay_demarrer", "overlay_arreter",
      "overlay_etat", "overlay_adresse", "pont_minecraft_pret", "pont_minecraft_reponse"};
  // Compared in both directions: a synchronous row that is not listed fails just as a listed row
  // with another route does.
  for (const LigneCommande& l : lignes)
    EXPECT_EQ(l.route == Route::synchrone, synchrones.count(l.nom) == 1) << l.nom;
  // With its arguments read first, a malformed call is refused for its arguments even when the
  // state is missing.
  EXPECT_TRUE(table_commandes().trouver("presence_maj")->arguments_avant_etat);
  // What waits on the service never runs where local commands do.
  std::set<std::string_view> au_service = {"image_envoyer", "image_charger"};
  // The expected names come from the family's own list, so a member added there must also be a
  // network row in the table.
  for (const MembreFamille& m : membres_famille()) au_service.insert(m.nom);
  for (const LigneCommande& l : lignes)
    EXPECT_EQ(l.route == Route::reseau, au_service.count(l.nom) == 1) << l.nom;
  EXPECT_EQ(table_commandes().trouver("pont_minecraft_mod")->route, Route::bloquant);
}

// Every argument a member's request uses is one it declares: a path placeholder is a required
// text or integer, a query parameter or a body field any declared key.
TEST(TableCommandes, CeQueLaRequeteUtiliseEstUnArgumentDeclare) {
  for (const MembreFamille& m : membres_famille()) {
    // Gives the declared argument with this key, or nullptr when the member declares none.
    auto declare = [&](std::string_view cle) -> const SpecArgument* {
      for (const SpecArgument& a : m.arguments)
        if (a.cle == cle) return &a;
      return nullptr;
    };
    std::string_view route = m.route;
    // Walks the placeholders: in "/a/{id}" the braces stand at 3 and 6, so substr(4, 2) gives
    // "id", and the next search starts at 4.
    for (auto ouvre = route.find('{'); ouvre != std::string_view::npos; ouvre = route.find('{', ouvre + 1)) {
      auto ferme = route.find('}', ouvre);
      // These two checks stop the test, because the lines after them would use npos as a position
      // and a null pointer.
      ASSERT_NE(ferme, std::string_view::npos) << m.nom;
      const SpecArgument* a = declare(route.substr(ouvre + 1, ferme - ouvre - 1));
      ASSERT_NE(a, nullptr) << m.nom << " : " << route;
      EXPECT_FALSE(a->optionnel) << m.nom << " : " << a->cle;
      EXPECT_TRUE(a->type == TypeArgument::texte || a->type == TypeArgument::entier) << m.nom << " : " << a->cle;
    }
    for (const auto& p : m.requete) EXPECT_NE(declare(p.argument), nullptr) << m.nom << " : ?" << p.argument;
    for (const auto& c : m.champs) EXPECT_NE(declare(c.argument), nullptr) << m.nom << " : " << c.argument;
    // m.valeur is checked only for this kind of body, where one argument makes up the whole body.
    if (m.corps == GenreCorps::valeur) {
      EXPECT_NE(declare(m.valeur), nullptr) << m.nom;
    }
  }
}

TEST(TableCommandes, UneLigneMalFaiteEstUneErreurDeDemarrage) {
  auto corps = [](const AppelLu&) { return Reponse::succes(nullptr); };
  // Each row is valid alone, so the exception can only come from the repeated name.
  std::vector<LigneCommande> lignes = {{"moi", Route::tache, kCompte, {}, corps},
                                       {"moi", Route::tache, kCompte, {}, corps}};
  EXPECT_THROW(TableCommandes{lignes}, std::invalid_argument);
  // Neither key nor finder is set, which is a valid pair, so the missing body is what makes the
  // constructor throw.
  EXPECT_THROW(TableCommandes({{"x", Route::tache, {}, {}, nullptr}}), std::invalid_argument);
}

TEST(Aiguillage, LeNomSeCompareOctetPourOctet) {
  Ordonnanceur o(1);
  // Near misses of "etat": another case, an added space, a missing letter, nothing at all.
  for (std::string nom : {"Etat", "ETAT", "etat ", "", " etat", "eta"}) {
    SCOPED_TRACE("«" + nom + "»");
    Reponses r;
    EXPECT_FALSE(aiguiller_commande(appel(nom, Json::object(), r), table_commandes(), o));
    // An unknown name is answered before the dispatcher returns, so there is nothing to wait for.
    ASSERT_EQ(r.nombre(), 1u);
    EXPECT_FALSE(r.recues[0].reussie);
    EXPECT_EQ(r.recues[0].valeur, texte_commande_inconnue(nom));
  }
  // The explicit length keeps the zero byte. The name then has 5 bytes against 4 for "etat" and
  // must not match, as it would if it were read as a C string.
  std::string avec_nul("etat\0", 5);
  Reponses r;
  EXPECT_FALSE(aiguiller_commande(appel(avec_nul, Json::object(), r), table_commandes(), o));
  Reponses r2;
  EXPECT_TRUE(aiguiller_commande(appel("etat", Json::object(), r2), table_commandes(), o));
}

// Cases of the command table: the first refused or missing key in reading order is named.
TEST(Aiguillage, ArgumentsInvalidesNommentLaCleEtLaCommande) {
  struct Cas {
    const char* commande;
    const char* arguments;
    const char* cle;  // nullptr: the arguments pass
  };
  // 2.5 and "3" are no integers, -1 is refused for this id, and 256 does not fit in a byte. For an
  // optional key null counts as absent, while a required JSON value may itself be null. Keys that
  // the row does not declare are ignored, and an array in place of the object counts as a missing
  // key.
  const Cas cas[] = {
      {"fermer_session", R"({"id":"12"})", "id"},
      {"historique", R"({"id":2.5})", "id"},
      {"historique", R"({"id":3,"avant":"3"})", "avant"},
      {"pont_minecraft_reponse", R"({"id":-1,"reponse":true})", "id"},
      {"pont_minecraft_reponse", R"({"id":1})", "reponse"},
      {"qui_a", R"({"noms":["bulbizarre",1]})", "noms"},
      {"image_envoyer", R"({"profil":1,"sujet":"s","mime":"image/png","octets":[1,256]})", "octets"},
      {"ecrire_dex", R"({})", "donnees"},
      {"echange_proposer", R"({"pseudo":"a","demande":"d"})", "dex"},
      {"presence_maj", R"({"etat":{"quoi":"Chasse"}})", "etat"},
      {"amis_vu", R"([])", "jusqua"},
      {"ecrire_dex", R"({"donnees":null})", nullptr},
      {"lire_dex", R"({"profil":null})", nullptr},
      {"lire_dex", R"({})", nullptr},
      {"modifier_profil", R"({"id":1})", nullptr},
      {"moi", R"({"inconnu":1})", nullptr},
      {"overlay_etat", R"({"etat":null})", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.commande) + " " + c.arguments);
    Reponses r;
    // Calling executer_ligne directly runs the row on this thread whatever its route, so the
    // answer is in on return.
    executer_ligne(*table_commandes().trouver(c.commande), appel(c.commande, Json::parse(c.arguments), r));
    ASSERT_EQ(r.nombre(), 1u);
    const Reponse& rep = r.recues[0];
    // Only the reading of the arguments is judged: the body then runs and may fail for a reason of
    // its own.
    if (!c.cle) {
      EXPECT_FALSE(refus_d_arguments(rep)) << rep.valeur;
      continue;
    }
    ASSERT_TRUE(refus_d_arguments(rep)) << rep.valeur;
    const std::string texte = rep.valeur.get<std::string>();
    // The quotation marks are part of the search, so a short key such as "id" cannot be found
    // inside another word.
    EXPECT_NE(texte.find(std::string("« ") + c.commande + " »"), std::string::npos) << texte;
    EXPECT_NE(texte.find(std::string("clé « ") + c.cle + " »"), std::string::npos) << texte;
  }
}

TEST(Aiguillage, UnEtatAbsentEstNommeEtRienNeCommence) {
  bool commence = false;
  TableCommandes table({{"moi", Route::synchrone, kCompte, {}, [&](const AppelLu&) {
                           commence = true;
                           return Reponse::succes(nullptr);
                         }}});
  Ordonnanceur o(1);
  Reponses r;
  // True although the call fails: the result says that the name is a command, not that it
  // succeeded.
  EXPECT_TRUE(aiguiller_commande(appel("moi", Json::object(), r, std::make_shared<EtatsPartages>()), table, o));
  EXPECT_FALSE(commence);
  EXPECT_EQ(r.recues.at(0).valeur, texte_etat_indisponible("etat", "moi"));
}

TEST(Aiguillage, LaReponseDUneTacheVientPlusTardDUnOuvrier) {
  // Holds the body until the test has seen that no answer is there; without it a fast worker could
  // answer first.
  std::latch laisser_finir(1);
  // Written by the worker before its answer and read here after attendre(), so the two threads do
  // not touch it at once.
  std::thread::id fil_du_corps;
  TableCommandes table({{"lire_dex", Route::tache, kCompte, {optionnel("profil", TypeArgument::entier)},
                         [&](const AppelLu& a) {
                           laisser_finir.wait();
                           fil_du_corps = std::this_thread::get_id();
                           // Throws if the state did not come through as an EtatCompte, which
                           // would turn the expected success into a failure.
                           a.etat<EtatCompte>();
                           return Reponse::succes(a.arguments().entier_optionnel("profil").value_or(-1));
                         }}});
  Ordonnanceur o(2);
  Reponses r;
  EXPECT_TRUE(aiguiller_commande(appel("lire_dex", {{"profil", 4}}, r), table, o));
  EXPECT_EQ(r.nombre(), 0u);
  laisser_finir.count_down();
  Reponse rep = r.attendre();
  EXPECT_TRUE(rep.reussie);
  EXPECT_EQ(rep.valeur, 4);
  EXPECT_NE(fil_du_corps, std::this_thread::get_id());
}

TEST(Aiguillage, UnCorpsQuiLeveRepondUneSeuleFoisUnEchec) {
  // Three ways to fail: a standard exception in a task, a body that asks for Pont while its row
  // holds EtatCompte, and a thrown int that only the catch-all takes.
  TableCommandes table({
      {"moi", Route::tache, kCompte, {},
       [](const AppelLu&) -> Reponse { throw std::runtime_error("panne"); }},
      {"carte", Route::synchrone, kCompte, {},
       [](const AppelLu& a) -> Reponse { return Reponse::succes(a.etat<Pont>().jeton); }},
      {"etat", Route::synchrone, {}, {}, [](const AppelLu&) -> Reponse { throw 7; }},
  });
  Ordonnanceur o(1);
  Reponses tache, mauvais_type, sans_texte;
  aiguiller_commande(appel("moi", Json::object(), tache), table, o);
  aiguiller_commande(appel("carte", Json::object(), mauvais_type), table, o);
  aiguiller_commande(appel("etat", Json::object(), sans_texte), table, o);
  // Only "moi" is a task to wait for; the two synchronous rows answered before their dispatch
  // returned.
  Reponse rep = tache.attendre();
  EXPECT_FALSE(rep.reussie);
  // A library's words ("panne" stands for them) never reach the page.
  EXPECT_EQ(rep.valeur, "Erreur interne de la commande « moi » : erreur inattendue");
  for (Reponses* r : {&mauvais_type, &sans_texte}) {
    ASSERT_EQ(r->nombre(), 1u);
    EXPECT_FALSE(r->recues[0].reussie);
  }
  EXPECT_EQ(tache.nombre(), 1u);
}

TEST(Aiguillage, LesCommandesSansCorpsRepondentQuEllesArrivent) {
  Ordonnanceur o(1);
  Reponses r;
  // The name is in the table, so the result is true, yet the answer is a failure that must carry
  // some text.
  EXPECT_TRUE(aiguiller_commande(appel("rarete", Json::object(), r), table_commandes(), o));
  Reponse rep = r.attendre();
  EXPECT_FALSE(rep.reussie);
  EXPECT_FALSE(rep.valeur.get<std::string>().empty());
}

// Two saves of one adventure reach the service in the order they were made, even when the
// first one is slower; another adventure's save is not held up.
TEST(Aiguillage, LesEcrituresDUneAventurePartentDansLOrdre) {
  // Guards envoyes, since bodies from different queues may run on several workers at once.
  std::mutex verrou;
  std::vector<std::string> envoyes;
  // Opened only after the two saves outside adventure 7 have answered, so "lent" cannot finish
  // before them.
  std::latch autre_aventure_envoyee(1);
  auto corps = [&](const AppelLu& a) {
    const Json& donnees = a.arguments().valeur("donnees");
    if (donnees == "lent") {
      autre_aventure_envoyee.wait();
      // Gives "rapide" ample time to overtake if the queue did not hold it back.
      std::this_thread::sleep_for(80ms);
    }
    std::lock_guard<std::mutex> g(verrou);
    envoyes.push_back(donnees.get<std::string>());
    return Reponse::succes(nullptr);
  };
  // Declared before the scheduler and so destroyed after it: tasks point at this table's row.
  TableCommandes table({{"ecrire_dex", Route::tache, kCompte,
                         {requis("donnees", TypeArgument::valeur_json), optionnel("profil", TypeArgument::entier)},
                         corps, file_ecriture_dex}});
  // Sized once and left alone: a Reponses holds a mutex and cannot be moved, and the handles point
  // at the elements.
  std::vector<Reponses> r(4);
  {
    // The inner scope ends the scheduler before envoyes is read without its lock; the check counts
    // on both queued saves having run by then.
    Ordonnanceur o(4);
    aiguiller_commande(appel("ecrire_dex", {{"donnees", "lent"}, {"profil", 7}}, r[0]), table, o);
    aiguiller_commande(appel("ecrire_dex", {{"donnees", "rapide"}, {"profil", 7}}, r[1]), table, o);
    aiguiller_commande(appel("ecrire_dex", {{"donnees", "sans aventure"}}, r[2]), table, o);
    // An answer here, while "lent" is still held, shows that a save without an adventure waits in
    // another queue than adventure 7.
    r[2].attendre();
    aiguiller_commande(appel("ecrire_dex", {{"donnees", "autre"}, {"profil", 8}}, r[3]), table, o);
    r[3].attendre();
    autre_aventure_envoyee.count_down();
  }
  // The first two are sent in the order in which the test waited for them; "rapide" comes last
  // because it shares the key of "lent", made before it.
  EXPECT_EQ(envoyes, (std::vector<std::string>{"sans aventure", "autre", "lent", "rapide"}));
  for (auto& une : r) EXPECT_EQ(une.nombre(), 1u);
}

TEST(Aiguillage, LesDeuxEcrituresDeSauvegardeSontMisesEnFile) {
  EXPECT_EQ(table_commandes().trouver("ecrire_dex")->file, &file_ecriture_dex);
  EXPECT_EQ(table_commandes().trouver("carte_ecrire")->file, &file_ecriture_carte);
  // A null adventure and an absent one share a queue; adventure 7 shares it neither with 8 nor
  // with none.
  EXPECT_EQ(file_ecriture_dex(Json::parse(R"({"profil":null})")), file_ecriture_dex(Json::object()));
  EXPECT_NE(file_ecriture_dex(Json::parse(R"({"profil":7})")), file_ecriture_dex(Json::parse(R"({"profil":8})")));
  EXPECT_NE(file_ecriture_dex(Json::parse(R"({"profil":7})")), file_ecriture_dex(Json::object()));
}


// A service that never answers in time holds more calls than there are workers and network
// threads: a local command and a save are still answered, before any of those calls.
class ServiceLent : public test::AvecServiceFactice {};

TEST_F(ServiceLent, NiLesCommandesLocalesNiLesSauvegardesNAttendent) {
  faux::ReponseScriptee silence;
  silence.mode = faux::ReponseScriptee::Mode::silencieuse;
  // Reads of the same path are left without an answer while writes get one at once, so only the
  // kind of call separates them.
  service.sur("GET", "/api/dex", silence);
  service.sur("POST", "/api/dex", faux::ReponseScriptee::json(200, {{"id", 7}}));

  auto etats = tous_les_etats();
  **etats->trouver<EtatCompte>()->session.prendre() = Session{"jeton", "Sacha"};
  std::mutex verrou;
  std::vector<std::string> journal;
  // Wraps a call's handle so that the kind of call enters the journal before the answer is passed
  // on: once attendre() returns, its entry is there. The inner block frees this lock before the
  // Reponses takes its own.
  auto noter = [&](Reponses& r, std::string quoi) {
    return std::make_shared<PoigneeReponse>([&, poignee = r.poignee(), quoi](const Reponse& reponse) {
      {
        std::lock_guard<std::mutex> g(verrou);
        journal.push_back(quoi);
      }
      poignee->repondre(reponse);
    });
  };
  // 8 slow reads against 2 workers and 4 network threads: even if the reads took all 6, two would
  // still be waiting.
  constexpr std::size_t kOuvriers = 2, kReseau = 4, kLentes = 8;
  std::vector<Reponses> lentes(kLentes);
  Reponses locale, sauvegarde;
  {
    Ordonnanceur o(kOuvriers, 4, kReseau);
    // The presence rows take the scheduler, so it has to exist before them; the two save rows are
    // copies of the program's own.
    std::vector<LigneCommande> lignes = lignes_presence(o, [] { return AccesDiscord{}; });
    for (const char* nom : {"lire_dex", "ecrire_dex"}) lignes.push_back(*table_commandes().trouver(nom));
    TableCommandes table(std::move(lignes));
    for (auto& r : lentes) aiguiller_commande({"lire_dex", {{"profil", 7}}, noter(r, "lecture"), etats}, table, o);
    // Waits until as many reads have reached the service as there are network threads, so that
    // these are busy before the local command and the save are sent.
    ASSERT_TRUE(service.attendre_requetes(kReseau));

    aiguiller_commande({"presence_effacer", Json::object(), noter(locale, "locale"), etats}, table, o);
    aiguiller_commande({"ecrire_dex", {{"donnees", {{"a", 1}}}, {"profil", 7}}, noter(sauvegarde, "sauvegarde"), etats},
                       table, o);
    EXPECT_TRUE(locale.attendre().reussie);
    Reponse ecrite = sauvegarde.attendre();
    EXPECT_TRUE(ecrite.reussie);
    EXPECT_EQ(ecrite.valeur, (Json{{"id", 7}}));
    {
      std::lock_guard<std::mutex> g(verrou);
      // Compared as a set because these two may answer in either order; a read that ended early
      // would add "lecture" and fail the check.
      EXPECT_EQ(std::set<std::string>(journal.begin(), journal.end()), (std::set<std::string>{"locale", "sauvegarde"}));
    }
    // The held reads end when the service goes away.
    service.arreter();
  }
  // 8 reads and 2 quick calls make 10 entries. The quick ones were journaled before the service
  // stopped, so index 2 onwards must be reads.
  ASSERT_EQ(journal.size(), kLentes + 2);
  for (std::size_t i = 2; i < journal.size(); ++i) EXPECT_EQ(journal[i], "lecture");
  // A held read is still owed exactly one answer when the service goes away; what it says is not
  // checked.
  for (auto& r : lentes) EXPECT_EQ(r.nombre(), 1u);
}

// A call of the account commands with only the account state, as after the setup hook.
struct AppelCompte {
  // The test keeps this pointer beside the shared set, so it can change the session or the file
  // that the command will see.
  std::shared_ptr<EtatCompte> compte = std::make_shared<EtatCompte>();
  std::shared_ptr<EtatsPartages> etats = std::make_shared<EtatsPartages>();
  std::vector<Reponse> recues;

  AppelCompte() { etats->gerer(compte); }

  // Synchronous: the answer is in before the dispatcher returns.
  Reponse executer(const std::string& nom) {
    recues.clear();
    // Required by the dispatcher's signature; synchronous rows do not use it.
    Ordonnanceur aucun_fil(1);
    AppelCommande un_appel{nom, Json::object(),
                        std::make_shared<PoigneeReponse>([this](const Reponse& r) { recues.push_back(r); }), etats};
    EXPECT_TRUE(aiguiller_commande(std::move(un_appel), table_commandes(), aucun_fil));
    EXPECT_EQ(recues.size(), 1u);
    return recues.empty() ? Reponse::echec("aucune réponse") : recues[0];
  }
  // Returns the answer as text, not parsed, so that field order and escapes can be compared.
  std::string etat() {
    Reponse r = executer("etat");
    EXPECT_TRUE(r.reussie);
    return r.texte_json();
  }
  void connecter(std::string pseudo) { **compte->session.prendre() = Session{"jeton-secret", std::move(pseudo)}; }
};

// pseudo_json is already quoted and escaped by the caller. The address comes from url_api(), so
// the expected text follows the setting in force.
std::string reponse_etat_attendue(bool connecte, const std::string& pseudo_json) {
  return std::string(R"({"connecte":)") + (connecte ? "true" : "false") + R"(,"pseudo":)" + pseudo_json +
         R"(,"api":)" + Json(url_api()).dump() + "}";
}

TEST(CommandeEtat, ChampsDansLeurOrdreEtPseudoEchappe) {
  struct Cas {
    const char* nom;
    std::optional<std::string> pseudo;  // nullopt: signed out
    const char* pseudo_json;
  };
  const Cas cas[] = {
      {"déconnecté", std::nullopt, R"("")"},
      {"pseudo vide", "", R"("")"},
      {"accents tels quels", "Éloïse", "\"Éloïse\""},
      {"guillemet et barre", R"(a"b\c)", R"("a\"b\\c")"},
      {"caractères de contrôle", std::string("\b\t\n\f\r\x01\x1f\x7f", 8), "\"\\b\\t\\n\\f\\r\\u0001\\u001f\x7f\""},
      {"barre oblique", "a/b", R"("a/b")"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    AppelCompte a;
    if (c.pseudo) a.connecter(*c.pseudo);
    std::string texte = a.etat();
    EXPECT_EQ(texte, reponse_etat_attendue(c.pseudo.has_value(), c.pseudo_json));
    // The session's token is "jeton-secret", so this would catch the token as well as a field
    // named after it.
    EXPECT_EQ(texte.find("jeton"), std::string::npos);
  }
}

TEST(CommandeEtat, UnVerrouEmpoisonneSeLitCommeDeconnecte) {
  AppelCompte a;
  a.connecter("Sacha");
  // The session is set before the lock is poisoned, yet the answer is a success that says signed
  // out, not a failure.
  a.compte->session.empoisonner();
  EXPECT_EQ(a.etat(), reponse_etat_attendue(false, R"("")"));
}

TEST(CommandeEtat, LAdresseDeLApiVientDuReglage) {
  // Set before the call, because the answer must carry the address in force when the command runs.
  test::VariableTemporaire api("HATCHERYDEN_API", "http://127.0.0.1:8123");
  AppelCompte a;
  EXPECT_EQ(Json::parse(a.etat())["api"], "http://127.0.0.1:8123");
}

TEST(CommandeDeconnexion, OublieLaSessionEtLeFichierMemeDeuxFois) {
  test::DossierTemporaire dossier;
  AppelCompte a;
  // Points the account at a file in the temporary folder, as the command deletes whatever file
  // this names.
  a.compte->fichier_session = dossier.chemin() / "session.json";
  std::ofstream(a.compte->fichier_session) << R"({"jeton":"x","pseudo":"Sacha"})";
  a.connecter("Sacha");
  // The second round finds neither session nor file and must give the same success with a null
  // value.
  for (int fois = 0; fois < 2; ++fois) {
    SCOPED_TRACE(fois);
    Reponse r = a.executer("deconnexion");
    EXPECT_TRUE(r.reussie);
    EXPECT_EQ(r.texte_json(), "null");
    EXPECT_FALSE(std::filesystem::exists(a.compte->fichier_session));
    EXPECT_EQ(**a.compte->session.prendre(), std::nullopt);
  }
  EXPECT_EQ(a.etat(), reponse_etat_attendue(false, R"("")"));
}

// The order of steps matters here: the file goes before the lock is tried, so even a failed
// sign-out leaves no token on disk.
TEST(CommandeDeconnexion, UnVerrouEmpoisonneEchoueApresAvoirEffaceLeFichier) {
  test::DossierTemporaire dossier;
  AppelCompte a;
  a.compte->fichier_session = dossier.chemin() / "session.json";
  std::ofstream(a.compte->fichier_session) << R"({"jeton":"x","pseudo":"Sacha"})";
  a.compte->session.empoisonner();
  Reponse r = a.executer("deconnexion");
  EXPECT_FALSE(r.reussie);
  EXPECT_EQ(r.valeur, "état interne corrompu");
  EXPECT_FALSE(std::filesystem::exists(a.compte->fichier_session));
}

TEST(CommandeDeconnexion, SansEtatDuCompte) {
  AppelCompte a;
  // Replaces the whole set with an empty one; the account still exists in the test but the call
  // can no longer find it.
  a.etats = std::make_shared<EtatsPartages>();
  Reponse r = a.executer("deconnexion");
  EXPECT_FALSE(r.reussie);
  // "etat" here is the key of the missing state, not the command of the same name.
  EXPECT_EQ(r.valeur, texte_etat_indisponible("etat", "deconnexion"));
}

}  // namespace
}  // namespace hd
