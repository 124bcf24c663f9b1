/*
 * Runs the photo transfers against a scripted local service, and the media type check on its own.
 * Answers are queued with ensuite and used up in order by the calls that follow, so the two lists
 * must stay in step. What the service received is then read back through requetes, which also
 * proves that a refused photo was never sent.
 */
#include "service/images.hpp"

#include <gtest/gtest.h>

#include "service/service_factice_test.hpp"

namespace hd {
namespace {

using faux::ReponseScriptee;

// A 200 answer with this body and type; nullopt stands for an answer without a Content-Type, which
// differs from an empty one.
ReponseScriptee image(std::string corps, std::optional<std::string> type) {
  return ReponseScriptee::brute(200, std::move(corps), std::move(type));
}

using Images = test::AvecServiceFactice;

TEST(TypeMediaEnvoye, SeulementUnTypeMediaHttp) {
  for (const char* bon : {"image/png", "image/jpeg", "image/svg+xml", "image/png; q=1", "text/plain;charset=\"a b\""})
    EXPECT_TRUE(type_media_valide(bon)) << bon;
  // Line breaks, a space inside the subtype, a parameter without name or value, a non-ASCII letter
  // and an unclosed quote must each fail.
  for (const char* mauvais : {"", "image", "image/", "/png", "image/png\r\nX-Injecte: 1", "image/png\n", "image/p ng",
                              "image/png;", "image/png; a", "imâge/png", "text/plain;charset=\"a"})
    EXPECT_FALSE(type_media_valide(mauvais)) << mauvais;
}

TEST_F(Images, EnvoiDesOctetsAvecSonTypeEtSonSujet) {
  service.ensuite(ReponseScriptee::json(200, {{"id", 42}}));
  // The zero and the 0xFF byte show that the body is sent by length and not as text.
  Octets octets = {0x89, 'P', 'N', 'G', 0x00, 0xFF};
  auto r = image_envoyer("jeton", 7, "chasse & défi", "image/png", octets);
  ASSERT_TRUE(r) << r.erreur().texte;
  EXPECT_EQ(r.valeur(), (Json{{"id", 42}}));
  auto recues = service.requetes();
  ASSERT_EQ(recues.size(), 1u);
  EXPECT_EQ(recues[0].methode, "POST");
  // The space becomes %20, "&" becomes %26, and "é" gives one escape for each of its two UTF-8
  // bytes.
  EXPECT_EQ(recues[0].cible, "/api/images?profil=7&sujet=chasse%20%26%20d%C3%A9fi");
  EXPECT_EQ(recues[0].en_tete("content-type"), "image/png");
  EXPECT_EQ(recues[0].en_tete("authorization"), "Bearer jeton");
  // The length is given because the literal holds a zero byte, where a plain C string would stop.
  EXPECT_EQ(recues[0].corps, std::string("\x89PNG\0\xFF", 6));
}

TEST_F(Images, UneImageTropLourdeNePartPas) {
  service.ensuite(ReponseScriptee::json(200, {{"id", 1}}));
  // Exactly the limit still goes out; one byte more does not, so the count at the end stays at 1.
  EXPECT_TRUE(image_envoyer("j", 1, "message", "image/jpeg", Octets(kTailleMaxImage, 0xFF)));
  auto r = image_envoyer("j", 1, "message", "image/jpeg", Octets(kTailleMaxImage + 1, 0xFF));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.erreur().texte, "Image trop lourde : 5 Mo au plus.");
  EXPECT_EQ(service.requetes().size(), 1u);
}

TEST_F(Images, EchecsDeLEnvoi) {
  EXPECT_EQ(image_envoyer("j", 1, "chasse", "image/png\r\nX-Injecte: 1", {}).erreur().texte,
            "API injoignable. Vérifie ta connexion.");
  EXPECT_TRUE(service.requetes().empty());

  // The five answers are queued in the order of the five calls below: an empty 200, an empty 201,
  // then 413, 401 and 500.
  service.ensuite(image("", "application/json"));
  ReponseScriptee cree = image("", "application/json");
  cree.statut = 201;
  service.ensuite(cree);
  service.ensuite(ReponseScriptee::json(413, {{"erreur", "Image trop lourde."}}));
  service.ensuite(ReponseScriptee::json(401, {{"erreur", "x"}}));
  service.ensuite(ReponseScriptee::json(500, {{"message", "x"}}));
  // An empty 2xx body is a failure here, unlike in appeler_api, where it reads as null.
  EXPECT_EQ(image_envoyer("j", 1, "c", "image/png", {}).erreur().genre, ErreurApi::Genre::reponse_illisible);
  EXPECT_EQ(image_envoyer("j", 1, "c", "image/png", {}).erreur().texte, kTexteReponseIllisible);
  EXPECT_EQ(image_envoyer("j", 1, "c", "image/png", {}).erreur().texte, "Image trop lourde.");
  EXPECT_EQ(image_envoyer("j", 1, "c", "image/png", {}).erreur().texte, "SESSION_INVALIDE");
  // The 500 has a "message" but no "erreur", so the status text is used instead.
  EXPECT_EQ(image_envoyer("j", 1, "c", "image/png", {}).erreur().texte, "Erreur 500 Internal Server Error");
}

TEST_F(Images, ChargementEnAdresseDonnees) {
  struct Cas {
    const char* nom;
    ReponseScriptee reponse;
    std::string attendu;
  } cas[] = {
      {"png", image("abc", "image/png"), "data:image/png;base64,YWJj"},
      {"sans type", image("", std::nullopt), "data:image/jpeg;base64,"},
      {"parametres otes", image("", "image/webp; x=1"), "data:image/webp;base64,"},
      {"majuscules", image("ab", "Image/PNG"), "data:image/png;base64,YWI="},
  };
  for (auto& c : cas) {
    service.ensuite(c.reponse);
    auto r = image_charger("jeton", 12);
    ASSERT_TRUE(r) << c.nom << ": " << r.erreur().texte;
    EXPECT_EQ(r.valeur(), c.attendu) << c.nom;
  }
  auto recues = service.requetes();
  ASSERT_FALSE(recues.empty());
  EXPECT_EQ(recues[0].methode, "GET");
  EXPECT_EQ(recues[0].cible, "/api/images/12");

  // Only a plain image type goes into the address: quotes, commas or spaces could change it.
  for (const char* type : {"", "text/html", "image/png\"", "image/png,x", "image/ png", "image/p ng", "image/",
                           "image/pn\xC3\xA9", "application/octet-stream"}) {
    // The string is built explicitly so that "" is sent as a present but empty type, which is
    // refused and does not fall back to JPEG.
    service.ensuite(image("ab", std::string(type)));
    auto refus = image_charger("j", 1);
    ASSERT_FALSE(refus) << type;
    EXPECT_EQ(refus.erreur().texte, "Le service a répondu autre chose qu’une image.") << type;
  }

  // The body of a refusal is not read: the service's text is not shown.
  service.ensuite(ReponseScriptee::json(404, {{"erreur", "Image inconnue."}}));
  service.ensuite(ReponseScriptee::json(401, {}));
  EXPECT_EQ(image_charger("j", 1).erreur().texte, "Erreur 404 Not Found");
  EXPECT_EQ(image_charger("j", 1).erreur().texte, "SESSION_INVALIDE");
  // A good status and type with a body cut on the way: the part received must not become an image.
  // The text comes from the HTTP client, so the test asks only that there is one.
  ReponseScriptee coupee = image("0123456789", "image/png");
  coupee.mode = ReponseScriptee::Mode::tronquee;
  service.ensuite(coupee);
  auto r = image_charger("j", 1);
  ASSERT_FALSE(r);
  EXPECT_FALSE(r.erreur().texte.empty());
}

}  // namespace
}  // namespace hd
