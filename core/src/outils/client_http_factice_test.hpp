// Test helper: a raw HTTP client for the loopback servers.
#pragma once

#include <arpa/inet.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "commandes/commande.hpp"

namespace hd::test {

struct ReponseBrute {
  int statut = 0;
  std::string tete, corps;
  Json json() const { return Json::parse(corps, nullptr, false); }
};

inline ReponseBrute lire_reponse_brute(std::string tout) {
  ReponseBrute r;
  // Skip an interim 100 Continue.
  while (tout.starts_with("HTTP/1.1 100")) tout.erase(0, tout.find("\r\n\r\n") + 4);
  auto fin = tout.find("\r\n\r\n");
  if (fin == std::string::npos) return r;
  r.tete = tout.substr(0, fin);
  r.corps = tout.substr(fin + 4);
  r.statut = std::stoi(tout.substr(9, 3));
  return r;
}

// Connects (IPv6 through the IPv4-mapped address when asked), sends, reads until the server
// closes: the raw answer, empty when the connection failed.
inline std::string echanger_brut(std::uint16_t port, const std::string& octets, const char* hote, bool ipv6) {
  int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
  sockaddr_storage a{};
  socklen_t taille;
  if (ipv6) {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(a);
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    ::inet_pton(AF_INET6, ("::ffff:" + std::string(hote)).c_str(), &v6.sin6_addr);
    taille = sizeof v6;
  } else {
    auto& v4 = reinterpret_cast<sockaddr_in&>(a);
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    ::inet_pton(AF_INET, hote, &v4.sin_addr);
    taille = sizeof v4;
  }
  std::string tout;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), taille) == 0) {
    ::send(fd, octets.data(), octets.size(), MSG_NOSIGNAL);
    char bloc[4096];
    for (ssize_t n; (n = ::recv(fd, bloc, sizeof bloc, 0)) > 0;) tout.append(bloc, std::size_t(n));
  }
  ::close(fd);
  return tout;
}

// Sends raw bytes and reads until the server closes. Status 0 when nothing came back.
inline ReponseBrute envoyer(std::uint16_t port, const std::string& octets, const char* hote = "127.0.0.1") {
  return lire_reponse_brute(echanger_brut(port, octets, hote, false));
}

// Makes this process another user, its groups dropped; false when that is refused (root is needed).
// For a forked child: it cannot go back.
inline bool devenir(uid_t uid) {
  return ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0;
}

// The same from a child process running as another user (root is needed to become one).
inline ReponseBrute envoyer_en_tant_que(uid_t uid, std::uint16_t port, const std::string& octets, bool ipv6 = false) {
  int tube[2];
  if (::pipe(tube) != 0) return {};
  pid_t enfant = ::fork();
  if (enfant == 0) {
    ::close(tube[0]);
    if (!devenir(uid)) ::_exit(2);
    std::string tout = echanger_brut(port, octets, "127.0.0.1", ipv6);
    for (std::size_t ecrits = 0; ecrits < tout.size();) {
      ssize_t n = ::write(tube[1], tout.data() + ecrits, tout.size() - ecrits);
      if (n <= 0) ::_exit(3);
      ecrits += std::size_t(n);
    }
    ::_exit(0);
  }
  ::close(tube[1]);
  std::string tout;
  char bloc[4096];
  for (ssize_t n; (n = ::read(tube[0], bloc, sizeof bloc)) > 0;) tout.append(bloc, std::size_t(n));
  ::close(tube[0]);
  int statut = 0;
  if (enfant > 0) ::waitpid(enfant, &statut, 0);
  return lire_reponse_brute(std::move(tout));
}

}  // namespace hd::test
