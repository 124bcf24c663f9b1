// A launcher instance as the installer scans it: mmc-pack.json, then instance.cfg after the first
// NUL byte, written into a folder of instances, then read back through the scan itself.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "lanceurs.hpp"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  static const fs::path racine = [] {
    char modele[] = "/tmp/hd-fuzz-lanceur-XXXXXX";
    fs::path r = ::mkdtemp(modele);
    fs::create_directories(r / "instances" / "pw" / "minecraft" / "mods");
    std::atexit([] {
      std::error_code ignore;
      fs::remove_all(racine, ignore);
    });
    return r;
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
