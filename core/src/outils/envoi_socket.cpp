#include "outils/envoi_socket.hpp"

#include <sys/socket.h>

#include <cerrno>

namespace hd {

bool envoyer_tout(int fd, std::string_view octets) {
  while (!octets.empty()) {
    ssize_t n = ::send(fd, octets.data(), octets.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    octets.remove_prefix(std::size_t(n));
  }
  return true;
}

}  // namespace hd
