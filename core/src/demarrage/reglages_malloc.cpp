#include "demarrage/reglages_malloc.hpp"

#include <string_view>

namespace hd {

namespace {

// The allocator's first trim threshold, kept for the life of the process. Left to itself, glibc
// raises it (and its mmap threshold) to the size of each large block freed, up to 64 MB: the
// painting and the page's scripts free such blocks from the start on, after which the web
// process kept some 15 MB of freed heap it never used again. Fixed, a large block is mapped on
// its own and unmapped when freed, and free memory at the heap's top goes back past 128 KiB.
constexpr std::string_view kSeuil = "glibc.malloc.trim_threshold=131072";
constexpr std::string_view kNomSeuil = "glibc.malloc.trim_threshold=";

}  // namespace

std::string reglages_malloc(const char* existants) {
  std::string valeur = existants ? existants : "";
  // Tunables are name=value pairs joined by colons; a threshold the user set is theirs.
  for (std::size_t debut = 0; debut <= valeur.size();) {
    auto fin = valeur.find(':', debut);
    if (fin == std::string::npos) fin = valeur.size();
    if (std::string_view(valeur).substr(debut, fin - debut).starts_with(kNomSeuil)) return valeur;
    debut = fin + 1;
  }
  if (!valeur.empty() && valeur.back() != ':') valeur += ':';
  valeur += kSeuil;
  return valeur;
}

}  // namespace hd
