// Serving times and sizes of the embedded page files. Run by hand: bench/run.sh
#include <chrono>
#include <cstdio>

#include "application/configuration.hpp"

int main() {
  hd::MagasinPage magasin(hd::tables_page_embarquees());
  std::size_t compresse = 0, decode = 0;
  std::string_view plus_gros;
  std::size_t taille_plus_gros = 0;
  for (const auto& f : magasin.entrees()) {
    compresse += f.flux.size();
    auto corps = magasin.lire(f.chemin);
    decode += corps ? corps->size() : 0;
    // Sizes are compared once decoded, and the strict comparison keeps the first of equals.
    if (f.chemin.starts_with("/js/") && corps && corps->size() > taille_plus_gros) {
      taille_plus_gros = corps->size();
      plus_gros = f.chemin;
    }
  }
  std::printf("%zu files, %zu bytes decoded, %zu bytes stored (streams shared where equal may count twice)\n",
              magasin.entrees().size(), decode, compresse);
  // Built once, outside the timed loop, so its cost is not counted in the requests.
  const std::string politique = hd::politique_securite();
  for (std::string_view chemin : {std::string_view("/"), plus_gros}) {
    // Empty when no non-empty script was found under /js/; only "/" is timed then.
    if (chemin.empty()) continue;
    constexpr int kTours = 50;
    auto debut = std::chrono::steady_clock::now();
    for (int i = 0; i < kTours; ++i) hd::servir_page(chemin, magasin, politique);
    // A mean over the 50 calls, the first included: 5000 µs in total prints as 100.0. The calls
    // are made in process, so no network time enters.
    auto us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count() / kTours;
    std::printf("%-32.*s %10.1f µs per request\n", int(chemin.size()), chemin.data(), us);
  }
}
