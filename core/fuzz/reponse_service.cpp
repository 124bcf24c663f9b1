// What the web service sends back, as the core reads it: the failure of a non-2xx answer from its
// status and body, and the media type of an image answer. Three digits give the status, the rest
// of the first line is the Content-Type, the lines after it the body.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "images.hpp"
#include "requete_api.hpp"
#include "statut_devant.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  auto lu = statut_devant(octets, taille);
  if (!lu) return 0;
  const long statut = lu->statut;
  std::string_view reste = lu->reste;
  auto fin_ligne = reste.find('\n');
  std::string_view type = reste.substr(0, fin_ligne);
  std::string_view corps = fin_ligne == std::string_view::npos ? std::string_view() : reste.substr(fin_ligne + 1);

  hd::ErreurApi erreur = hd::erreur_de_statut(statut, corps);
  if (erreur.texte.empty() && erreur.genre != hd::ErreurApi::Genre::refus) __builtin_trap();
  (void)hd::type_media_valide(type);
  if (auto image = hd::type_image_simple(type)) {
    // Only a plain image type may go into a data: address.
    if (!image->starts_with("image/") || !hd::type_media_valide(*image) ||
        image->find_first_of(";,\" \t") != std::string::npos)
      __builtin_trap();
  }
  return 0;
}
