// Build step: compresses every file of the page folder into one blob and writes
// the table that the executable looks paths up in, with the scripts' policy hashes.
//   embarquer_page <page folder> <output folder>
#include <brotli/encode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "outils/empreinte.hpp"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exactly as on disk, which matters because both the compressed stream
// and the script hash are computed from this string.
std::string lire(const fs::path& chemin) {
  std::ifstream entree(chemin, std::ios::binary);
  std::ostringstream tampon;
  tampon << entree.rdbuf();
  return tampon.str();
}

// Compresses in one call. taille goes in as the buffer's capacity and comes back as the number of
// bytes written, so the final resize cuts off the unused tail.
std::string compresser(const std::string& octets) {
  std::string sortie(BrotliEncoderMaxCompressedSize(octets.size()) + 16, '\0');
  size_t taille = sortie.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             octets.size(), reinterpret_cast<const uint8_t*>(octets.data()), &taille,
                             reinterpret_cast<uint8_t*>(sortie.data()))) {
    throw std::runtime_error("brotli");
  }
  sortie.resize(taille);
  return sortie;
}

// Builds a C++ string_view literal for the generated table. Only quotes and backslashes are
// escaped, so a"b becomes "a\"b"sv; other bytes are copied as they are.
std::string litteral(const std::string& texte) {
  std::string sortie = "\"";
  for (char c : texte) {
    if (c == '"' || c == '\\') sortie += '\\';
    sortie += c;
  }
  return sortie + "\"sv";
}

// Writes beside the target, then renames, so an interrupted build leaves no half file.
void ecrire(const fs::path& chemin, const std::string& contenu) {
  fs::path temporaire = chemin;
  // Appends to the file name itself, giving page_flux.bin.tmp in the same folder, so the rename
  // does not have to cross file systems.
  temporaire += ".tmp";
  {
    std::ofstream sortie(temporaire, std::ios::binary | std::ios::trunc);
    sortie << contenu;
    if (!sortie) throw std::runtime_error("écriture impossible : " + temporaire.string());
  }
  fs::rename(temporaire, chemin);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage : embarquer_page <dossier de la page> <dossier de sortie>\n";
    return 2;
  }
  try {
    fs::path page = argv[1], sortie = argv[2];
    fs::create_directories(sortie);

    std::map<std::string, fs::path> fichiers;  // sorted by path, as the lookup needs
    for (const auto& e : fs::recursive_directory_iterator(page)) {
      if (!e.is_regular_file()) continue;
      // Keys look like URL paths with forward slashes: js/app.js under the page folder becomes
      // /js/app.js.
      fichiers["/" + fs::relative(e.path(), page).generic_string()] = e.path();
    }

    std::string blob;
    std::map<std::string, std::pair<size_t, size_t>> flux_partages;  // identical streams stored once
    std::vector<std::pair<std::string, std::pair<size_t, size_t>>> table;
    std::vector<std::pair<std::string, std::string>> empreintes;  // by file name
    for (const auto& [chemin, fichier] : fichiers) {
      std::string contenu = lire(fichier);
      std::string flux = compresser(contenu);
      // The offset is the blob's size before appending. With streams of 120 and 80 bytes, the
      // entries are (0, 120) and (120, 80); a later file identical to the first reuses (0, 120)
      // and the blob stays at 200.
      auto [it, nouveau] = flux_partages.try_emplace(flux, blob.size(), flux.size());
      if (nouveau) blob += flux;
      table.emplace_back(chemin, it->second);
      // The hash covers the uncompressed script, not the Brotli stream. substr(4) drops the "/js/"
      // prefix.
      if (chemin.starts_with("/js/")) {
        empreintes.emplace_back(chemin.substr(4), hd::empreinte_script(contenu));
      }
    }
    std::sort(empreintes.begin(), empreintes.end());

    std::ostringstream cpp;
    cpp << "// Generated from the page folder at build time.\n"
        << "#include \"application/fichiers_page.hpp\"\n\n"
        << "extern \"C\" const char hd_page_flux[];\n\n"
        << "namespace hd {\nnamespace {\nusing namespace std::string_view_literals;\n\n"
        << "const FichierPage kFichiers[] = {\n";
    // Lengths are written out explicitly because compressed data may contain zero bytes.
    for (const auto& [chemin, position] : table) {
      cpp << "    {" << litteral(chemin) << ", std::string_view(hd_page_flux + " << position.first
          << ", " << position.second << ")},\n";
    }
    cpp << "};\n\nconst std::string_view kEmpreintes[] = {\n";
    for (const auto& [nom, empreinte] : empreintes) cpp << "    " << litteral(empreinte) << ",\n";
    // C++ does not allow an array of size zero, so an empty entry fills it; the span below still
    // gets length 0 and hides it.
    if (empreintes.empty()) cpp << "    \"\"sv,\n";
    cpp << "};\n\nconst EmpreintesDocument kDocuments[] = {{\"/index.html\"sv, {}}};\n\n"
        << "}  // namespace\n\nTablesPage tables_page_embarquees() {\n"
        << "  return {kFichiers, std::span<const std::string_view>(kEmpreintes, " << empreintes.size()
        << "), kDocuments};\n}\n\n}  // namespace hd\n";

    ecrire(sortie / "page_flux.bin", blob);
    ecrire(sortie / "page_table.cpp", cpp.str());
    // The label must match the extern "C" name declared in the generated table, whose offsets
    // count from it. The absolute .incbin path makes assembly independent of the working
    // directory.
    ecrire(sortie / "page_flux.S",
           "    .section .rodata\n    .global hd_page_flux\n    .balign 16\nhd_page_flux:\n"
           "    .incbin \"" + fs::absolute(sortie / "page_flux.bin").string() +
               "\"\n    .byte 0\n    .section .note.GNU-stack,\"\",@progbits\n");
  } catch (const std::exception& e) {
    std::cerr << "embarquer_page : " << e.what() << "\n";
    return 1;
  }
  return 0;
}
