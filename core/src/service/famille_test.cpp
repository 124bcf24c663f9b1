/*
 * Runs service commands through the program's command table against a scripted service, then
 * checks both the request that arrived and the answer handed back. executer wires one call with
 * its own shared states and returns its answer. The fixture supplies a signed-in account, and the
 * service object it inherits queues replies and records requests. cas_membres() pairs each member
 * with its expected requests and feeds two tests, one signed in and one signed out. The remaining
 * tests cover failures, the shortened conversation, image transfers and signing out.
 */
#include "service/famille.hpp"

#include <gtest/gtest.h>

#include <set>

#include "outils/environnement_test.hpp"
#include "service/service_factice_test.hpp"
#include "commandes/table_commandes.hpp"

namespace hd {
namespace {

using faux::ReponseScriptee;

// Runs one command of the program's table on this thread and returns its single answer.
Reponse executer(const std::string& nom, const Json& arguments, std::shared_ptr<EtatCompte> compte) {
  // Each call gets fresh EtatsPartages holding only the given account, so the account object is
  // what carries state from one call to the next.
  auto etats = std::make_shared<EtatsPartages>();
  etats->gerer(std::move(compte));
  // Starts as a failure, so a command that never answers is seen as one instead of passing with an
  // empty reply.
  Reponse recue = Reponse::echec("aucune réponse");
  // The callback writes to a local by reference, which holds only because the answer comes before
  // this function returns.
  auto poignee = std::make_shared<PoigneeReponse>([&](const Reponse& r) { recue = r; });
  const LigneCommande* ligne = table_commandes().trouver(nom);
  if (!ligne) return Reponse::echec("commande absente : " + nom);
  executer_ligne(*ligne, {nom, arguments, poignee, etats});
  return recue;
}

// One command and the exact request it must cause. cible is path and query together, already
// escaped; corps is compared byte for byte, so its keys stand in sorted order.
struct Cas {
  std::string nom;
  Json arguments;
  std::string methode, cible;
  std::optional<std::string> corps;  // nullopt: no body, no Content-Type
};

// A member needs at least one case here, or the comparison of names in the first test fails.
// Arguments written {} are a null Json, which is read as no arguments given. Repeated members show
// an optional argument given, missing or null: historique drops avant when it is null but sends -1
// as it is.
const std::vector<Cas>& cas_membres() {
  static const std::vector<Cas> cas = {
      {"moi", {}, "GET", "/api/moi", {}},
      {"profils", {}, "GET", "/api/profils", {}},
      {"creer_profil", {{"nom", "Shiny"}}, "POST", "/api/profils", R"({"mode":null,"nom":"Shiny"})"},
      {"creer_profil", {{"nom", ""}, {"mode", "living"}}, "POST", "/api/profils", R"({"mode":"living","nom":""})"},
      {"modifier_profil", {{"id", 5}, {"public", false}}, "PATCH", "/api/profils/5", R"({"public":false})"},
      {"modifier_profil", {{"id", 5}}, "PATCH", "/api/profils/5", "{}"},
      {"modifier_profil",
       {{"id", -5}, {"nom", ""}, {"public", true}, {"parDefaut", false}, {"mode", "vu"}, {"niveauFormes", 3},
        {"notes", "n"}, {"inconnu", 1}},
       "PATCH", "/api/profils/-5",
       R"({"mode":"vu","niveauFormes":3,"nom":"","notes":"n","parDefaut":false,"public":true})"},
      {"supprimer_profil", {{"id", 2}}, "DELETE", "/api/profils/2", {}},
      {"historique", {{"id", 3}, {"avant", 42}}, "GET", "/api/profils/3/historique?avant=42", {}},
      {"historique", {{"id", 3}, {"avant", -1}}, "GET", "/api/profils/3/historique?avant=-1", {}},
      {"historique", {{"id", 3}, {"avant", nullptr}}, "GET", "/api/profils/3/historique", {}},
      {"lire_dex", {{"profil", nullptr}}, "GET", "/api/dex", {}},
      {"lire_dex", {{"profil", 7}}, "GET", "/api/dex?profil=7", {}},
      {"ecrire_dex", {{"donnees", {{"b", 1}, {"a", Json::array()}}}, {"profil", 7}}, "POST", "/api/dex?profil=7",
       R"({"a":[],"b":1})"},
      {"ecrire_dex", {{"donnees", nullptr}}, "POST", "/api/dex", "null"},
      {"profils_de", {{"pseudo", "a/b"}}, "GET", "/api/dresseurs/a%2Fb/profils", {}},
      {"dex_de", {{"pseudo", "Zoé M."}}, "GET", "/api/dex/Zo%C3%A9%20M.", {}},
      {"dex_de", {{"pseudo", " x"}, {"profil", 2}}, "GET", "/api/dex/%20x?profil=2", {}},
      {"journal", {{"avant", 10}}, "GET", "/api/journal?avant=10", {}},
      {"journal", {}, "GET", "/api/journal", {}},
      {"changer_pseudo", {{"pseudo", "Zoé"}}, "POST", "/api/pseudo", R"({"pseudo":"Zoé"})"},
      {"changer_visibilite", {{"visible", true}}, "POST", "/api/visibilite", R"({"visible":true})"},
      {"changer_echanges_ouverts", {{"ouverts", false}}, "POST", "/api/echanges-ouverts", R"({"ouverts":false})"},
      {"changer_messages_de", {{"valeur", "amis"}}, "POST", "/api/messages-de", R"({"valeur":"amis"})"},
      {"exporter", {}, "GET", "/api/export", {}},
      {"importer", {{"contenu", {{"format", "curioledger-1"}}}}, "POST", "/api/import", R"({"format":"curioledger-1"})"},
      {"importer", {{"contenu", nullptr}}, "POST", "/api/import", "null"},
      {"sessions", {}, "GET", "/api/sessions", {}},
      {"fermer_session", {{"id", 9}}, "DELETE", "/api/sessions/9", {}},
      {"fermer_les_autres", {}, "POST", "/api/sessions/fermer-les-autres", "{}"},
      {"renommer_dresseur", {{"pseudo", ""}, {"nouveau", ""}}, "POST", "/api/admin/renommer",
       R"({"nouveau":"","pseudo":""})"},
      {"partage_creer", {{"profil", 4}, {"jeu", "rouge"}}, "POST", "/api/partages", R"({"jeu":"rouge","profil":4})"},
      {"partages", {}, "GET", "/api/partages", {}},
      {"partage_revoquer", {{"code", "ab c"}}, "DELETE", "/api/partages/ab%20c", {}},
      {"carte", {}, "GET", "/api/carte", {}},
      {"carte_ecrire", {{"donnees", {{"parties", Json::array()}, {"carte", Json::object()}}}}, "POST", "/api/carte",
       R"({"carte":{},"parties":[]})"},
      {"retrospective", {}, "GET", "/api/retrospective", {}},
      {"succes_de", {{"pseudo", ".."}}, "GET", "/api/dresseurs/%2E%2E/succes", {}},
      {"rarete", {}, "GET", "/api/rarete", {}},
      {"amis", {}, "GET", "/api/amis", {}},
      {"suivre", {{"pseudo", "Bob"}}, "POST", "/api/amis", R"({"pseudo":"Bob"})"},
      {"ne_plus_suivre", {{"pseudo", "B b"}}, "DELETE", "/api/amis/B%20b", {}},
      {"amis_fil", {{"avant", nullptr}}, "GET", "/api/amis/fil", {}},
      {"amis_fil", {{"avant", 0}}, "GET", "/api/amis/fil?avant=0", {}},
      {"amis_nouveautes", {}, "GET", "/api/amis/nouveautes", {}},
      {"amis_vu", {{"jusqua", 12}}, "POST", "/api/amis/vu", R"({"jusqua":12})"},
      {"veille", {}, "GET", "/api/veille", {}},
      {"qui_a", {{"noms", {"pikachu", "mew"}}}, "POST", "/api/amis/qui-a", R"({"noms":["pikachu","mew"]})"},
      {"dresseurs", {{"recherche", "   "}}, "GET", "/api/dresseurs", {}},
      {"dresseurs", {{"recherche", " ab "}}, "GET", "/api/dresseurs?q=ab", {}},
      {"dresseurs", {{"recherche", "\u00a0é x\u3000"}}, "GET", "/api/dresseurs?q=%C3%A9%20x", {}},
      {"dresseurs", {}, "GET", "/api/dresseurs", {}},
      {"messages_liste", {}, "GET", "/api/messages", {}},
      {"messages_chercher", {{"q", " a&b"}}, "GET", "/api/messages-recherche?q=%20a%26b", {}},
      {"messages_avec", {{"pseudo", "a b/c"}}, "GET", "/api/messages/a%20b%2Fc", {}},
      {"messages_avec", {{"pseudo", "Bob"}, {"derniers", 100}}, "GET", "/api/messages/Bob", {}},
      {"messages_ecrire", {{"pseudo", "Bob"}, {"texte", ""}, {"espece", "mew"}}, "POST", "/api/messages/Bob",
       R"({"espece":"mew","image":null,"texte":""})"},
      {"messages_ecrire", {{"pseudo", "Bob"}, {"texte", "t"}, {"image", 7}}, "POST", "/api/messages/Bob",
       R"({"espece":null,"image":7,"texte":"t"})"},
      {"echanges", {}, "GET", "/api/echanges", {}},
      {"echange_proposer", {{"pseudo", "Bob"}, {"dex", "rouge"}, {"offert", "mew"}, {"demande", "pikachu"}}, "POST",
       "/api/echanges", R"({"demande":"pikachu","dex":"rouge","mot":null,"offert":"mew","pseudo":"Bob"})"},
      {"echange_reponse", {{"id", 3}, {"reponse", "accepte"}}, "POST", "/api/echanges/3/reponse",
       R"({"reponse":"accepte"})"},
      {"echange_annuler", {{"id", 3}}, "POST", "/api/echanges/3/annuler", {}},
      {"echange_fait", {{"id", 3}}, "POST", "/api/echanges/3/fait", {}},
      {"echange_messages", {{"id", 3}}, "GET", "/api/echanges/3/messages", {}},
      {"echange_ecrire", {{"id", 3}, {"texte", "salut"}}, "POST", "/api/echanges/3/messages", R"({"texte":"salut"})"},
      {"notifications", {}, "GET", "/api/notifications", {}},
      {"notifications_lues", {}, "POST", "/api/notifications/lues", R"({"jusqua":null})"},
      {"notifications_lues", {{"jusqua", 8}}, "POST", "/api/notifications/lues", R"({"jusqua":8})"},
      {"image_supprimer", {{"id", 6}}, "DELETE", "/api/images/6", {}},
      {"images_place", {}, "GET", "/api/images", {}},
      {"photos_de", {{"pseudo", "Zoé"}}, "GET", "/api/dresseurs/Zo%C3%A9/photos", {}},
      {"pw_moi", {}, "GET", "/api/pw/moi", {}},
      {"pw_pokedex", {}, "GET", "/api/pw/pokedex", {}},
      {"pw_acces", {}, "GET", "/api/pw/acces", {}},
      {"pw_acces_dresseurs", {{"recherche", "  "}}, "GET", "/api/pw/acces/dresseurs", {}},
      {"pw_acces_dresseurs", {{"recherche", " x y "}}, "GET", "/api/pw/acces/dresseurs?q=x%20y", {}},
      {"pw_acces_poser", {{"discordId", "123"}}, "POST", "/api/pw/acces", R"({"discordId":"123","libelle":""})"},
      {"pw_acces_poser", {{"discordId", "123"}, {"libelle", "u 9"}}, "POST", "/api/pw/acces",
       R"({"discordId":"123","libelle":"u 9"})"},
      {"pw_acces_basculer", {{"id", 4}, {"actif", false}}, "PATCH", "/api/pw/acces/4", R"({"actif":false})"},
      {"pw_acces_retirer", {{"id", 4}}, "DELETE", "/api/pw/acces/4", {}},
  };
  return cas;
}

class Famille : public test::AvecServiceFactice {
 protected:
  // Signed in with jeton-7, the value the Authorization header is checked for. Tests that need
  // another session state build their own EtatCompte.
  std::shared_ptr<EtatCompte> compte = std::make_shared<EtatCompte>("session.json", Session{"jeton-7", "Zoé"});
};

TEST_F(Famille, ChaqueMembreEnvoieSaRequeteEtRendLaReponseTriee) {
  // Given with its keys out of order, so echoing the body would not produce the sorted text
  // expected below; the array [3,1] must keep its order.
  service.par_defaut(faux::ReponseScriptee::json(200, Json::parse(R"({"z":1,"a":{"d":[3,1],"c":null}})")));
  std::set<std::string> couverts;
  for (const auto& c : cas_membres()) {
    SCOPED_TRACE(c.nom + " " + c.arguments.dump());
    // Clears what earlier cases left, so that exactly one request is counted for this one.
    service.oublier();
    Reponse r = executer(c.nom, c.arguments, compte);
    ASSERT_TRUE(r.reussie) << r.valeur;
    EXPECT_EQ(r.texte_json(), R"({"a":{"c":null,"d":[3,1]},"z":1})");
    auto recues = service.requetes();
    ASSERT_EQ(recues.size(), 1u);
    EXPECT_EQ(recues[0].methode, c.methode);
    EXPECT_EQ(recues[0].cible, c.cible);
    EXPECT_EQ(recues[0].en_tete("authorization"), "Bearer jeton-7");
    if (c.corps) {
      EXPECT_EQ(recues[0].corps, *c.corps);
      EXPECT_EQ(recues[0].en_tete("content-type"), "application/json");
    } else {
      EXPECT_EQ(recues[0].corps, "");
      // No body also means no Content-Type, even for a POST such as echange_fait.
      EXPECT_EQ(recues[0].en_tete("content-type"), std::nullopt);
    }
    couverts.insert(c.nom);
  }
  // Names from the table itself, compared with those the cases covered: a new member without a
  // case fails here, as does a change of the count.
  std::set<std::string> membres;
  for (const auto& m : membres_famille()) membres.insert(std::string(m.nom));
  EXPECT_EQ(membres.size(), 61u);
  EXPECT_EQ(couverts, membres);
}

// The cases run again without a session. Their arguments are valid, so each must get as far as the
// token and stop there.
TEST_F(Famille, SansSessionRienNePartEtLesArgumentsSontLusAvant) {
  auto sans = std::make_shared<EtatCompte>();
  for (const auto& c : cas_membres()) {
    Reponse r = executer(c.nom, c.arguments, sans);
    EXPECT_EQ(r.valeur, "Non connecté.") << c.nom;
  }
  // From here on reading this session fails by itself, which must not be reported as being signed
  // out.
  sans->session.empoisonner();
  EXPECT_EQ(executer("moi", Json::object(), sans).valeur, "état interne corrompu");

  // A refused argument is reported first, even signed out.
  for (const char* id : {"2.5", "3.0", "1e3", "9223372036854775808", "\"2\""}) {
    // Parsed from text so that the spelling of the number counts: 3.0 and 1e3 are whole but not
    // written as integers, and 9223372036854775808 is one more than the largest std::int64_t.
    Reponse r = executer("supprimer_profil", Json::parse(std::string(R"({"id":)") + id + "}"), sans);
    EXPECT_FALSE(r.reussie) << id;
    EXPECT_NE(r.valeur.get<std::string>(), "Non connecté.") << id;
    // The session is still poisoned, so a token read first would give "état interne corrompu".
    // Neither that text nor "Non connecté." contains "id": naming the argument is what shows the
    // order.
    EXPECT_NE(r.valeur.get<std::string>().find("id"), std::string::npos) << id;
  }
  // Covers the whole test: neither loop may have reached the service.
  EXPECT_TRUE(service.requetes().empty());
}

TEST_F(Famille, LesEchecsArriventCommeTextesNus) {
  // Replies are handed out in the order they were queued, so the three calls below must keep this
  // order.
  service.ensuite(ReponseScriptee::json(401, {{"erreur", "x"}}));
  service.ensuite(ReponseScriptee::json(400, {{"erreur", "Message refusé."}}));
  ReponseScriptee vide;
  vide.corps = "";
  service.ensuite(vide);
  // The 401 becomes a fixed code and its own text "x" is dropped, while the 400 passes the
  // service's words on.
  EXPECT_EQ(executer("moi", {}, compte).valeur, "SESSION_INVALIDE");
  EXPECT_EQ(executer("messages_ecrire", {{"pseudo", "b"}, {"texte", "t"}}, compte).valeur, "Message refusé.");
  Reponse nul = executer("lire_dex", {}, compte);
  EXPECT_TRUE(nul.reussie);
  EXPECT_EQ(nul.texte_json(), "null");
  // The service's refusal never clears the session: the page signs out itself.
  EXPECT_TRUE(**compte->session.lire());
}

// The page asks a conversation for its newest messages; the service is asked for all of them.
TEST_F(Famille, UneConversationRendSesDerniersMessages) {
  Json fil = {{"messages", {{{"texte", "a"}}, {{"texte", "b"}}, {{"texte", "c"}}}}};
  // One full thread for each of the three calls below; the scripted reply does not depend on
  // derniers.
  for (int i = 0; i < 3; ++i) service.ensuite(ReponseScriptee::json(200, fil));
  // Three messages less the two asked for leaves plusAnciens at 1.
  EXPECT_EQ(executer("messages_avec", {{"pseudo", "Bob"}, {"derniers", 2}}, compte).texte_json(),
            R"({"messages":[{"texte":"b"},{"texte":"c"}],"plusAnciens":1})");
  // A null count reads like a missing one: the reply passes whole, with no plusAnciens added.
  EXPECT_EQ(executer("messages_avec", {{"pseudo", "Bob"}, {"derniers", nullptr}}, compte).texte_json(),
            ecrire_json_compact(fil));
  EXPECT_EQ(executer("messages_avec", {{"pseudo", "Bob"}}, compte).texte_json(), ecrire_json_compact(fil));
  // derniers stays on this side; it appears neither in the path nor in a query.
  for (const auto& r : service.requetes()) EXPECT_EQ(r.cible, "/api/messages/Bob");

  // Forgets the three requests above, or the emptiness check below would fail.
  service.oublier();
  // -1 does not fit an unsigned argument and is refused by name before a request is built.
  Reponse refus = executer("messages_avec", {{"pseudo", "Bob"}, {"derniers", -1}}, compte);
  EXPECT_FALSE(refus.reussie);
  EXPECT_NE(refus.valeur.get<std::string>().find("derniers"), std::string::npos);
  EXPECT_TRUE(service.requetes().empty());
}

TEST_F(Famille, LesTransfertsDImagesPassentParLaTable) {
  // The bytes arrive as a JSON list of numbers; 255 is the highest a byte holds.
  Json envoi = {{"profil", 1}, {"sujet", "defi"}, {"mime", "image/jpeg"}, {"octets", {1, 2, 255}}};
  auto sans = std::make_shared<EtatCompte>();
  EXPECT_EQ(executer("image_envoyer", envoi, sans).valeur, "Non connecté.");
  EXPECT_EQ(executer("image_charger", {{"id", 1}}, sans).valeur, "Non connecté.");
  EXPECT_TRUE(service.requetes().empty());

  service.ensuite(ReponseScriptee::json(200, {{"id", 3}}));
  EXPECT_EQ(executer("image_envoyer", envoi, compte).texte_json(), R"({"id":3})");
  // The body is the three raw bytes, not their JSON form. The literal is compared as a C string,
  // so a zero byte added to the sample would end it early.
  EXPECT_EQ(service.requetes().at(0).corps, "\x01\x02\xFF");
  ReponseScriptee png;
  png.corps = "ab";
  png.type_contenu = "image/png";
  service.ensuite(png);
  // The two bytes of "ab" fill 16 of 24 bits, hence three base64 characters and one "="; the type
  // is the one the reply announced.
  EXPECT_EQ(executer("image_charger", {{"id", 3}}, compte).valeur, "data:image/png;base64,YWI=");
}

TEST_F(Famille, EtatEtDeconnexion) {
  test::DossierTemporaire d;
  // The session path lies in the temporary directory, so what signing out does to that file stays
  // out of the working directory.
  auto fichier = d.chemin() / "session.json";
  auto signe = std::make_shared<EtatCompte>(fichier, Session{"t", "Zoé"});
  EXPECT_EQ(executer("etat", {}, signe).texte_json(),
            R"({"connecte":true,"pseudo":"Zoé","api":")" + service.origine() + "\"}");
  // Signing out changes signe itself, which is why the next etat, run with fresh EtatsPartages,
  // already sees it.
  Reponse r = executer("deconnexion", {}, signe);
  EXPECT_TRUE(r.reussie);
  EXPECT_EQ(r.texte_json(), "null");
  EXPECT_EQ(executer("etat", {}, signe).texte_json(),
            R"({"connecte":false,"pseudo":"","api":")" + service.origine() + "\"}");
  EXPECT_TRUE(service.requetes().empty());
}

}  // namespace
}  // namespace hd
