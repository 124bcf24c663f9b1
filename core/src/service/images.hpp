// Photo transfers: raw bytes up to the service, stored images back as data: addresses.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commandes/aiguillage.hpp"
#include "service/requete_api.hpp"

namespace hd {

inline constexpr std::chrono::milliseconds kLimiteEnvoiImage{60000};
inline constexpr std::chrono::milliseconds kLimiteChargementImage{30000};

// The page sends at most a few hundred kilobytes; anything past this is refused before a byte
// leaves, so one oversized file never holds a connection for long.
inline constexpr std::size_t kTailleMaxImage = 5 * 1024 * 1024;
inline constexpr std::string_view kTexteImageTropLourde = "Image trop lourde : 5 Mo au plus.";
inline constexpr std::string_view kTexteTypeImageRefuse = "Le service a répondu autre chose qu’une image.";

// type "/" subtype, then "; name=value" parameters, as HTTP writes a media type.
bool type_media_valide(std::string_view mime);

// POST /api/images?profil=…&sujet=…, the bytes as the body: the service's JSON answer.
Resultat<Json, ErreurApi> image_envoyer(const std::string& jeton, std::int64_t profil, std::string_view sujet,
                                        const std::string& mime, const Octets& octets,
                                        std::chrono::milliseconds limite = kLimiteEnvoiImage);

// "image/<subtype>" in lower case from a Content-Type, its parameters dropped; nullopt when it
// names no image, so nothing but a plain media type ever goes into a data: address.
std::optional<std::string> type_image_simple(std::string_view type_contenu);

// GET /api/images/{id}: "data:<media type>;base64,<bytes>".
Resultat<std::string, ErreurApi> image_charger(const std::string& jeton, std::int64_t id,
                                               std::chrono::milliseconds limite = kLimiteChargementImage);


}  // namespace hd
