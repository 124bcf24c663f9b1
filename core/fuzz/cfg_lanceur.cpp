// The launchers' text files (prismlauncher.cfg, polymc.cfg, instance.cfg) as the installer reads
// the keys it needs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lanceurs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  std::string_view texte(reinterpret_cast<const char*>(octets), taille);
  (void)hd::lire_cle_cfg(texte, "InstanceDir");
  (void)hd::lire_cle_cfg(texte, "name");
  (void)hd::nom_jar_pont(texte);
  return 0;
}
