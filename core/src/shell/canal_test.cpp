#include "shell/canal.hpp"

#include <gtest/gtest.h>

#include "commandes/aiguillage.hpp"

#include <system_error>
#include <thread>
#include <vector>

namespace hd {
namespace {

// A message as the carrier posts it: the name, and the arguments' JSON apart.
MessageCanal m(std::string commande, std::string arguments = "{}") {
  MessageCanal message;
  message.commande = std::move(commande);
  message.arguments = std::move(arguments);
  return message;
}

struct Banc {
  ContexteApplication contexte = construire_contexte(MagasinPage(TablesPage{}));
  std::vector<AppelCommande> appels;  // kept by the fake dispatcher
  std::vector<std::pair<std::string, Json>> evenements;
  std::vector<std::string> notifications;
  int redemarrages = 0;
  ServicesCoquille services;
  std::unique_ptr<CanalCommandes> canal;

  Banc() {
    services.emettre = [this](const std::string& e, const Json& c) { evenements.emplace_back(e, c); };
    services.redemarrer = [this] {
      ++redemarrages;
      return std::string("exec refusé");
    };
    services.notifier = [this](std::string t, std::string c, std::shared_ptr<PoigneeReponse> r) {
      notifications.push_back(t + "|" + c);
      r->repondre(Reponse::succes(nullptr));
    };
    services.lire_fenetre = [](std::string_view c) -> std::optional<Json> {
      if (c == "title") return Json("HatcheryDen");
      return std::nullopt;
    };
    construire();
  }

  void construire(LectureAPart lecture = {}) {
    canal = std::make_unique<CanalCommandes>(
        contexte,
        [this](AppelCommande appel) {
          if (appel.nom != "etat" && appel.nom != "lire_dex") return false;
          appels.push_back(std::move(appel));
          return true;
        },
        services, std::make_shared<EtatsPartages>(), std::move(lecture));
  }

  // The answer as the page gets it; empty when none came.
  std::vector<Json> envoyer(MessageCanal message, bool local = true, std::string fenetre = "main") {
    auto recues = std::make_shared<std::vector<Json>>();
    canal->recevoir(std::move(message), fenetre, local, [recues](std::string t) { recues->push_back(Json::parse(t)); });
    return *recues;
  }

