// The service's reply to the sign-in exchange: three digits of status, then the body. A session
// comes only from a 2xx whose object carries a token that is a non-empty text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compte/connexion.hpp"
#include "statut_devant.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  auto lu = statut_devant(octets, taille);
  if (!lu) return 0;
  const long statut = lu->statut;
  auto session = hd::lire_reponse_echange(statut, lu->reste);
  if (session) {
    if (statut < 200 || statut >= 300 || session.valeur().jeton.empty()) __builtin_trap();
  } else if (session.erreur().texte.empty() && statut >= 200 && statut < 300) {
    __builtin_trap();
  }
  return 0;
}
