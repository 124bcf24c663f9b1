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
  std::shared_ptr<Verrouille<std::string>> courant =
      std::make_shared<Verrouille<std::string>>(std::string(kEtatOverlayInactif));
  // Absent while the server is stopped.
  Verrouille<std::shared_ptr<ServeurOverlay>> serveur;
  Verrouille<EcouteOverlay> ecoute;
};

}  // namespace hd
