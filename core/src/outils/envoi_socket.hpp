#pragma once

#include <string_view>

namespace hd {

// Writes every byte to a connected socket; false when the peer has gone or a write times out.
// A closed peer never raises SIGPIPE.
bool envoyer_tout(int fd, std::string_view octets);

}  // namespace hd
