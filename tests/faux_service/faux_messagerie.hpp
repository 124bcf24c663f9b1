// The fake service's memory of messages and images between trainers: what one writes, the
// other reads. The program's fake answers these routes when nothing scripted them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "faux_service.hpp"

namespace hd::faux {

class MessagerieFactice {
 public:
  // The trainer a bearer token speaks for.
  void dresseur(const std::string& jeton, const std::string& pseudo);

  // GET /api/messages, GET and POST /api/messages/{pseudo}, POST /api/images, GET /api/images/{id};
  // nullopt for any other route, and for a token no trainer was given (the scripted default answers).
  std::optional<ReponseScriptee> repondre(const RequeteRecue& requete);

 private:
  struct Message {
    std::string de, a, texte;
    nlohmann::json espece, image;
    std::string quand;
  };
  struct Image {
    std::string type, octets;
  };
  std::map<std::string, std::string> dresseurs_;
  std::vector<Message> messages_;
  std::map<std::int64_t, Image> images_;
  std::int64_t prochaine_image_ = 1;
};

}  // namespace hd::faux
