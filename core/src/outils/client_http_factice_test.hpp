// Test helper: a raw HTTP client for the loopback servers.
#pragma once

#include <arpa/inet.h>
#include <sys/socket.h>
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

// Sends raw bytes and reads until the server closes. Status 0 when nothing came back.
inline ReponseBrute envoyer(std::uint16_t port, const std::string& octets, const char* hote = "127.0.0.1") {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  ::inet_pton(AF_INET, hote, &a.sin_addr);
  ReponseBrute r;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return r;
  }
  ::send(fd, octets.data(), octets.size(), MSG_NOSIGNAL);
  std::string tout;
  char bloc[4096];
  for (ssize_t n; (n = ::recv(fd, bloc, sizeof bloc, 0)) > 0;) tout.append(bloc, std::size_t(n));
  ::close(fd);
  // Skip an interim 100 Continue.
  while (tout.starts_with("HTTP/1.1 100")) tout.erase(0, tout.find("\r\n\r\n") + 4);
  auto fin = tout.find("\r\n\r\n");
  if (fin == std::string::npos) return r;
  r.tete = tout.substr(0, fin);
  r.corps = tout.substr(fin + 4);
  r.statut = std::stoi(tout.substr(9, 3));
  return r;
}

}  // namespace hd::test
