#include "compte/scellement.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "outils/base64.hpp"

namespace hd {
namespace {

using Cle = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

std::string texte_errno(int code) { return std::strerror(code); }

// Reads a key file that only its owner, the current user, can read.
Resultat<Cle> lire_cle(const std::filesystem::path& chemin) {
  int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Echec{texte_errno(errno)};
  struct stat info {};
  Cle cle{};
  std::string refus;
  if (::fstat(fd, &info) != 0) {
    refus = texte_errno(errno);
  } else if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    refus = "clé de session refusée : " + chemin.string() + " n'appartient pas à cet utilisateur";
  } else if ((info.st_mode & 077) != 0) {
    refus = "clé de session refusée : " + chemin.string() + " est lisible par d'autres utilisateurs";
  } else if (::read(fd, cle.data(), cle.size()) != ssize_t(cle.size()) || info.st_size != off_t(cle.size())) {
    refus = "clé de session illisible : " + chemin.string();
  }
  ::close(fd);
  if (!refus.empty()) {
    sodium_memzero(cle.data(), cle.size());
    return Echec{refus};
  }
  return cle;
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
  int code = errno;
  ::close(fd);
  sodium_memzero(cle.data(), cle.size());
  if (!ecrit) {
    ::unlink(modele.c_str());
    return Echec{texte_errno(code)};
  }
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
  struct stat info {};
  bool absente = ::lstat(chemin.c_str(), &info) != 0 && errno == ENOENT;
  auto cle = absente ? creer_cle(chemin) : lire_cle(chemin);
  if (!cle) return cle.erreur();
  std::string scelle(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + texte.size(), '\0');
  auto* sortie = reinterpret_cast<unsigned char*>(scelle.data());
  randombytes_buf(sortie, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sortie + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(texte.data()),
                        texte.size(), sortie, cle.valeur().data());
  sodium_memzero(cle.valeur().data(), cle.valeur().size());
  return encoder_base64(scelle);
}

std::optional<std::string> desceller(std::string_view base64, const std::filesystem::path& dossier) {
  auto scelle = decoder_base64(base64);
  if (!scelle || scelle->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  if (sodium_init() < 0) return std::nullopt;
  auto cle = lire_cle(dossier / std::string(kFichierCle));
  if (!cle) return std::nullopt;
  const auto* entree = reinterpret_cast<const unsigned char*>(scelle->data());
  std::string texte(scelle->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  int ouvert = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(texte.data()),
                                          entree + crypto_secretbox_NONCEBYTES,
                                          scelle->size() - crypto_secretbox_NONCEBYTES, entree, cle.valeur().data());
  sodium_memzero(cle.valeur().data(), cle.valeur().size());
  if (ouvert != 0) return std::nullopt;
  return texte;
}

}  // namespace hd
