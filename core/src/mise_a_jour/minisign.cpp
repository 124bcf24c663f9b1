/*
 * Parses minisign keys and signatures, then checks a trusted comment or an open file against them.
 * Parsing goes from text to lines to Base64 to fixed-size arrays, with the lengths checked before
 * anything is copied. Checking a file starts with its comment, and that step also initialises
 * libsodium, so it has to stay ahead of the hashing. Parsers report failure as an Echec, whereas
 * the verifiers return the reason for refusal and nullopt means accepted.
 */
#include "mise_a_jour/minisign.hpp"

#include <sodium.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "outils/base64.hpp"

namespace hd {
namespace {

constexpr std::string_view kCommentaireLibre = "untrusted comment:";
// The final space belongs to the prefix: its length is what gets cut off to obtain the signed
// comment, so a change here would alter the bytes being verified.
constexpr std::string_view kCommentaireSigne = "trusted comment: ";

// The text's lines, each without its line end ("\n" or "\r\n"); a last empty line is dropped.
std::vector<std::string_view> lignes(std::string_view texte) {
  // The views point into texte, which must outlive them. Inner empty lines are kept, so positions
  // hold: "a\r\n\nb\n" gives "a", "" and "b".
  std::vector<std::string_view> resultat;
  while (!texte.empty()) {
    auto fin = texte.find('\n');
    auto ligne = texte.substr(0, fin);
    if (ligne.ends_with('\r')) ligne.remove_suffix(1);
    resultat.push_back(ligne);
    if (fin == std::string_view::npos) break;
    texte.remove_prefix(fin + 1);
  }
  return resultat;
}

// Copies exactly N bytes without checking, so depuis must hold at least that many; callers test
// the decoded size first.
template <std::size_t N>
void copier(std::array<std::uint8_t, N>& vers, std::string_view depuis) {
  std::copy_n(reinterpret_cast<const std::uint8_t*>(depuis.data()), N, vers.begin());
}

bool verifier(const std::uint8_t* signature, std::string_view message, const ClePubliqueMinisign& cle) {
  return crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), cle.cle.data()) == 0;
}

// Every byte of the open file from its start, piece by piece; false when one cannot be read.
// Read through the descriptor, never by name, so the bytes checked are the ones written.
template <class F>
bool lire_par_morceaux(int fd, F&& recevoir) {
  std::vector<char> tampon(1 << 16);
  // pread takes its own position, so the descriptor's offset is neither used nor moved. Short
  // reads are fine because position advances by n, and an interrupted read is retried at the same
  // place.
  for (off_t position = 0;;) {
    ssize_t n = ::pread(fd, tampon.data(), tampon.size(), position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    recevoir(std::string_view(tampon.data(), std::size_t(n)));
    position += n;
  }
}

// Hashing in pieces keeps memory use flat whatever the file's size. The length given to init and
// final must be the same.
std::optional<std::string> empreinte_blake2b(int fd) {
  crypto_generichash_state etat;
  crypto_generichash_init(&etat, nullptr, 0, crypto_generichash_BYTES_MAX);
  bool lu = lire_par_morceaux(fd, [&](std::string_view morceau) {
    crypto_generichash_update(&etat, reinterpret_cast<const unsigned char*>(morceau.data()), morceau.size());
  });
  if (!lu) return std::nullopt;
  std::string empreinte(crypto_generichash_BYTES_MAX, '\0');
  crypto_generichash_final(&etat, reinterpret_cast<unsigned char*>(empreinte.data()), empreinte.size());
  return empreinte;
}

// The legacy form signs the content itself and the verification call takes one contiguous message,
// so the whole file is held in memory.
std::optional<std::string> lire_tout(int fd) {
  std::string contenu;
  if (!lire_par_morceaux(fd, [&](std::string_view morceau) { contenu += morceau; })) return std::nullopt;
  return contenu;
}

}  // namespace

