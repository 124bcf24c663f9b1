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

// Standard Base64 of nonce and sealed text. A key file that cannot be used (cut, readable by
// others, not a file) is replaced by a new one first: nothing sealed under it can be opened
// anyway. Fails when the key cannot be had, with the real cause.
Resultat<std::string> sceller(std::string_view texte, const std::filesystem::path& dossier);

// True when the text has the form of a seal: standard Base64 of at least a nonce and a tag.
bool a_la_forme_d_un_sceau(std::string_view base64);

// The unsealed text, or why it cannot be had: the key's own fault, or a seal that does not open.
Resultat<std::string> desceller(std::string_view base64, const std::filesystem::path& dossier);

}  // namespace hd