  Json un(MessageCanal message, bool local = true, std::string fenetre = "main") {
    std::string nom = message.commande;
    auto r = envoyer(std::move(message), local, fenetre);
    EXPECT_EQ(r.size(), 1u) << nom;
    return r.empty() ? Json() : r[0];
  }
};

Json ok(Json v) { return Json{{"ok", true}, {"valeur", std::move(v)}}; }
Json ko(std::string t) { return Json{{"ok", false}, {"valeur", std::move(t)}}; }

TEST(Canal, CommandesDuProgrammeVersLAiguilleur) {
  Banc b;
  auto recues = std::make_shared<std::vector<std::string>>();
  b.canal->recevoir(m("lire_dex", R"({"profil":2})"), "main", true,
                    [recues](std::string t) { recues->push_back(t); });
  ASSERT_EQ(b.appels.size(), 1u);
  EXPECT_EQ(b.appels[0].nom, "lire_dex");
  EXPECT_EQ(b.appels[0].arguments, (Json{{"profil", 2}}));
  EXPECT_NE(b.appels[0].etats, nullptr);
  EXPECT_TRUE(recues->empty());  // answered later, from any thread

  std::thread tache([appel = std::move(b.appels[0])] { appel.reponse->repondre(Reponse::succes({1, 2})); });
  tache.join();
  b.appels.clear();
  ASSERT_EQ(recues->size(), 1u);
  EXPECT_EQ(Json::parse((*recues)[0]), ok({1, 2}));

  // A call dropped unanswered still reaches the page.
  auto perdues = b.envoyer(m("etat"));
  EXPECT_TRUE(perdues.empty());
  b.appels.clear();
}

TEST(Canal, RefusEtMessagesIllisibles) {
  Banc b;
  struct Cas {
    const char* nom;
    MessageCanal message;
    bool local;
    Json attendu;
  };
  const Cas cas[] = {
      {"nom inconnu", m("Etat"), true, ko(texte_commande_inconnue("Etat"))},
      {"nom vide", m(""), true, ko(texte_commande_inconnue(""))},
      {"sortie refusée", m("plugin:process|exit", R"({"code":0})"), true,
       ko("Command plugin:process|exit not allowed by ACL")},
      {"raccourci refusé", m("plugin:global-shortcut|register"), true,
       ko("Command plugin:global-shortcut|register not allowed by ACL")},
      {"service absent", m("plugin:opener|open_url"), true,
       ko("Command plugin:opener|open_url not allowed by ACL")},
      {"contenu distant", m("etat"), false, ko("Command etat not allowed by ACL")},
      {"pas du JSON", m("etat", "{commande"), true, ko("Arguments illisibles pour etat.")},
      {"arguments vides", m("etat", ""), true, ko("Arguments illisibles pour etat.")},
      // A value, then more: never a second name, whatever follows.
      {"une valeur puis une autre", m("etat", R"({},"commande":"plugin:app|version")"), true,
       ko("Arguments illisibles pour etat.")},
      {"deux objets", m("etat", R"({} {"commande":"plugin:app|version"})"), true, ko("Arguments illisibles pour etat.")},
      {"pas de cette forme", MessageCanal{"etat", "{}", false, ""}, true, ko("Message illisible du canal de commandes.")},
      {"trop long", m("etat", R"({"x":")" + std::string(24 * 1024 * 1024, 'a') + R"("})"), true,
       ko("Message trop long pour le canal de commandes.")},
      {"100 000 niveaux", m("importer", R"({"contenu":)" + std::string(100000, '[') + std::string(100000, ']') + "}"),
       true, ko("Message du canal de commandes trop imbriqué (plus de 512 niveaux).")},
  };
  for (const auto& c : cas) EXPECT_EQ(b.un(c.message, c.local), c.attendu) << c.nom;
  EXPECT_TRUE(b.appels.empty());
  // Deep, but within the limit: read and passed on.
  std::string profond = std::string(500, '[') + std::string(500, ']');
  EXPECT_EQ(b.un(m("plugin:event|emit", R"({"event":"e","payload":)" + profond + "}")), ok(nullptr));
  // One value with blanks around it, and null for no arguments.
  EXPECT_EQ(b.un(m("plugin:app|version", " {} \n")), ok("0.47.0"));
  EXPECT_EQ(b.un(m("plugin:app|version", "null")), ok("0.47.0"));
  // Half an emoji, as JSON.stringify writes it, is read as U+FFFD rather than refusing the message.
  EXPECT_EQ(b.un(m("plugin:event|emit", R"({"event":"e","payload":"x\ud83d"})")), ok(nullptr));
  EXPECT_EQ(b.redemarrages, 0);
  EXPECT_EQ(b.un(m("plugin:app|version"), true, "second"),
            ko("Command plugin:app|version not allowed by ACL"));
}

// Pieces come in order, one message at a time; anything else drops the message under way.
TEST(Canal, MorceauxRemisEnsemble) {
  auto piece = [](std::string commande, std::string texte, std::string marque) {
    MessageCanal p = m(std::move(commande), std::move(texte));
    p.morceau = std::move(marque);
    return p;
  };
  using Suite = MorceauxCanal::Suite;
  const std::string incomplet = "Le message pour « importer » est arrivé incomplet. Réessaie.";
  const std::string illisible = "Message illisible du canal de commandes.";
  struct Cas {
    const char* nom;
    std::vector<MessageCanal> pieces;
    std::variant<Suite, MessageCanal, std::string> dernier;
  };
  const Cas cas[] = {
      {"trois morceaux", {piece("importer", "{\"a\":", "0/3"), piece("importer", "\"b", "1/3"), piece("importer", "\"}", "2/3")},
       m("importer", R"({"a":"b"})")},
      {"un morceau sauté", {piece("importer", "{", "0/3"), piece("importer", "}", "2/3")}, incomplet},
      {"un morceau deux fois", {piece("importer", "{", "0/3"), piece("importer", "{", "1/3"), piece("importer", "{", "1/3")},
       incomplet},
      {"un autre nombre", {piece("importer", "{", "0/3"), piece("importer", "}", "1/2")}, incomplet},
      {"un autre nom", {piece("importer", "{", "0/2"), piece("etat", "}", "1/2")},
       "Le message pour « etat » est arrivé incomplet. Réessaie."},
      {"sans premier", {piece("importer", "}", "1/2")}, incomplet},
      // A first piece starts again: the pieces of a page that went never join a new page's.
      {"recommencé", {piece("importer", "{\"vieux\"", "0/2"), piece("etat", "{", "0/2"), piece("etat", "}", "1/2")},
       m("etat", "{}")},
      {"seul", {piece("importer", "{}", "0/1")}, illisible},
      {"rang au-delà", {piece("importer", "{}", "2/2")}, illisible},
      {"zéro en tête", {piece("importer", "{}", "00/2")}, illisible},
      {"signe", {piece("importer", "{}", "-0/2")}, illisible},
      {"trop de morceaux", {piece("importer", "{}", "0/1025")}, illisible},
      {"pas une marque", {piece("importer", "{}", "0")}, illisible},
      {"trop long", {piece("importer", std::string(kTailleMaxMessage - 8, ' '), "0/2"), piece("importer", "{}", "1/2")},
       std::string("Message trop long pour le canal de commandes.")},
  };
  for (const auto& c : cas) {
    MorceauxCanal morceaux;
    for (std::size_t i = 0; i + 1 < c.pieces.size(); ++i) {
      EXPECT_TRUE(std::holds_alternative<Suite>(morceaux.recevoir(c.pieces[i]))) << c.nom << " " << i;
    }
    auto issue = morceaux.recevoir(c.pieces.back());
    if (auto* attendu = std::get_if<MessageCanal>(&c.dernier)) {
      auto* lu = std::get_if<MessageCanal>(&issue);
      ASSERT_TRUE(lu) << c.nom;
      EXPECT_EQ(lu->commande, attendu->commande) << c.nom;
      EXPECT_EQ(lu->arguments, attendu->arguments) << c.nom;
      EXPECT_TRUE(lu->lisible && lu->morceau.empty()) << c.nom;
    } else {
      auto* erreur = std::get_if<std::string>(&issue);
      ASSERT_TRUE(erreur) << c.nom;
      EXPECT_EQ(*erreur, std::get<std::string>(c.dernier)) << c.nom;
    }
    // Nothing is left under way: a later piece that is not first is refused.
    EXPECT_EQ(std::get<std::string>(morceaux.recevoir(piece("importer", "}", "1/2"))), incomplet) << c.nom;
  }
  // Forgotten with its page.
  MorceauxCanal morceaux;
  EXPECT_TRUE(std::holds_alternative<Suite>(morceaux.recevoir(piece("importer", "{", "0/2"))));
  morceaux.oublier();
  EXPECT_EQ(std::get<std::string>(morceaux.recevoir(piece("importer", "}", "1/2"))), incomplet);
}

// Large messages are read on another thread; the test plays that thread and the loop by hand.
struct BancAPart : Banc {
  std::vector<std::function<void()>> lectures;  // waiting for the reader's thread
  std::vector<std::function<void()>> retours;   // waiting for the loop
  std::vector<std::string> journal;             // what the page and the dispatcher saw, in order
  bool sans_fil = false;
  bool queue_puis_echoue = false;  // the reading queued, then no thread started for it

