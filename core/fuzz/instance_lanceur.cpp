// A launcher instance as the installer scans it: mmc-pack.json, then instance.cfg after the first
// NUL byte, written into a folder of instances, then read back through the scan itself.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "dossier_temporaire.hpp"
#include "lanceurs.hpp"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  static const DossierTemporaire dossier("/tmp/hd-fuzz-lanceur-");
  static const fs::path racine = [] {
    fs::create_directories(dossier.chemin / "instances" / "pw" / "minecraft" / "mods");
    return dossier.chemin;
  }();
  std::string_view tout(reinterpret_cast<const char*>(octets), taille);
  auto nul = tout.find('\0');
  fs::path instance = racine / "instances" / "pw";
  std::ofstream(instance / "mmc-pack.json", std::ios::binary | std::ios::trunc) << tout.substr(0, nul);
  std::ofstream(instance / "instance.cfg", std::ios::binary | std::ios::trunc)
      << (nul == std::string_view::npos ? std::string_view() : tout.substr(nul + 1));
  (void)hd::selectionner_instances(hd::scanner_instances({racine}), true);
  return 0;
}
