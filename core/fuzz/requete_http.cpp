// A request as the loopback servers read it off their socket: the head, then a body announced by
// its length or in chunks, at most what the game bridge accepts.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "http_local.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  if (taille > 64 * 1024) return 0;  // stays within the socket's buffer
  int paire[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, paire) != 0) return 0;
  ::send(paire[1], octets, taille, MSG_NOSIGNAL);
  ::close(paire[1]);
  sockaddr_storage pair{};
  hd::LimitesHttp limites;
  limites.lecture = std::chrono::milliseconds(50);
  hd::ConnexionHttp connexion(paire[0], pair, limites);
  if (auto requete = connexion.lire_tete()) {
    (void)requete->chemin();
    (void)requete->en_tete("Host");
    (void)connexion.lire_corps(*requete, 8193);
  }
  return 0;
}