Resultat<ClePubliqueMinisign> lire_cle_minisign(std::string_view texte) {
  auto l = lignes(texte);
  // The bare key line is a key too, as minisign writes it on its command line.
  if (!l.empty() && l.front().starts_with(kCommentaireLibre)) l.erase(l.begin());
  if (l.empty()) return Echec{"clé publique de mise à jour vide"};
  auto octets = decoder_base64(l.front());
  // 42 bytes are 2 for the algorithm, 8 for the key number and 32 for the key. Lines after the key
  // line are ignored.
  if (!octets || octets->size() != 42 || octets->substr(0, 2) != "Ed") {
    return Echec{"clé publique de mise à jour illisible"};
  }
  ClePubliqueMinisign cle;
  copier(cle.numero, std::string_view(*octets).substr(2, 8));
  copier(cle.cle, std::string_view(*octets).substr(10, 32));
  return cle;
}

Resultat<SignatureMinisign> lire_signature_minisign(std::string_view texte) {
  auto l = lignes(texte);
  if (l.size() < 4 || !l[0].starts_with(kCommentaireLibre) || !l[2].starts_with(kCommentaireSigne)) {
    return Echec{"signature de la mise à jour illisible"};
  }
  auto octets = decoder_base64(l[1]);
  auto globale = decoder_base64(l[3]);
  // 74 bytes are 2 for the algorithm, 8 for the key number and 64 for the signature; the global
  // signature is 64 bytes with no header.
  if (!octets || octets->size() != 74 || !globale || globale->size() != 64) {
    return Echec{"signature de la mise à jour illisible"};
  }
  auto algorithme = octets->substr(0, 2);
  // The two forms differ only by the case of the second letter, so this comparison must stay
  // case-sensitive.
  if (algorithme != "Ed" && algorithme != "ED") return Echec{"signature de la mise à jour d'un type inconnu"};
  SignatureMinisign s;
  s.prehachee = algorithme == "ED";
  copier(s.numero, std::string_view(*octets).substr(2, 8));
  copier(s.signature, std::string_view(*octets).substr(10, 64));
  s.commentaire_signe = std::string(l[2].substr(kCommentaireSigne.size()));
  copier(s.signature_globale, *globale);
  return s;
}

Resultat<ClePubliqueMinisign> lire_cle_minisign_base64(std::string_view base64) {
  auto texte = decoder_base64(base64);
  if (!texte) return Echec{"clé publique de mise à jour illisible"};
  return lire_cle_minisign(*texte);
}

Resultat<SignatureMinisign> lire_signature_minisign_base64(std::string_view base64) {
  auto texte = decoder_base64(base64);
  if (!texte) return Echec{"signature de la mise à jour illisible"};
  return lire_signature_minisign(*texte);
}

std::optional<std::string> verifier_commentaire_minisign(const ClePubliqueMinisign& cle, const SignatureMinisign& signature) {
  if (sodium_init() < 0) return "vérification impossible : libsodium ne s'initialise pas";
  // Comparing numbers first gives a clearer message than a failed signature would.
  if (signature.numero != cle.numero) return "la mise à jour est signée par une autre clé";
  // The signed message is the 64 raw signature bytes followed directly by the comment, which ties
  // the comment to this one signature. A 10-byte comment makes a 74-byte message.
  std::string signe(reinterpret_cast<const char*>(signature.signature.data()), signature.signature.size());
  signe += signature.commentaire_signe;
  if (!verifier(signature.signature_globale.data(), signe, cle)) {
    return "le commentaire signé de la mise à jour ne correspond pas";
  }
  return std::nullopt;
}

std::optional<std::string> verifier_fichier_minisign(const ClePubliqueMinisign& cle, const SignatureMinisign& signature,
                                                     int fichier) {
  // A refused comment returns before the file is read at all.
  if (auto refus = verifier_commentaire_minisign(cle, signature)) return refus;
  auto message = signature.prehachee ? empreinte_blake2b(fichier) : lire_tout(fichier);
  // Only a read error lands here; an empty file gives an empty message and goes on to the
  // signature check.
  if (!message) return "le fichier téléchargé ne se relit pas";
  // The form's two bytes are not signed: a prehashed signature passed off as the old form would
  // vouch for a file that is only the real one's BLAKE2b-512. No program is that short.
  if (!signature.prehachee && message->size() == crypto_generichash_BYTES_MAX)
    return "la signature de la mise à jour ne correspond pas";
  if (!verifier(signature.signature.data(), *message, cle)) return "la signature de la mise à jour ne correspond pas";
  return std::nullopt;
}

}  // namespace hd