  BancAPart() {
    construire(LectureAPart{[this](std::function<void()> t) {
                              if (sans_fil) throw std::system_error(EAGAIN, std::generic_category());
                              lectures.push_back(std::move(t));
                              if (queue_puis_echoue) throw std::system_error(EAGAIN, std::generic_category());
                            },
                            [this](std::function<void()> t) { retours.push_back(std::move(t)); }});
  }
  // What is still waiting answers into the journal: before it goes.
  ~BancAPart() {
    canal.reset();
    lectures.clear();
    retours.clear();
    appels.clear();
  }

  void envoyer_note(MessageCanal message, std::string nom) {
    canal->recevoir(std::move(message), "main", true, [this, nom](std::string t) {
      journal.push_back(nom + " " + Json::parse(t).at("valeur").get<std::string>());
    });
  }
  std::vector<std::string> distribuees() const {
    std::vector<std::string> noms;
    for (const auto& a : appels) noms.push_back(a.nom + (a.arguments.contains("n") ? a.arguments["n"].dump() : ""));
    return noms;
  }
  static MessageCanal gros(int n, std::string_view fin = "}") {
    return m("lire_dex", R"({"n":)" + std::to_string(n) + R"(,"x":")" + std::string(1024 * 1024 + 1, 'a') + '"' +
                             std::string(fin));
  }
  static void jouer(std::vector<std::function<void()>>& taches, std::size_t i) {
    auto t = std::move(taches.at(i));
    t();
  }
};

TEST(Canal, UnGrosMessageLuAPartGardeLOrdre) {
  using V = std::vector<std::string>;
  {
    // A large save, then a small one: the small one waits for the large one, read apart.
    BancAPart b;
    b.envoyer_note(BancAPart::gros(1), "gros");
    b.envoyer_note(m("lire_dex", R"({"n":2})"), "petit");
    EXPECT_TRUE(b.appels.empty());
    ASSERT_EQ(b.lectures.size(), 1u);
    BancAPart::jouer(b.lectures, 0);
    EXPECT_TRUE(b.appels.empty());  // read, but not dispatched off the loop
    ASSERT_EQ(b.retours.size(), 1u);
    BancAPart::jouer(b.retours, 0);
    EXPECT_EQ(b.distribuees(), (V{"lire_dex1", "lire_dex2"}));
    EXPECT_TRUE(b.appels[0].volumineux);
    EXPECT_FALSE(b.appels[1].volumineux);
    // The queue is empty again: a small message goes at once.
    b.envoyer_note(m("etat"), "etat");
    EXPECT_EQ(b.appels.size(), 3u);
  }
  {
    // Two large ones whose readings come back the other way round, with an unreadable one and a
    // refused one between them: answered and dispatched as they came.
    BancAPart b;
    b.envoyer_note(BancAPart::gros(1), "a");
    b.envoyer_note(BancAPart::gros(9, ""), "coupe");
    b.envoyer_note(m("plugin:process|exit"), "sortie");
    b.envoyer_note(BancAPart::gros(3), "c");
    ASSERT_EQ(b.lectures.size(), 3u);
    for (std::size_t i : {2u, 1u, 0u}) BancAPart::jouer(b.lectures, i);
    BancAPart::jouer(b.retours, 0);  // c's
    BancAPart::jouer(b.retours, 1);  // the cut one's
    EXPECT_TRUE(b.appels.empty());
    EXPECT_TRUE(b.journal.empty());
    BancAPart::jouer(b.retours, 2);  // a's: all four go
    EXPECT_EQ(b.distribuees(), (V{"lire_dex1", "lire_dex3"}));
    EXPECT_EQ(b.journal, (V{"coupe Arguments illisibles pour lire_dex.",
                            "sortie Command plugin:process|exit not allowed by ACL"}));
  }
  {
    // No thread to read it on: read on the loop, still in order.
    BancAPart b;
    b.envoyer_note(BancAPart::gros(1), "a");
    b.sans_fil = true;
    b.envoyer_note(BancAPart::gros(2), "b");
    b.envoyer_note(m("lire_dex", R"({"n":3})"), "c");
    EXPECT_TRUE(b.appels.empty());
    BancAPart::jouer(b.lectures, 0);
    BancAPart::jouer(b.retours, 0);
    EXPECT_EQ(b.distribuees(), (V{"lire_dex1", "lire_dex2", "lire_dex3"}));
  }
  {
    // The reading was queued but its thread did not start: read on the loop once, the late
    // reading then finding it taken.
    BancAPart b;
    b.queue_puis_echoue = true;
    b.envoyer_note(BancAPart::gros(1), "a");
    b.envoyer_note(m("lire_dex", R"({"n":2})"), "b");
    EXPECT_EQ(b.distribuees(), (V{"lire_dex1", "lire_dex2"}));
    BancAPart::jouer(b.lectures, 0);
    EXPECT_TRUE(b.retours.empty());
    EXPECT_EQ(b.appels.size(), 2u);
  }
  {
    // The window closes while a reading is out: it comes back to nothing, and what waited is
    // answered rather than left hanging.
    BancAPart b;
    b.envoyer_note(BancAPart::gros(1), "a");
    b.envoyer_note(m("etat"), "etat");
    BancAPart::jouer(b.lectures, 0);
    b.canal.reset();
    EXPECT_EQ(b.journal, (V{"etat commande terminée sans réponse"}));
    BancAPart::jouer(b.retours, 0);
    EXPECT_TRUE(b.appels.empty());
    EXPECT_EQ(b.journal, (V{"etat commande terminée sans réponse", "a commande terminée sans réponse"}));
  }
}

TEST(Canal, ServicesDeLaCoquille) {
  Banc b;
  EXPECT_EQ(b.un(m("plugin:app|version")), ok("0.47.0"));
  EXPECT_EQ(b.un(m("plugin:window|title")), ok("HatcheryDen"));
  EXPECT_EQ(b.un(m("plugin:window|is_enabled")),
            ko("Commande non prise en charge par HatcheryDen : plugin:window|is_enabled"));

  EXPECT_EQ(b.un(m("plugin:event|listen", R"({"event":"chasse-pas"})")), ok(1));
  EXPECT_EQ(b.un(m("plugin:event|listen", R"({"event":"chasse-pas"})")), ok(2));
  EXPECT_EQ(b.un(m("plugin:event|listen", R"({})")),
            ko("Arguments invalides pour plugin:event|listen : « event » doit être un texte."));
  EXPECT_EQ(b.un(m("plugin:event|emit", R"({"event":"essai","payload":{"a":1}})")), ok(nullptr));
  EXPECT_EQ(b.evenements, (std::vector<std::pair<std::string, Json>>{{"essai", Json{{"a", 1}}}}));

  EXPECT_EQ(b.un(m("plugin:notification|request_permission")), ok("granted"));
  EXPECT_EQ(b.un(m("plugin:notification|notify", R"({"options":{"title":"Ami","body":"salut"}})")),
            ok(nullptr));
  EXPECT_EQ(b.un(m("plugin:notification|notify", R"({"options":{"body":"x"}})")),
            ko("Arguments invalides pour plugin:notification|notify : « options.title » doit être un texte."));
  EXPECT_EQ(b.notifications, std::vector<std::string>{"Ami|salut"});

  EXPECT_EQ(b.un(m("plugin:process|restart")), ko("Impossible de redémarrer HatcheryDen : exec refusé"));
  EXPECT_EQ(b.redemarrages, 1);
  EXPECT_EQ(b.un(m("plugin:updater|check")), ko("Le service de mise à jour n'est pas disponible."));

  b.services.updater = {{"plugin:updater|check", Route::synchrone, {}, {},
                         [](const AppelLu& a) { return Reponse::succes(a.nom()); }}};
  b.construire();
  EXPECT_EQ(b.un(m("plugin:updater|check")), ok("plugin:updater|check"));
  EXPECT_EQ(b.un(m("plugin:updater|install")),
            ko("Commande non prise en charge par HatcheryDen : plugin:updater|install"));
}

TEST(Canal, TexteDeReponse) {
  EXPECT_EQ(texte_reponse(Reponse::succes(Json{{"pseudo", "Zoé \"\\\n"}})),
            "{\"ok\":true,\"valeur\":{\"pseudo\":\"Zoé \\\"\\\\\\n\"}}");
  EXPECT_EQ(texte_reponse(Reponse::echec("SESSION_INVALIDE")), R"({"ok":false,"valeur":"SESSION_INVALIDE"})");
  EXPECT_EQ(texte_reponse(Reponse::succes_ecrite(R"({"connecte":false,"pseudo":"","api":"https://x"})")),
            R"({"ok":true,"valeur":{"connecte":false,"pseudo":"","api":"https://x"}})");
  // Bytes that are not UTF-8 never stop the answer.
  EXPECT_EQ(texte_reponse(Reponse::echec("a\xFF")), "{\"ok\":false,\"valeur\":\"a\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace hd
