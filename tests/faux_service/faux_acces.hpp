// The fake service's access list of the PixelmonWorld Pokédex: grants made, closed, reopened and
// removed stay between calls. The program's fake answers these routes when nothing scripted them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "faux_service.hpp"

namespace hd::faux {

class AccesFactice {
 public:
  // GET /api/pw/acces, GET /api/pw/acces/dresseurs, POST /api/pw/acces, PATCH and DELETE
  // /api/pw/acces/{id}; nullopt for any other route.
  std::optional<ReponseScriptee> repondre(const RequeteRecue& requete);

 private:
  struct Ligne {
    std::int64_t id;
    std::string discord_id, libelle;
    bool actif;
  };
  std::vector<Ligne> lignes_;
  std::int64_t prochaine_ = 1;
};

}  // namespace hd::faux
