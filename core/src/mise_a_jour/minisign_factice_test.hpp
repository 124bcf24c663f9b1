// Test helper: a minisign key pair of the test's own, and signatures made with it, in the
// files' text forms and in the Base64 that the settings and the release manifest carry.
#pragma once

#include <sodium.h>

#include <array>
#include <string>
#include <string_view>

#include "outils/base64.hpp"

namespace hd::test {

class CleMinisignFactice {
 public:
  CleMinisignFactice() {
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(publique_.data(), secrete_.data());
    randombytes_buf(numero_.data(), numero_.size());
  }

  std::string texte_cle_publique() const {
    std::string octets = "Ed" + vue(numero_) + vue(publique_);
    return "untrusted comment: minisign public key de test\n" + encoder_base64(octets) + "\n";
  }
  std::string cle_publique_base64() const { return encoder_base64(texte_cle_publique()); }

  // The trusted comment our release step writes for `version`.
  static std::string commentaire_de(std::string_view version) {
    return "timestamp:1765843200\tfile:hatcheryden-" + std::string(version) + "\tversion:" + std::string(version);
  }

  // The BLAKE2b-512 of the content: what a prehashed signature signs.
  static std::string empreinte(std::string_view contenu) {
    std::string octets(crypto_generichash_BYTES_MAX, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(octets.data()), octets.size(),
                       reinterpret_cast<const unsigned char*>(contenu.data()), contenu.size(), nullptr, 0);
    return octets;
  }

  // prehachee: "ED", over the BLAKE2b-512 of the content; else "Ed", over the content itself.
  std::string texte_signature(std::string_view contenu, bool prehachee = true,
                              std::string_view commentaire = commentaire_de("0.48.0")) const {
    std::string message = prehachee ? empreinte(contenu) : std::string(contenu);
    std::string signature = signer(message);
    std::string globale = signer(signature + std::string(commentaire));
    return "untrusted comment: signature from minisign secret key\n" +
           encoder_base64(std::string(prehachee ? "ED" : "Ed") + vue(numero_) + signature) + "\n" +
           "trusted comment: " + std::string(commentaire) + "\n" + encoder_base64(globale) + "\n";
  }
  std::string signature_base64(std::string_view contenu, bool prehachee = true,
                               std::string_view commentaire = commentaire_de("0.48.0")) const {
    return encoder_base64(texte_signature(contenu, prehachee, commentaire));
  }

 private:
  template <std::size_t N>
  static std::string vue(const std::array<unsigned char, N>& octets) {
    return std::string(reinterpret_cast<const char*>(octets.data()), N);
  }
  std::string signer(std::string_view message) const {
    std::array<unsigned char, crypto_sign_BYTES> s{};
    crypto_sign_detached(s.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         secrete_.data());
    return vue(s);
  }

  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publique_{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secrete_{};
  std::array<unsigned char, 8> numero_{};
};

}  // namespace hd::test
