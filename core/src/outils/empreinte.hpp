#pragma once

#include <string>
#include <string_view>

namespace hd {

// SHA-256 digest of the bytes, raw.
std::string sha256(std::string_view octets);

// The policy source of a script: "'sha256-" + Base64 of the digest of its text
// with line ends normalised (CR LF, then any lone CR, to LF) + "'".
std::string empreinte_script(std::string_view texte);

}  // namespace hd
