// Message authentication for secrets shared between our own processes.
#pragma once

#include <string>
#include <string_view>

namespace hd {

// HMAC-SHA256 of the message under the key, raw.
std::string hmac_sha256(std::string_view cle, std::string_view message);

// Equal texts, compared in a time that does not depend on where they differ.
bool egal_en_temps_constant(std::string_view a, std::string_view b);

}  // namespace hd
