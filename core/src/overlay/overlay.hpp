// The overlay for streaming software: the last state the page pushed and the local server showing it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lib/verrou.hpp"

namespace hd {

class ServeurOverlay;

inline constexpr std::string_view kEtatOverlayInactif = R"({"actif":false})";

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

}  // namespace hd
