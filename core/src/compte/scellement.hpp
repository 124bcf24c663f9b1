// Sealing for the current user: a secret box under a per-user key kept in a 0600 file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "outils/resultat.hpp"

namespace hd {

// Beside the file it protects; created on the first seal.
inline constexpr std::string_view kFichierCle = "session.cle";

// Standard Base64 of nonce and sealed text. Fails when the key cannot be had, among others
// when the key file could be read by another user.
Resultat<std::string> sceller(std::string_view texte, const std::filesystem::path& dossier);

// nullopt when the text is not Base64, the key is missing or refused, or the seal does not open.
std::optional<std::string> desceller(std::string_view base64, const std::filesystem::path& dossier);

}  // namespace hd
