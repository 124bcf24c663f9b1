#pragma once

#include <string>
#include <string_view>

namespace hd {

// SHA-256 digest of the bytes, raw.
std::string sha256(std::string_view octets);

// HMAC-SHA256 of the message under the key, raw.
std::string hmac_sha256(std::string_view cle, std::string_view message);

// Equal texts, compared in a time that does not depend on where they differ.
bool egal_en_temps_constant(std::string_view a, std::string_view b);

// The policy source of a script: "'sha256-" + Base64 of the digest of its text
// with line ends normalised (CR LF, then any lone CR, to LF) + "'".
std::string empreinte_script(std::string_view texte);

}  // namespace hd
