// The overlay's HTTP server: one thread, one request at a time.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "outils/http_local.hpp"
#include "outils/verrou.hpp"

namespace hd {

class ServeurOverlay {
 public:
  // Binds the first free port of [premier, dernier] on 127.0.0.1 and starts the thread.
  // nullptr when no port binds; throws std::system_error when the thread cannot start.
  static std::unique_ptr<ServeurOverlay> demarrer(std::uint16_t premier, std::uint16_t dernier,
                                                  const LimitesHttp& limites,
                                                  std::shared_ptr<Verrou<std::string>> courant);
  // Stops listening and joins the thread, which finishes the request it is answering first
  // (bounded by the read and write limits); the port is free when this returns.
  ~ServeurOverlay();
  ServeurOverlay(const ServeurOverlay&) = delete;
  ServeurOverlay& operator=(const ServeurOverlay&) = delete;

  std::uint16_t port() const { return ecouteur_->port(); }

 private:
  explicit ServeurOverlay(std::unique_ptr<EcouteurLoopback> ecouteur) : ecouteur_(std::move(ecouteur)) {}

  std::unique_ptr<EcouteurLoopback> ecouteur_;
  std::thread fil_;
};

// Any target beginning with "/etat.json" gets the state, everything else the page; always 200.
void repondre_overlay(ConnexionHttp& connexion, const RequeteHttp& requete, Verrou<std::string>& courant);

}  // namespace hd
