#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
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

// The user owning the other end of an accepted loopback TCP connection: the socket whose own
// address is our peer's and whose peer is us, found in the kernel's socket table (its
// diagnostic interface, else /proc/net/tcp and tcp6). nullopt when no such socket is known.
std::optional<uid_t> proprietaire_pair_tcp(int fd);
// That user is the current one.
bool pair_tcp_a_moi(int fd);

// In the text of /proc/net/tcp or tcp6: the uid of the row whose local address and port are
// `local` and remote ones `distant`, each as the 16 bytes of an IPv6 address (an IPv4 one
// mapped) and a port. An IPv4 row matches its mapped form. nullopt when none does.
struct BoutTcp {
  unsigned char adresse[16];
  std::uint16_t port;
};
std::optional<uid_t> uid_dans_table_tcp(std::string_view table, const BoutTcp& local, const BoutTcp& distant);

// A TCP socket of another user than `moi` is bound to a port of `premier`..`dernier`, listening
// or not, in such a table's text; and in this computer's tables now, for the current user.
bool port_d_un_autre(std::string_view table, std::uint16_t premier, std::uint16_t dernier, uid_t moi);
bool ports_tenus_par_un_autre(std::uint16_t premier, std::uint16_t dernier);

}  // namespace hd
