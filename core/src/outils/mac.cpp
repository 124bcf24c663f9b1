/*
 * Computes a keyed digest with libsodium and compares byte strings without stopping at the first
 * difference.
 */
#include "outils/mac.hpp"

#include <sodium.h>

namespace hd {

std::string hmac_sha256(std::string_view cle, std::string_view message) {
  crypto_auth_hmacsha256_state etat;
  crypto_auth_hmacsha256_init(&etat, reinterpret_cast<const unsigned char*>(cle.data()), cle.size());
  crypto_auth_hmacsha256_update(&etat, reinterpret_cast<const unsigned char*>(message.data()), message.size());
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_final(&etat, mac);
  // The length is passed because the digest may contain zero bytes.
  return std::string(reinterpret_cast<const char*>(mac), sizeof mac);
}

bool egal_en_temps_constant(std::string_view a, std::string_view b) {
  // Different lengths return at once; only the contents are compared in constant time.
  return a.size() == b.size() && (a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace hd
