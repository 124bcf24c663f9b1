// The release manifest as the updater reads it: never a crash, and an update it offers is above
// the running version with an accepted download address and a signature.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mise_a_jour.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  std::string_view texte(reinterpret_cast<const char*>(octets), taille);
  auto lu = hd::lire_manifeste(texte, "0.47.0");
  if (lu && lu.valeur()) {
    const auto& publiee = *lu.valeur();
    auto version = hd::lire_version(publiee.version);
    auto courante = hd::lire_version("0.47.0");
    if (!version || hd::comparer_versions(*version, *courante) <= 0) __builtin_trap();
    if (!hd::adresse_mise_a_jour_acceptee(publiee.url) || publiee.signature.empty()) __builtin_trap();
  }
  return 0;
}
