#include "demarrage/copie_locale.hpp"

#include <system_error>

#include "outils/dossiers.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;

// Far above any collection; a file larger than this is not ours.
constexpr std::size_t kTailleMax = 64 << 20;

fs::path fichier(const fs::path& dossier) { return dossier / std::string(kFichierCopieLocale); }

}  // namespace

std::optional<std::string> garder_copie_locale(const fs::path& dossier, const std::optional<std::string>& texte) {
  if (!texte) {
    std::error_code ec;
    fs::remove(fichier(dossier), ec);
    if (ec) return "Copie locale non effacée : " + ec.message();
    return std::nullopt;
  }
  if (texte->size() > kTailleMax) return std::string("Copie locale non gardée : trop grande.");
  if (auto echec = creer_dossier_prive(dossier)) return "Copie locale non gardée : " + *echec;
  if (auto echec = ecrire_fichier_atomique(fichier(dossier), *texte, 0600)) return "Copie locale non gardée : " + *echec;
  return std::nullopt;
}

std::optional<std::string> copie_locale_gardee(const fs::path& dossier) {
  return lire_fichier_regulier(fichier(dossier), kTailleMax);
}

}  // namespace hd
