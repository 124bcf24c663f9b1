// Unsealing the stored session, whatever its text holds and whatever became of the key file: the
// first byte picks the key file (whole, cut, too long, absent, readable by others, a folder), the
// rest is the seal's text. Never a crash; only the whole key opens a seal, and a refusal says why.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dossier_temporaire.hpp"
#include "scellement.hpp"

namespace {

// The corpus's key: byte i is i * 7 + 1.
std::string cle_du_corpus() {
  std::string cle(32, '\0');
  for (int i = 0; i < 32; ++i) cle[std::size_t(i)] = char(i * 7 + 1);
  return cle;
}

enum Cle { entiere, coupee, trop_longue, absente, lisible, dossier_a_la_place, nombre_de_cles };

void poser(const std::filesystem::path& fichier, int quelle) {
  std::error_code ignore;
  std::filesystem::remove_all(fichier, ignore);
  const std::string cle = cle_du_corpus();
  switch (quelle) {
    case absente: return;
    case dossier_a_la_place: std::filesystem::create_directory(fichier, ignore); return;
    case coupee: std::ofstream(fichier, std::ios::binary) << cle.substr(0, 31); break;
    case trop_longue: std::ofstream(fichier, std::ios::binary) << cle << 'x'; break;
    default: std::ofstream(fichier, std::ios::binary) << cle; break;
  }
  ::chmod(fichier.c_str(), quelle == lisible ? 0644 : 0600);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  static const DossierTemporaire dossier("/tmp/hd-fuzz-sceau-");
  static int posee = -1;
  if (taille == 0) return 0;
  const int quelle = octets[0] % nombre_de_cles;
  const auto fichier = dossier.chemin / std::string(hd::kFichierCle);
  // Laid only when it changes: most inputs keep the key and change the seal.
  if (quelle != posee) poser(fichier, posee = quelle);
  std::string_view sceau(reinterpret_cast<const char*>(octets) + 1, taille - 1);
  auto ouvert = hd::desceller(sceau, dossier.chemin);
  if (ouvert && (quelle != entiere || !hd::a_la_forme_d_un_sceau(sceau))) __builtin_trap();
  if (!ouvert && ouvert.erreur().texte.empty()) __builtin_trap();
  return 0;
}
