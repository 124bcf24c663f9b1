// The overlay's HTTP server: one thread and one poll loop, each connection with its own deadline,
// so a silent or trickling client never holds the others back, nor the stop.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "outils/http_local.hpp"
#include "outils/verrou.hpp"

namespace hd {

class ServeurOverlay {
 public:
  // Connections served at once; further ones wait in the listener's queue.
  static constexpr std::size_t kConnexionsMax = 64;

  // Binds the first free port of [premier, dernier] on 127.0.0.1 and starts the thread.
  // nullptr when no port binds; throws std::system_error when the thread cannot start.
  // A connection has `tete_totale` to send its head, then `ecriture` to take the answer.
  static std::unique_ptr<ServeurOverlay> demarrer(std::uint16_t premier, std::uint16_t dernier,
                                                  const LimitesHttp& limites,
                                                  std::shared_ptr<Verrou<std::string>> courant);
  // Wakes the loop and joins it; the loop never waits on a client, so this returns at once and
  // the connections still open are closed. The port is free when this returns.
  ~ServeurOverlay();
  ServeurOverlay(const ServeurOverlay&) = delete;
  ServeurOverlay& operator=(const ServeurOverlay&) = delete;

  std::uint16_t port() const { return ecouteur_->port(); }

 private:
  ServeurOverlay(std::unique_ptr<EcouteurLoopback> ecouteur, int reveil_lecture, int reveil_ecriture)
      : ecouteur_(std::move(ecouteur)), reveil_{reveil_lecture, reveil_ecriture} {}

  std::unique_ptr<EcouteurLoopback> ecouteur_;
  int reveil_[2];
  std::thread fil_;
};

// What the connection loop does with the bytes a client just sent.
enum class SuiteOverlay { attendre, repondre, couper };
// `repondre` once the head is whole, with the whole answer in `reponse`; `couper` for a head that
// is too long or malformed, which gets no answer.
SuiteOverlay recevoir_overlay(TeteHttp& tete, std::string_view octets, Verrou<std::string>& courant,
                              std::string& reponse);

// The whole answer to one request: any target beginning with "/etat.json" gets the state,
// everything else the page; always 200.
std::string reponse_overlay(const RequeteHttp& requete, Verrou<std::string>& courant);

}  // namespace hd
