// The body of an "ouvrir" request to the game bridge, validated as the bridge does before
// anything reaches the page.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pont_serveur.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  hd::Validation v = hd::valider_ouverture(std::string_view(reinterpret_cast<const char*>(octets), taille));
  // What is relayed must encode: the page receives it as JSON.
  if (auto* donnees = std::get_if<hd::Json>(&v)) (void)donnees->dump();
  return 0;
}
