/*
 * Fills strings with libsodium's random bytes; the Base64 form passes on the raw draw's error.
 */
#include "outils/aleatoire.hpp"

#include <sodium.h>

#include "outils/base64.hpp"

namespace hd {

Resultat<std::string> aleatoire_octets(std::size_t n) {
  std::string octets(n, '\0');
  if (n == 0) return octets;
  // Repeat calls return 1, so only a negative result is a failure.
  if (sodium_init() < 0) return Echec{"source d'aléa indisponible : libsodium ne s'initialise pas"};
  randombytes_buf(octets.data(), n);
  return octets;
}

Resultat<std::string> aleatoire_base64(std::size_t n) {
  auto octets = aleatoire_octets(n);
  if (!octets) return octets.erreur();
  return encoder_base64url(octets.valeur());
}

}  // namespace hd
