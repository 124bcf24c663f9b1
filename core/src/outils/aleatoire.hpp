// Random tokens from the system's random source.
#pragma once

#include <cstddef>
#include <string>

#include "outils/resultat.hpp"

namespace hd {

// n random bytes.
Resultat<std::string> aleatoire_octets(std::size_t n);

// n random bytes as URL-safe Base64 without "=": 32 bytes give 43 characters.
Resultat<std::string> aleatoire_base64(std::size_t n);

}  // namespace hd
