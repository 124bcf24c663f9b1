/*
 * Checks that minisign signatures are accepted for the right key and file, and refused otherwise
 * with the message expected for each case. A key made for the test signs a text, ecrire puts the
 * content in a temporary folder, and verifier parses key and signature before checking the opened
 * file. The other tests feed damaged texts to the readers and parse the public key held in the
 * updater settings.
 */
#include "mise_a_jour/minisign.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "outils/base64.hpp"
#include "application/configuration.hpp"
#include "outils/environnement_test.hpp"
#include "mise_a_jour/minisign_factice_test.hpp"

namespace hd {
namespace {

// The path is the same at each call for a given folder, so new content replaces the last. The
// stream is a temporary that dies at the end of its statement, so it is closed before the path is
// returned.
std::filesystem::path ecrire(const test::DossierTemporaire& dossier, const std::string& contenu) {
  auto chemin = dossier.chemin() / "hatcheryden";
  std::ofstream(chemin, std::ios::binary) << contenu;
  return chemin;
}

// nullopt means accepted. The prefixes mark a key or signature that did not parse, so such a
// failure cannot pass for a refusal of the file itself.
std::optional<std::string> verifier(const test::CleMinisignFactice& cle, const std::string& signature,
                                    const std::filesystem::path& fichier) {
  auto c = lire_cle_minisign_base64(cle.cle_publique_base64());
  auto s = lire_signature_minisign(signature);
  if (!c) return "clé : " + c.erreur().texte;
  if (!s) return "signature : " + s.erreur().texte;
  int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "fichier absent";
  auto refus = verifier_fichier_minisign(c.valeur(), s.valeur(), fd);
  ::close(fd);
  return refus;
}

TEST(Minisign, LesDeuxFormesVerifientEtToutChangementEstRefuse) {
  test::DossierTemporaire dossier;
  test::CleMinisignFactice cle, autre;
  // The literal is split because a hex escape swallows the hex digits that follow it: unsplit, the
  // E would join the 7f.
  const std::string contenu = "\x7f" "ELF la nouvelle version\n";
  auto fichier = ecrire(dossier, contenu);
  std::string prehachee = cle.texte_signature(contenu, true);
  std::string ancienne = cle.texte_signature(contenu, false);

  EXPECT_EQ(verifier(cle, prehachee, fichier), std::nullopt);
  EXPECT_EQ(verifier(cle, ancienne, fichier), std::nullopt);
  // Windows line ends read the same.
  std::string crlf;
  for (char c : prehachee) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(verifier(cle, crlf, fichier), std::nullopt);

  struct Cas {
    const char* nom;
    std::string signature;
    std::string contenu;
    std::string attendu;
  };
  std::string commentaire_change = prehachee;
  // Puts a 9 before the seconds: timestamp:12 would become timestamp:912. The signature over the
  // file is untouched, so the refusal has to come from the signed comment.
  commentaire_change.replace(commentaire_change.find("timestamp:"), 10, "timestamp:9");
  // The algorithm's two bytes are not under the global signature: a prehashed signature read
  // as the old form would vouch for a file that is the real file's BLAKE2b-512, 64 bytes put in
  // the program's place.
  std::string ancienne_pretendue = prehachee;
  {
    // The encoded signature is the second line, between the first two newlines.
    auto debut = ancienne_pretendue.find('\n') + 1, fin = ancienne_pretendue.find('\n', debut);
    auto octets = *decoder_base64(ancienne_pretendue.substr(debut, fin - debut));
    octets[1] = 'd';
    ancienne_pretendue.replace(debut, fin - debut, encoder_base64(octets));
  }
  const std::string empreinte = test::CleMinisignFactice::empreinte(contenu);
  const Cas cas[] = {
      {"fichier changé (préhaché)", prehachee, contenu + "!", "la signature de la mise à jour ne correspond pas"},
      {"fichier changé (ancienne forme)", ancienne, "x" + contenu, "la signature de la mise à jour ne correspond pas"},
      {"fichier tronqué", prehachee, contenu.substr(0, 5), "la signature de la mise à jour ne correspond pas"},
      {"autre clé", autre.texte_signature(contenu), contenu, "la mise à jour est signée par une autre clé"},
      {"commentaire signé changé", commentaire_change, contenu, "le commentaire signé de la mise à jour ne correspond pas"},
      {"préhachée lue comme l'ancienne forme", ancienne_pretendue, empreinte,
       "la signature de la mise à jour ne correspond pas"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // ecrire has finished rewriting the file before verifier opens it. An acceptance would give
    // nullopt, which equals none of the expected texts, so it fails the case too.
    EXPECT_EQ(verifier(cle, c.signature, ecrire(dossier, c.contenu)), c.attendu);
  }
}

TEST(Minisign, TextesIllisibles) {
  test::CleMinisignFactice cle;
  std::string bonne = cle.texte_signature("abc");
  // Line n counted from 0, without its newline: n = 1 steps past one newline and returns the
  // Base64 signature.
  auto ligne = [&](int n) {
    std::size_t debut = 0;
    for (int i = 0; i < n; ++i) debut = bonne.find('\n', debut) + 1;
    return bonne.substr(debut, bonne.find('\n', debut) - debut);
  };
  std::string autre_algorithme = *decoder_base64(ligne(1));
  autre_algorithme[1] = 'X';
  // The case without a signed comment still has four lines, so the line count cannot be what
  // refuses it.
  const std::pair<const char*, std::string> signatures[] = {
      {"vide", ""},
      {"trois lignes", ligne(0) + "\n" + ligne(1) + "\n" + ligne(2) + "\n"},
      {"sans commentaire signé", ligne(0) + "\n" + ligne(1) + "\ncomment: x\n" + ligne(3) + "\n"},
      {"base64 abîmée", ligne(0) + "\n" + ligne(1).substr(1) + "\n" + ligne(2) + "\n" + ligne(3) + "\n"},
      {"algorithme inconnu",
       ligne(0) + "\n" + encoder_base64(autre_algorithme) + "\n" + ligne(2) + "\n" + ligne(3) + "\n"},
  };
  for (const auto& [nom, texte] : signatures) {
    SCOPED_TRACE(nom);
    EXPECT_FALSE(lire_signature_minisign(texte));
  }
  EXPECT_FALSE(lire_signature_minisign_base64("pas du base64 !"));
  EXPECT_FALSE(lire_cle_minisign("untrusted comment: x\n"));
  // Four Base64 characters carry at most three bytes, too few for a key.
  EXPECT_FALSE(lire_cle_minisign("RWQ=\n"));
  EXPECT_FALSE(lire_cle_minisign_base64("%%%"));
}

TEST(Minisign, LaCleIntegreeSeLit) {
  auto reglages = reglages_updater();
  auto cle = lire_cle_minisign_base64(reglages["pubkey"].get<std::string>());
  ASSERT_TRUE(cle) << cle.erreur().texte;
  // The bare key line reads too.
  auto texte = *decoder_base64(reglages["pubkey"].get<std::string>());
  // Starting after the first newline drops the comment line and keeps the key.
  auto nue = lire_cle_minisign(texte.substr(texte.find('\n') + 1));
  ASSERT_TRUE(nue);
  EXPECT_EQ(nue.valeur().cle, cle.valeur().cle);
}

}  // namespace
}  // namespace hd
