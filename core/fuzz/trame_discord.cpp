// What the local Discord client answers to the greeting, as the presence link reads it off its
// socket: a frame head, then a payload of the announced length that must be JSON.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "dossier_temporaire.hpp"
#include "lien_discord.hpp"

namespace {

struct Ecoute {
  DossierTemporaire dossier{"/tmp/hd-fuzz-discord-"};
  int fd = -1;

  Ecoute() {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::string chemin = dossier.chemin / "discord-ipc-0";
    chemin.copy(a.sun_path, sizeof a.sun_path - 1);
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) std::abort();
  }
  ~Ecoute() { ::close(fd); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  static Ecoute ecoute;
  if (taille > 64 * 1024) return 0;  // stays within the socket's buffer
  std::thread client_discord([&] {
    int c = ::accept4(ecoute.fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return;
    char poignee[512];
    (void)::recv(c, poignee, sizeof poignee, 0);
    ::send(c, octets, taille, MSG_NOSIGNAL);
    ::shutdown(c, SHUT_WR);
    // Held open until the link has read what it wants.
    while (::recv(c, poignee, sizeof poignee, 0) > 0) {
    }
    ::close(c);
  });
  hd::LimitesDiscord limites;
  limites.reponse = std::chrono::milliseconds(500);
  (void)hd::LienDiscord::ouvrir({ecoute.dossier.chemin}, "1234567890", limites);
  client_discord.join();
  return 0;
}
