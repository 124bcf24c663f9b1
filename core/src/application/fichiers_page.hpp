// The page files carried inside the executable, and how the page origin answers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hd {

struct FichierPage {
  std::string_view chemin;  // "/js/app.js": leading "/", case-sensitive
  std::string_view flux;    // one Brotli stream
};

struct EmpreintesDocument {
  std::string_view chemin;
  std::span<const std::string_view> empreintes;  // the document's inline scripts
};

// The constant tables the build generates. `fichiers` is sorted by path.
struct TablesPage {
  std::span<const FichierPage> fichiers;
  std::span<const std::string_view> empreintes;  // one per script, by file name
  std::span<const EmpreintesDocument> documents;
};

class MagasinPage {
 public:
  explicit MagasinPage(TablesPage tables) : tables_(tables) {}

  // Decoded anew at every call; nothing is kept.
  std::optional<std::string> lire(std::string_view chemin) const;
  bool contient(std::string_view chemin) const;
  std::span<const FichierPage> entrees() const { return tables_.fichiers; }
  // The script hashes, then the document's own.
  std::vector<std::string> empreintes_politique(std::string_view document) const;

 private:
  const FichierPage* trouver(std::string_view chemin) const;
  TablesPage tables_;
};

// The tables generated from the page folder at build time.
TablesPage tables_page_embarquees();

std::optional<std::string> decompresser_brotli(std::string_view flux);

struct ReponsePage {
  int statut = 200;
  std::vector<std::pair<std::string, std::string>> entetes;
  std::string corps;

  const std::string* entete(std::string_view nom) const;
};

// Answers a request of the page origin; every path ends on some file.
ReponsePage servir_page(std::string_view chemin_url, const MagasinPage& magasin,
                        std::string_view politique);

std::string type_media(std::string_view corps, std::string_view chemin);
std::string politique_document(std::string_view politique, const std::vector<std::string>& empreintes);
std::string decoder_pourcent(std::string_view texte);

}  // namespace hd
