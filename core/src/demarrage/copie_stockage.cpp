#include "demarrage/copie_stockage.hpp"

#include <sqlite3.h>

#include <system_error>

#include "outils/dossiers.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;

// The web view keeps a few megabytes per origin; anything far larger is not its database.
constexpr std::size_t kTailleMax = 64 << 20;
const char* const kSuffixes[] = {"", "-wal"};

fs::path copie(const fs::path& dossier_vue, int rang) {
  return dossier_vue / kDossierCopies / std::to_string(rang) / fs::path(std::string(kBaseStockage)).filename();
}

fs::path avec(const fs::path& base, const char* suffixe) { return fs::path(base.string() + suffixe); }

// UTF-16LE as the web view stores values, to UTF-8; a lone surrogate becomes U+FFFD.
std::string depuis_utf16(const unsigned char* octets, std::size_t taille) {
  std::string sortie;
  auto unite = [&](std::size_t i) { return char16_t(octets[2 * i] | (octets[2 * i + 1] << 8)); };
  std::size_t n = taille / 2;
  for (std::size_t i = 0; i < n; ++i) {
    char32_t c = unite(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && unite(i + 1) >= 0xDC00 && unite(i + 1) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unite(++i) - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      sortie += char(c);
    } else if (c < 0x800) {
      sortie += char(0xC0 | (c >> 6));
      sortie += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      sortie += char(0xE0 | (c >> 12));
      sortie += char(0x80 | ((c >> 6) & 0x3F));
      sortie += char(0x80 | (c & 0x3F));
    } else {
      sortie += char(0xF0 | (c >> 18));
      sortie += char(0x80 | ((c >> 12) & 0x3F));
      sortie += char(0x80 | ((c >> 6) & 0x3F));
      sortie += char(0x80 | (c & 0x3F));
    }
  }
  return sortie;
}

// The value under `cle` in one copy: nullopt when the copy cannot be read at all, an empty
// optional inside when it reads but holds no such key.
std::optional<std::optional<std::string>> lire_dans(const fs::path& base, std::string_view cle) {
  std::error_code ec;
  if (!fs::is_regular_file(base, ec)) return std::nullopt;
  sqlite3* bd = nullptr;
  // Read-write on our own copy, so its write-ahead log is applied; the web view never sees it.
  if (sqlite3_open_v2(base.c_str(), &bd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(bd);
    return std::nullopt;
  }
  std::optional<std::optional<std::string>> lu;
  sqlite3_stmt* requete = nullptr;
  // A plain scan: without WHERE the index, the part a damage usually hits, is never used.
  if (sqlite3_prepare_v2(bd, "SELECT key, value FROM ItemTable", -1, &requete, nullptr) == SQLITE_OK) {
    lu.emplace();
    while (sqlite3_step(requete) == SQLITE_ROW) {
      const auto* nom = sqlite3_column_text(requete, 0);
      if (!nom || std::string_view(reinterpret_cast<const char*>(nom)) != cle) continue;
      const auto* valeur = static_cast<const unsigned char*>(sqlite3_column_blob(requete, 1));
      *lu = depuis_utf16(valeur, std::size_t(sqlite3_column_bytes(requete, 1)));
    }
  }
  sqlite3_finalize(requete);
  sqlite3_close(bd);
  return lu;
}

}  // namespace

std::optional<std::string> garder_stockage_precedent(const fs::path& dossier_vue) {
  fs::path source = dossier_vue / std::string(kBaseStockage);
  auto base = lire_fichier_regulier(source, kTailleMax);
  if (!base) return std::nullopt;
  std::error_code ec;
  for (int rang = kCopiesGardees; rang > 1; --rang) {
    fs::path plus_ancienne = copie(dossier_vue, rang), suivante = copie(dossier_vue, rang - 1);
    if (auto echec = creer_dossier_prive(plus_ancienne.parent_path())) return echec;
    for (const char* suffixe : kSuffixes) {
      fs::remove(avec(plus_ancienne, suffixe), ec);
      fs::rename(avec(suivante, suffixe), avec(plus_ancienne, suffixe), ec);
    }
  }
  fs::path premiere = copie(dossier_vue, 1);
  if (auto echec = creer_dossier_prive(premiere.parent_path())) return echec;
  fs::remove(avec(premiere, "-shm"), ec);
  if (auto echec = ecrire_fichier_atomique(premiere, *base, 0600)) return echec;
  auto journal = lire_fichier_regulier(avec(source, "-wal"), kTailleMax);
  if (!journal) {
    fs::remove(avec(premiere, "-wal"), ec);
    return std::nullopt;
  }
  return ecrire_fichier_atomique(avec(premiere, "-wal"), *journal, 0600);
}

std::optional<std::string> valeur_gardee(const fs::path& dossier_vue, std::string_view cle) {
  // An older copy only stands in for a newer one that cannot be read at all.
  for (int rang = 1; rang <= kCopiesGardees; ++rang) {
    if (auto lu = lire_dans(copie(dossier_vue, rang), cle)) return *lu;
  }
  return std::nullopt;
}

}  // namespace hd
