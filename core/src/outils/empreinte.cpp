#include "outils/empreinte.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include "outils/base64.hpp"

namespace hd {

std::string sha256(std::string_view octets) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(octets.data()), octets.size(), digest);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string hmac_sha256(std::string_view cle, std::string_view message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int taille = 0;
  HMAC(EVP_sha256(), cle.data(), int(cle.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), digest, &taille);
  return std::string(reinterpret_cast<const char*>(digest), taille);
}

bool egal_en_temps_constant(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string empreinte_script(std::string_view texte) {
  std::string normalise;
  normalise.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] == '\r') {
      normalise += '\n';
      if (i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    } else {
      normalise += texte[i];
    }
  }
  return "'sha256-" + encoder_base64(sha256(normalise)) + "'";
}

}  // namespace hd
