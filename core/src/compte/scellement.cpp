/*
 * Encrypts a text under a secret key kept in a file inside a given folder, and opens it again
 * later. Sealing first clears away a key file that cannot be used, then creates or reads the key
 * and encrypts; opening only reads the key and changes nothing on disk. Both rely on the same key
 * check and the same byte layout: nonce, then tag and ciphertext, all in Base64. Each wipes its
 * copy of the key once the cipher call is done, and file errors come back as text.
 */
#include "compte/scellement.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "outils/base64.hpp"
#include "outils/erreur_systeme.hpp"

namespace hd {
namespace {

using Cle = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Why the key file cannot be used as it is, or nothing when it can.
struct DefautCle {
  std::string texte;
  bool remplacable;  // false for a folder that still holds something: it is not ours to empty
};

// Judges only the stat result it is given, so the same rules serve for a path before opening and
// for a descriptor after it. The type comes first, because size and mode mean little for a folder
// or a FIFO.
std::optional<DefautCle> defaut_de_cle(const std::filesystem::path& chemin, const struct stat& info) {
  const std::string nom = chemin.string();
  if (S_ISDIR(info.st_mode)) return DefautCle{"clé de session inutilisable : " + nom + " est un dossier", false};
  if (!S_ISREG(info.st_mode))
    return DefautCle{"clé de session inutilisable : " + nom + " n'est pas un fichier ordinaire", true};
  if (info.st_uid != ::geteuid())
    return DefautCle{"clé de session refusée : " + nom + " appartient à un autre utilisateur", true};
  // Any group or other bit is enough: 0644 & 077 leaves 044 and is refused, while 0600 leaves 0.
  if ((info.st_mode & 077) != 0)
    return DefautCle{"clé de session refusée : " + nom + " est lisible par d'autres utilisateurs", true};
  if (info.st_size != off_t(crypto_secretbox_KEYBYTES))
    return DefautCle{"clé de session abîmée : " + nom + " fait " + std::to_string(info.st_size) + " octets au lieu de " +
                         std::to_string(crypto_secretbox_KEYBYTES),
                     true};
  return std::nullopt;
}

// Reads a key file that only its owner, the current user, can read.
Resultat<Cle> lire_cle(const std::filesystem::path& chemin) {
  struct stat info {};
  if (::lstat(chemin.c_str(), &info) != 0) {
    if (errno == ENOENT) return Echec{"clé de session absente : " + chemin.string()};
    return Echec{"clé de session illisible : " + chemin.string() + " : " + texte_errno(errno)};
  }
  if (auto defaut = defaut_de_cle(chemin, info)) return Echec{defaut->texte};
  // The path may change after lstat: O_NOFOLLOW refuses a link put there, and O_NONBLOCK keeps the
  // open from hanging on a FIFO with no writer.
  int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Echec{"clé de session illisible : " + chemin.string() + " : " + texte_errno(errno)};
  Cle cle{};
  std::string refus;
  // Looks at the opened file itself, so the rules hold for the very bytes read below, whatever the
  // path now names.
  if (::fstat(fd, &info) != 0) {
    refus = "clé de session illisible : " + chemin.string() + " : " + texte_errno(errno);
  } else if (auto defaut = defaut_de_cle(chemin, info)) {
    refus = defaut->texte;  // changed since the first look
  } else if (::read(fd, cle.data(), cle.size()) != ssize_t(cle.size())) {
    refus = "clé de session illisible : " + chemin.string();
  }
  ::close(fd);
  if (!refus.empty()) {
    sodium_memzero(cle.data(), cle.size());
    return Echec{refus};
  }
  return cle;
}

// Clears the way for a new key when the one in place cannot be used; its failure text otherwise.
std::optional<std::string> ecarter_cle_inutilisable(const std::filesystem::path& chemin) {
  struct stat info {};
  // Nothing to clear when the path is missing; on another lstat error, the caller's own read
  // reports the cause.
  if (::lstat(chemin.c_str(), &info) != 0) return std::nullopt;
  auto defaut = defaut_de_cle(chemin, info);
  if (!defaut) return std::nullopt;
  if (S_ISDIR(info.st_mode)) {
    // rmdir succeeds only on an empty folder, so one with contents stays and its defect becomes
    // the failure text.
    if (::rmdir(chemin.c_str()) == 0) return std::nullopt;
    return defaut->texte;
  }
  if (::unlink(chemin.c_str()) != 0 && errno != ENOENT) return defaut->texte + " (" + texte_errno(errno) + ")";
  return std::nullopt;
}

// A new key goes in under a private name and is linked into place, so a key that another
// process made meanwhile is never replaced (its seals would no longer open).
Resultat<Cle> creer_cle(const std::filesystem::path& chemin) {
  Cle cle{};
  crypto_secretbox_keygen(cle.data());
  std::string modele = chemin.string() + ".XXXXXX";
  int fd = ::mkostemp(modele.data(), O_CLOEXEC);
  if (fd < 0) return Echec{texte_errno(errno)};
  bool ecrit = ::fchmod(fd, 0600) == 0 && ::write(fd, cle.data(), cle.size()) == ssize_t(cle.size()) &&
               ::fsync(fd) == 0;
  // Kept at once, since close and unlink may overwrite errno before the text is built.
  int code = errno;
  ::close(fd);
  sodium_memzero(cle.data(), cle.size());
  if (!ecrit) {
    ::unlink(modele.c_str());
    return Echec{texte_errno(code)};
  }
  // link fails with EEXIST instead of overwriting. Losing that race is no failure: the winner's
  // key is the one read back below, which is why the local copy could already be wiped.
  int lie = ::link(modele.c_str(), chemin.c_str());
  code = errno;
  ::unlink(modele.c_str());
  if (lie != 0 && code != EEXIST) return Echec{texte_errno(code)};
  return lire_cle(chemin);
}

}  // namespace

Resultat<std::string> sceller(std::string_view texte, const std::filesystem::path& dossier) {
  if (sodium_init() < 0) return Echec{"scellement indisponible : libsodium ne s'initialise pas"};
  auto chemin = dossier / std::string(kFichierCle);
  if (auto refus = ecarter_cle_inutilisable(chemin)) return Echec{*refus};
  struct stat info {};
  bool absente = ::lstat(chemin.c_str(), &info) != 0 && errno == ENOENT;
  auto cle = absente ? creer_cle(chemin) : lire_cle(chemin);
  if (!cle) return cle.erreur();
  // Room for a 24-byte nonce, a 16-byte tag and the text: a 5-byte token takes 45 bytes, so 60
  // Base64 characters.
  std::string scelle(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + texte.size(), '\0');
  auto* sortie = reinterpret_cast<unsigned char*>(scelle.data());
  // A fresh random nonce for each seal, so sealing the same text twice gives different results. It
  // is stored in front because opening needs it.
  randombytes_buf(sortie, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sortie + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(texte.data()),
                        texte.size(), sortie, cle.valeur().data());
  sodium_memzero(cle.valeur().data(), cle.valeur().size());
  return encoder_base64(scelle);
}

bool a_la_forme_d_un_sceau(std::string_view base64) {
  auto scelle = decoder_base64(base64);
  return scelle && scelle->size() >= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
}

Resultat<std::string> desceller(std::string_view base64, const std::filesystem::path& dossier) {
  auto scelle = decoder_base64(base64);
  if (!scelle || scelle->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return Echec{"session enregistrée illisible : ce n'est pas un sceau"};
  if (sodium_init() < 0) return Echec{"scellement indisponible : libsodium ne s'initialise pas"};
  auto chemin = dossier / std::string(kFichierCle);
  auto cle = lire_cle(chemin);
  if (!cle) return cle.erreur();
  const auto* entree = reinterpret_cast<const unsigned char*>(scelle->data());
  // The length check above keeps this subtraction from wrapping around; a seal of exactly 40 bytes
  // opens to an empty text.
  std::string texte(scelle->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  int ouvert = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(texte.data()),
                                          entree + crypto_secretbox_NONCEBYTES,
                                          scelle->size() - crypto_secretbox_NONCEBYTES, entree, cle.valeur().data());
  sodium_memzero(cle.valeur().data(), cle.valeur().size());
  // The tag does not match when the key differs or when a byte of the seal has changed, and the
  // two cannot be told apart here.
  if (ouvert != 0) return Echec{"session enregistrée illisible : elle ne s'ouvre pas avec la clé " + chemin.string()};
  return texte;
}

}  // namespace hd
