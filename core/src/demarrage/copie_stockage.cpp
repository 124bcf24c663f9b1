#include "demarrage/copie_stockage.hpp"

#include <sqlite3.h>

#include <system_error>

#include "commandes/commande.hpp"
#include "demarrage/copie_locale.hpp"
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

struct Lecture {
  std::map<std::string, std::string> valeurs;
  bool saine = false;  // the database's own check finds nothing wrong, its index included
};

// Every row of one copy: nullopt when the copy cannot be read whole (not a database, cut, its
// table gone).
std::optional<Lecture> lire_copie(const fs::path& base) {
  std::error_code ec;
  if (!fs::is_regular_file(base, ec)) return std::nullopt;
  sqlite3* bd = nullptr;
  // Read-write on our own copy, so its write-ahead log is applied; the web view never sees it.
  if (sqlite3_open_v2(base.c_str(), &bd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(bd);
    return std::nullopt;
  }
  std::optional<Lecture> lue;
  sqlite3_stmt* requete = nullptr;
  // A plain scan: without WHERE the index, the part a damage usually hits, is never used.
  if (sqlite3_prepare_v2(bd, "SELECT key, value FROM ItemTable", -1, &requete, nullptr) == SQLITE_OK) {
    Lecture lecture;
    int etat;
    while ((etat = sqlite3_step(requete)) == SQLITE_ROW) {
      const auto* nom = sqlite3_column_text(requete, 0);
      if (!nom) continue;
      const auto* valeur = static_cast<const unsigned char*>(sqlite3_column_blob(requete, 1));
      lecture.valeurs[reinterpret_cast<const char*>(nom)] =
          depuis_utf16(valeur, std::size_t(sqlite3_column_bytes(requete, 1)));
    }
    if (etat == SQLITE_DONE) lue = std::move(lecture);
  }
  sqlite3_finalize(requete);
  requete = nullptr;
  if (lue && sqlite3_prepare_v2(bd, "PRAGMA quick_check", -1, &requete, nullptr) == SQLITE_OK &&
      sqlite3_step(requete) == SQLITE_ROW) {
    const auto* verdict = sqlite3_column_text(requete, 0);
    lue->saine = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
  }
  sqlite3_finalize(requete);
  sqlite3_close(bd);
  return lue;
}

void retirer_copie(const fs::path& base) {
  std::error_code ec;
  for (const char* suffixe : {"", "-wal", "-shm"}) fs::remove(avec(base, suffixe), ec);
}

}  // namespace

EntreesEcartees ecarter_stockage_douteux(const fs::path& dossier_vue) {
  const auto a_l_ecart = dossier_vue / std::string(kDossierMisDeCote);
  EntreesEcartees bilan;
  for (const auto& sous : {*fs::path(std::string(kBaseStockage)).begin(), fs::path(std::string(kDossierCopies))}) {
    auto ecart = ecarter_entrees_douteuses(dossier_vue / sous, a_l_ecart);
    bilan.lignes.insert(bilan.lignes.end(), ecart.lignes.begin(), ecart.lignes.end());
    if (ecart.echec) {
      bilan.echec = "Le stockage de la page n'a pas pu être mis à l'abri des autres utilisateurs : " + *ecart.echec +
                    ". HatcheryDen n'y garde pas les données de cet ordinateur. Supprime ce fichier ou rends-le à ton "
                    "compte, puis relance HatcheryDen. Rien n'a été effacé.";
      break;
    }
  }
  return bilan;
}

StockageGarde garder_stockage_precedent(const fs::path& dossier_vue) {
  fs::path source = dossier_vue / std::string(kBaseStockage);
  auto base = lire_fichier_regulier(source, kTailleMax);
  if (!base) return {};
  // Checked under a name of its own first, so a copy that does not read never takes a place.
  fs::path nouvelle = copie(dossier_vue, 0);
  if (auto echec = creer_dossier_prive(nouvelle.parent_path())) return {echec, false};
  retirer_copie(nouvelle);
  if (auto echec = ecrire_fichier_atomique(nouvelle, *base, 0600)) return {echec, false};
  if (auto journal = lire_fichier_regulier(avec(source, "-wal"), kTailleMax)) {
    if (auto echec = ecrire_fichier_atomique(avec(nouvelle, "-wal"), *journal, 0600)) {
      retirer_copie(nouvelle);
      return {echec, false};
    }
  }
  auto lue = lire_copie(nouvelle);
  StockageGarde garde{std::nullopt, !lue || !lue->saine};
  if (!lue) {
    retirer_copie(nouvelle);
    return garde;
  }
  std::error_code ec;
  for (int rang = kCopiesGardees; rang > 0; --rang) {
    fs::path plus_ancienne = copie(dossier_vue, rang), suivante = copie(dossier_vue, rang - 1);
    if (auto echec = creer_dossier_prive(plus_ancienne.parent_path())) {
      garde.echec = echec;
      return garde;
    }
    retirer_copie(plus_ancienne);
    // Read once, the copy holds its log applied: only the base itself moves.
    for (const char* suffixe : kSuffixes) fs::rename(avec(suivante, suffixe), avec(plus_ancienne, suffixe), ec);
  }
  return garde;
}

std::optional<std::map<std::string, std::string>> valeurs_gardees(const fs::path& dossier_vue) {
  // An older copy only stands in for a newer one that cannot be read at all.
  for (int rang = 1; rang <= kCopiesGardees; ++rang) {
    if (auto lue = lire_copie(copie(dossier_vue, rang))) return std::move(lue->valeurs);
  }
  return std::nullopt;
}

std::string script_de_reprise(const std::map<std::string, std::string>& valeurs) {
  // The adventure's save first: should the storage fill up, the collection is what comes back.
  nlohmann::ordered_json objet = nlohmann::ordered_json::object();
  if (auto it = valeurs.find(std::string(kCleSauvegarde)); it != valeurs.end()) objet[it->first] = it->second;
  for (const auto& [cle, valeur] : valeurs) objet[cle] = valeur;
  return "(() => {\n"
         "  'use strict';\n"
         "  let stockage = null;\n"
         "  try { stockage = window.localStorage; } catch { return; }\n"
         "  if (!stockage || stockage.length !== 0) return;\n"
         "  const valeurs = " + ecrire_json_compact(objet) + ";\n"
         "  for (const [cle, valeur] of Object.entries(valeurs)) {\n"
         "    try { stockage.setItem(cle, valeur); } catch (e) { console.error('Reprise du stockage local :', cle, e); }\n"
         "  }\n"
         "})();\n";
}

}  // namespace hd
