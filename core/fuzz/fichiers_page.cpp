// The page store: an address the web view asks for, answered from the embedded files, and the
// Brotli stream and media-type sniffing behind each answer. The first byte picks which.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fichiers_page.hpp"

namespace {

// A small store whose one stream is the fuzzed bytes, so that decoding runs on them.
struct Magasin {
  std::string flux;
  hd::FichierPage fichiers[2];
  std::string_view empreintes[1] = {"'sha256-AAAA'"};
  hd::EmpreintesDocument documents[1];

  explicit Magasin(std::string octets) : flux(std::move(octets)) {
    fichiers[0] = {"/index.html", flux};
    fichiers[1] = {"/js/app.js", flux};
    documents[0] = {"/index.html", empreintes};
  }
  hd::TablesPage tables() { return {fichiers, empreintes, documents}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  if (taille == 0) return 0;
  std::string_view reste(reinterpret_cast<const char*>(octets) + 1, taille - 1);
  switch (octets[0] % 3) {
    case 0: {
      Magasin m{std::string(reste)};
      (void)hd::servir_page("/", hd::MagasinPage(m.tables()), "default-src 'self'; script-src 'self'");
      break;
    }
    case 1: {
      Magasin m{std::string()};
      (void)hd::servir_page(reste, hd::MagasinPage(m.tables()), "default-src 'self'");
      break;
    }
    default:
      (void)hd::type_media(reste, "/fichier");
      break;
  }
  return 0;
}
