#pragma once

#include <string>
#include <string_view>

namespace hd {

// Writes every byte to a connected socket; false when the peer has gone or a write times out.
// A closed peer never raises SIGPIPE.
bool envoyer_tout(int fd, std::string_view octets);

// Only a socket of the current user: another local account could plant one in a shared folder.
bool socket_a_moi(const std::string& chemin);
// The connected peer runs as the current user.
bool pair_a_moi(int fd);

}  // namespace hd
