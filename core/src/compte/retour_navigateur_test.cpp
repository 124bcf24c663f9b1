/*
 * Checks the reading of the browser's return step by step: decoding one component, splitting the
 * query, judging a target, judging a whole request by its headers, and filling the page. The tests
 * are tables of inputs with the verdict expected, and each case is named in the failure message by
 * its label or its target. The functions take text and return values, so neither a listener nor a
 * service is needed.
 */
#include "compte/retour_navigateur.hpp"

#include <gtest/gtest.h>

namespace hd {
namespace {

TEST(DecoderComposant, PlusPourcentsEtUtf8) {
  // "%+41" keeps its "%" because "+" is not a digit, then the "+" turns into a blank. "%2541"
  // becomes "%41" and stops there, since decoding is done once. The literal with \xFF is written
  // in two pieces because the hexadecimal escape would otherwise swallow the "b".
  struct Cas {
    const char* nom;
    std::string entree, attendu;
  } cas[] = {
      {"plus code", "a%2Bb", "a+b"},
      {"plus brut", "a+b", "a b"},
      {"pourcent en fin", "x%4", "x%4"},
      {"pourcent seul", "%", "%"},
      {"pas hexadecimal", "%zz", "%zz"},
      {"minuscules", "%c3%a9", "é"},
      {"majuscules", "%C3%A9", "é"},
      {"utf8 incomplet", "%C3", "\xEF\xBF\xBD"},
      {"octet brut invalide", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"pourcent puis plus", "%+41", "% 41"},
      {"pourcent code", "%2541", "%41"},
  };
  for (const auto& c : cas) EXPECT_EQ(decoder_composant(c.entree), c.attendu) << c.nom;
}

TEST(RequeteDeRetour, PremierPointDInterrogationMorceauxEtDoublons) {
  using Carte = std::map<std::string, std::string>;
  EXPECT_EQ(requete_de_retour("/"), Carte{});
  EXPECT_EQ(requete_de_retour("/favicon.ico"), Carte{});
  EXPECT_EQ(requete_de_retour("/?"), Carte{});
  // Only the first "?" opens the query; the second belongs to the value.
  EXPECT_EQ(requete_de_retour("/?a=1?b=2"), (Carte{{"a", "1?b=2"}}));
  // "seul" has no "=" and is dropped, whereas "a=" keeps an empty value and "=v" an empty key.
  EXPECT_EQ(requete_de_retour("/?seul&a=&=v&b=x=y"), (Carte{{"a", ""}, {"", "v"}, {"b", "x=y"}}));
  EXPECT_EQ(requete_de_retour("/?code=1&code=2"), (Carte{{"code", "2"}}));
  // Keys are decoded too, so "c%6Fde" is read as "code". The empty piece between the two "&" is
  // skipped.
  EXPECT_EQ(requete_de_retour("/?c%6Fde=a+b&&x=%C3%A9"), (Carte{{"code", "a b"}, {"x", "é"}}));
}

TEST(JugerRetour, ErreurDAbordPuisCodeAvecLeBonNonce) {
  using Issue = JugementRetour::Issue;
  // titre tells apart the two pages that keep the wait going: "Retour inattendu" when a code or an
  // error comes without the right nonce, "En attente" when the target carries neither. The nonce
  // is compared exactly, so "n0nce" and one with a trailing blank both fail.
  struct Cas {
    const char* cible;
    Issue issue;
    std::string valeur, titre;
  } cas[] = {
      {"/?erreur=refus&nonce=N0nce", Issue::refus, "Tu as refusé l'autorisation Discord.", "Connexion refusée"},
      {"/?erreur=REFUS&nonce=N0nce", Issue::refus, "La connexion n'a pas abouti.", "Connexion refusée"},
      {"/?erreur=&nonce=N0nce", Issue::refus, "La connexion n'a pas abouti.", "Connexion refusée"},
      {"/?erreur=etat&nonce=N0nce", Issue::refus, "La connexion a expiré en route. Relance-la.", "Connexion refusée"},
      {"/?erreur=discord&nonce=N0nce", Issue::refus, "Discord n'a pas répondu correctement.", "Connexion refusée"},
      {"/?erreur=obsolete&nonce=N0nce", Issue::refus,
       "Cette version de HatcheryDen est trop ancienne pour la connexion sécurisée. Mets-la à jour.",
       "Connexion refusée"},
      {"/?code=c&nonce=N0nce&erreur=refus", Issue::refus, "Tu as refusé l'autorisation Discord.", "Connexion refusée"},
      // An error ends the sign-in only from this attempt's own return: any local page could
      // send one.
      {"/?erreur=refus", Issue::attendre, "", "Retour inattendu"},
      {"/?erreur=refus&nonce=autre", Issue::attendre, "", "Retour inattendu"},
      {"/?code=c%2B1&nonce=N0nce", Issue::code, "c+1", "Presque fini"},
      {"/autre?nonce=N0nce&code=", Issue::code, "", "Presque fini"},
      {"/?code=c&nonce=n0nce", Issue::attendre, "", "Retour inattendu"},
      {"/?code=c", Issue::attendre, "", "Retour inattendu"},
      {"/?code=c&nonce=N0nce%20", Issue::attendre, "", "Retour inattendu"},
      {"/favicon.ico", Issue::attendre, "", "En attente"},
      {"/?nonce=N0nce", Issue::attendre, "", "En attente"},
  };
  for (const auto& c : cas) {
    auto j = juger_retour(c.cible, "N0nce");
    EXPECT_EQ(j.issue, c.issue) << c.cible;
    EXPECT_EQ(j.valeur, c.valeur) << c.cible;
    // Searched with its tags, so that the title is found in the heading and not somewhere in the
    // text.
    EXPECT_NE(j.page.find("<h1>" + c.titre + "</h1>"), std::string::npos) << c.cible;
  }
}

// The return a page of another account's could have the player's browser request: only the
// browser's own navigation, as its headers tell when it sends them, may end the sign-in.
TEST(JugerRetour, SeuleUneNavigationDuNavigateurFinitLaConnexion) {
  using Issue = JugementRetour::Issue;
  // issue is the verdict for a target that carries a code; the loop below adapts it for an error.
  // Header names may come in any case, but "NAVIGATE" as a value is rejected, while the origin is
  // accepted in capitals. An Origin that is empty or "null" is still a header that was sent, so it
  // has to match and does not.
  struct Cas {
    const char* nom;
    std::vector<EnTeteHttp> en_tetes;
    Issue issue;
  } cas[] = {
      {"no header (older browser)", {}, Issue::code},
      {"navigation", {{"Sec-Fetch-Mode", "navigate"}, {"Sec-Fetch-Dest", "document"}, {"Sec-Fetch-Site", "cross-site"}}, Issue::code},
      {"header names in any case", {{"sec-fetch-mode", "navigate"}, {"SEC-FETCH-DEST", "document"}}, Issue::code},
      {"from the service's page", {{"Origin", "https://api.hatcheryden.fr"}}, Issue::code},
      {"service's origin in capitals", {{"Origin", "HTTPS://API.HatcheryDen.fr"}}, Issue::code},
      {"as an image", {{"Sec-Fetch-Mode", "no-cors"}, {"Sec-Fetch-Dest", "image"}}, Issue::attendre},
      {"mode alone says no-cors", {{"Sec-Fetch-Mode", "no-cors"}}, Issue::attendre},
      {"dest alone says image", {{"Sec-Fetch-Dest", "image"}}, Issue::attendre},
      {"a frame", {{"Sec-Fetch-Mode", "navigate"}, {"Sec-Fetch-Dest", "iframe"}}, Issue::attendre},
      {"a fetch", {{"Sec-Fetch-Mode", "cors"}, {"Sec-Fetch-Dest", "empty"}}, Issue::attendre},
      {"navigate in capitals", {{"Sec-Fetch-Mode", "NAVIGATE"}}, Issue::attendre},
      {"a second mode header", {{"Sec-Fetch-Mode", "navigate"}, {"Sec-Fetch-Mode", "no-cors"}}, Issue::attendre},
      {"a foreign origin", {{"Origin", "https://attaquant.example"}}, Issue::attendre},
      {"a look-alike origin", {{"Origin", "https://api.hatcheryden.fr.attaquant.example"}}, Issue::attendre},
      {"origin null", {{"Origin", "null"}}, Issue::attendre},
      {"empty origin", {{"Origin", ""}}, Issue::attendre},
  };
  // Both targets carry the right nonce, so the headers alone decide the outcome.
  for (const std::string cible : {"/?code=c&nonce=N0nce", "/?erreur=refus&nonce=N0nce"}) {
    for (const auto& c : cas) {
      RequeteHttp requete{"GET", cible, c.en_tetes};
      auto j = juger_retour(requete, "N0nce", "https://api.hatcheryden.fr");
      // Where the headers let the return through, the target with "erreur" ends in a refusal
      // instead of a code: "navigation" expects Issue::code for the first target and Issue::refus
      // for the second.
      Issue attendue = c.issue == Issue::code && cible.find("erreur") != std::string::npos ? Issue::refus : c.issue;
      EXPECT_EQ(j.issue, attendue) << c.nom << " " << cible;
      // A return stopped by its headers gets the neutral page, which does not reveal that its
      // nonce was right.
      if (attendue == Issue::attendre) {
        EXPECT_NE(j.page.find("<h1>En attente</h1>"), std::string::npos) << c.nom;
      }
    }
  }
}

TEST(PageRetour, MarquesRempliesEtValeursEchappees) {
  // The title and text hold all five characters that get escaped, shared between them.
  std::string page = page_retour("#1d3b2b", "✓", "Titre <b>", "L'a & \"b\"");
  EXPECT_TRUE(page.starts_with("<!doctype html>"));
  EXPECT_NE(page.find("<html lang=\"fr\">"), std::string::npos);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<title>HatcheryDen</title>"), std::string::npos);
  // The closing brace in the expected text shows that the colour ends the style rule, with nothing
  // of the mark left behind.
  EXPECT_NE(page.find("background:#1d3b2b}"), std::string::npos);
  EXPECT_NE(page.find("<div class=\"r\">✓</div>"), std::string::npos);
  EXPECT_NE(page.find("<h1>Titre &lt;b&gt;</h1>"), std::string::npos);
  EXPECT_NE(page.find("<p>L&#39;a &amp; &quot;b&quot;</p>"), std::string::npos);
  // No double underscore may remain, which covers the four marks at once.
  EXPECT_EQ(page.find("__"), std::string::npos);
}

}  // namespace
}  // namespace hd
