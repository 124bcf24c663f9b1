// Photo transfers: raw bytes up to the service, stored images back as data: addresses.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "commandes/aiguillage.hpp"
#include "service/requete_api.hpp"

namespace hd {

inline constexpr std::chrono::milliseconds kLimiteEnvoiImage{60000};
inline constexpr std::chrono::milliseconds kLimiteChargementImage{30000};

// type "/" subtype, then "; name=value" parameters, as HTTP writes a media type.
bool type_media_valide(std::string_view mime);

// POST /api/images?profil=…&sujet=…, the bytes as the body: the service's JSON answer.
Resultat<Json, ErreurApi> image_envoyer(const std::string& jeton, std::int64_t profil, std::string_view sujet,
                                        const std::string& mime, const Octets& octets,
                                        std::chrono::milliseconds limite = kLimiteEnvoiImage);

// GET /api/images/{id}: "data:<media type>;base64,<bytes>".
Resultat<std::string, ErreurApi> image_charger(const std::string& jeton, std::int64_t id,
                                               std::chrono::milliseconds limite = kLimiteChargementImage);


}  // namespace hd
