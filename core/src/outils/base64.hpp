// Base64, standard (with padding) and URL-safe (without).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hd {

std::string encoder_base64(std::string_view octets);
std::string encoder_base64url(std::string_view octets);
// nullopt when the text is not standard Base64.
std::optional<std::string> decoder_base64(std::string_view texte);

}  // namespace hd
