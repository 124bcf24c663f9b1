// The update's public key and signature texts, and the signature as the release manifest carries
// it (base64 of the whole text).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "minisign.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  std::string_view texte(reinterpret_cast<const char*>(octets), taille);
  (void)hd::lire_cle_minisign(texte);
  (void)hd::lire_signature_minisign(texte);
  (void)hd::lire_signature_minisign_base64(texte);
  (void)hd::lire_cle_minisign_base64(texte);
  return 0;
}
