#pragma once

#include <string>
#include <string_view>

namespace hd {

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string utf8_avec_remplacement(std::string_view octets);

}  // namespace hd
