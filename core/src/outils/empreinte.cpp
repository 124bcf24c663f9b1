/*
 * Hashes bytes with OpenSSL and builds from that digest the quoted source text naming a script.
 */
#include "outils/empreinte.hpp"

#include <openssl/sha.h>

#include "outils/base64.hpp"

namespace hd {

std::string sha256(std::string_view octets) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(octets.data()), octets.size(), digest);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string empreinte_script(std::string_view texte) {
  std::string normalise;
  normalise.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] == '\r') {
      normalise += '\n';
      // The LF of a CR LF pair is skipped, so "a\r\nb\rc" is hashed as "a\nb\nc".
      if (i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    } else {
      normalise += texte[i];
    }
  }
  return "'sha256-" + encoder_base64(sha256(normalise)) + "'";
}

}  // namespace hd
