#include "outils/envoi_socket.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool socket_a_moi(const std::string& chemin) {
  struct stat infos {};
  return ::lstat(chemin.c_str(), &infos) == 0 && S_ISSOCK(infos.st_mode) && infos.st_uid == ::geteuid();
}

bool pair_a_moi(int fd) {
  ucred pair{};
  socklen_t taille = sizeof pair;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &pair, &taille) == 0 && pair.uid == ::geteuid();
}

}  // namespace hd
