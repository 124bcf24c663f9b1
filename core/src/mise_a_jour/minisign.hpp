// Minisign signatures, as releases are signed: the legacy form (Ed25519 over the file) and the
// prehashed one (Ed25519 over its BLAKE2b-512), each with its signed trusted comment.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "outils/resultat.hpp"

namespace hd {

struct ClePubliqueMinisign {
  std::array<std::uint8_t, 8> numero{};
  std::array<std::uint8_t, 32> cle{};
};

struct SignatureMinisign {
  bool prehachee = false;  // "ED": the signature covers the file's BLAKE2b-512
  std::array<std::uint8_t, 8> numero{};
  std::array<std::uint8_t, 64> signature{};
  std::string commentaire_signe;  // the trusted comment, after "trusted comment: "
  std::array<std::uint8_t, 64> signature_globale{};
};

// The key as its file reads: an "untrusted comment:" line, then the Base64 key line.
Resultat<ClePubliqueMinisign> lire_cle_minisign(std::string_view texte);
// The four lines of a signature file.
Resultat<SignatureMinisign> lire_signature_minisign(std::string_view texte);

// Texts carried in Base64, as the updater's settings and the release manifest hold them.
Resultat<ClePubliqueMinisign> lire_cle_minisign_base64(std::string_view base64);
Resultat<SignatureMinisign> lire_signature_minisign_base64(std::string_view base64);

// nullopt when the key signed this trusted comment (the global signature over the file's
// signature and the comment); else why not. Needs no file: a comment can be judged first.
std::optional<std::string> verifier_commentaire_minisign(const ClePubliqueMinisign& cle, const SignatureMinisign& signature);

// nullopt when the open file, read from its start, is what the key signed, comment included; else why not.
std::optional<std::string> verifier_fichier_minisign(const ClePubliqueMinisign& cle, const SignatureMinisign& signature,
                                                     int fichier);

}  // namespace hd
