// The overlay for streaming software: the last state the page pushed and the local server showing it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "commandes/commande.hpp"
#include "outils/http_local.hpp"
#include "outils/verrou.hpp"

namespace hd {

class ServeurOverlay;

inline constexpr std::string_view kEtatOverlayInactif = R"({"actif":false})";
inline constexpr std::size_t kEtatOverlayMax = 8192;

struct EcouteOverlay {
  bool en_marche = false;
  std::uint16_t port = 0;
};

struct Overlay {
  // Compact JSON text; the server thread holds a share of it.
  std::shared_ptr<Verrou<std::string>> courant =
      std::make_shared<Verrou<std::string>>(std::string(kEtatOverlayInactif));
  // Absent while the server is stopped.
  Verrou<std::shared_ptr<ServeurOverlay>> serveur;
  Verrou<EcouteOverlay> ecoute;
};

// Ports and limits are parameters so that tests run on free ports.
struct ReglagesOverlay {
  std::uint16_t premier = 8760, dernier = 8779;
  // Each connection has `tete_totale` to send its head and `ecriture` to take the answer; a slow
  // one holds back neither the others nor a stop.
  LimitesHttp limites{.lecture = std::chrono::milliseconds(1000),
                      .ecriture = std::chrono::milliseconds(2000),
                      .tete_max = 8 * 1024,
                      .tete_totale = std::chrono::milliseconds(2000)};
};

// The address "http://127.0.0.1:{port}/", the same while it runs; or a French failure text.
Reponse overlay_demarrer(Overlay& overlay, const ReglagesOverlay& reglages = {});
// Always true; the state text goes back to {"actif":false}.
bool overlay_arreter(Overlay& overlay);
// False when the compact text exceeds 8,192 bytes or the lock is poisoned.
bool overlay_etat(Overlay& overlay, const Json& etat);
// Empty while stopped.
std::string overlay_adresse(Overlay& overlay);

}  // namespace hd
