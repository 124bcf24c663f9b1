// The fake service's online saves, as the real one keeps them: the last save written per
// adventure, read back as it was sent; each write answered with the adventure it went to. Off
// until a test turns it on; its answers may wait, as a busy service's do.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "faux_service.hpp"

namespace hd::faux {

class SauvegardesFactices {
 public:
  // {"defaut": id, "delai_ms": n, "saves": {"<id>": save}}: the adventure of a call without
  // "profil", how long each answer waits, and the saves held from the start.
  void regler(const nlohmann::json& reglage);
  bool actives() const { return actives_; }
  nlohmann::json saves() const;

  // GET and POST /api/dex[?profil=<id>]; nullopt for any other route, or while off.
  std::optional<ReponseScriptee> repondre(const RequeteRecue& requete);

 private:
  bool actives_ = false;
  long defaut_ = 1;
  std::chrono::milliseconds delai_{0};
  std::map<long, nlohmann::json> saves_;
};

}  // namespace hd::faux
