/*
 * Answers page requests from a table of Brotli streams held in memory. A request path is decoded,
 * matched against a short list of candidate files and falls back to the index page; the chosen
 * file is then decompressed, given a media type from its content or extension, and, if it is HTML,
 * sent with the security policy completed by the script hashes. The lookup is a binary search, so
 * everything depends on the table being sorted by path. Nothing is cached or modified between
 * calls.
 */
#include "application/fichiers_page.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <memory>
#include <utility>

#include "outils/utf8.hpp"

namespace hd {

// Binary search by byte order. In an unsorted table, files that are present could be reported
// missing. The pointer returned leads into the table itself, not into the store object.
const FichierPage* MagasinPage::trouver(std::string_view chemin) const {
  auto fichiers = tables_.fichiers;
  auto it = std::lower_bound(fichiers.begin(), fichiers.end(), chemin,
                             [](const FichierPage& f, std::string_view c) { return f.chemin < c; });
  // lower_bound gives the first path not less than the one asked for, which may be a different
  // file, so equality still has to be checked.
  if (it == fichiers.end() || it->chemin != chemin) return nullptr;
  return &*it;
}

bool MagasinPage::contient(std::string_view chemin) const { return trouver(chemin) != nullptr; }

std::optional<std::string> MagasinPage::lire(std::string_view chemin) const {
  const FichierPage* fichier = trouver(chemin);
  if (!fichier) return std::nullopt;
  // A damaged stream gives nullopt just as an unknown path does; use contient to tell the two
  // apart.
  return decompresser_brotli(fichier->flux);
}

std::vector<std::string> MagasinPage::empreintes_politique(std::string_view document) const {
  // The hashes common to all documents come first, then those of the matching document. This order
  // is kept in the policy text, and duplicates are not removed.
  std::vector<std::string> sortie(tables_.empreintes.begin(), tables_.empreintes.end());
  for (const auto& d : tables_.documents) {
    if (d.chemin == document) sortie.insert(sortie.end(), d.empreintes.begin(), d.empreintes.end());
  }
  return sortie;
}

std::optional<std::string> decompresser_brotli(std::string_view flux) {
  // The deleter frees the decoder on each way out of the loop, including the failures.
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> etat(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!etat) return std::nullopt;
  std::string sortie;
  auto entree = reinterpret_cast<const uint8_t*>(flux.data());
  // The decoder moves entree forward and lowers restant itself, so both must live outside the loop
  // for the next turn to resume where the last one stopped.
  size_t restant = flux.size();
  std::array<uint8_t, 65536> tampon;
  for (;;) {
    // The whole buffer is offered again at each turn, which makes the bytes produced equal to its
    // size minus what is left free.
    uint8_t* suivant = tampon.data();
    size_t libre = tampon.size();
    auto resultat =
        BrotliDecoderDecompressStream(etat.get(), &restant, &entree, &libre, &suivant, nullptr);
    // Appended before the result is examined, because the last bytes arrive together with the
    // success code. For 70000 bytes of output, the first turn can add 65536 and the second the
    // remaining 4464.
    sortie.append(reinterpret_cast<const char*>(tampon.data()), tampon.size() - libre);
    if (resultat == BROTLI_DECODER_RESULT_SUCCESS) return sortie;
    if (resultat == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    return std::nullopt;  // error, or a stream cut short
  }
}

// The name is compared exactly, case included, and the first match wins. The pointer becomes
// invalid once entetes is changed.
const std::string* ReponsePage::entete(std::string_view nom) const {
  for (const auto& [cle, valeur] : entetes) {
    if (cle == nom) return &valeur;
  }
  return nullptr;
}

std::string decoder_pourcent(std::string_view texte) {
  // Returns -1 for a character that is not a hex digit, which lets the caller keep a malformed
  // escape as plain text.
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string octets;
  octets.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    // Both digits must lie inside the text, so the final "%" of "100%" is copied as it is.
    if (texte[i] == '%' && i + 2 < texte.size()) {
      int h = hex(texte[i + 1]), l = hex(texte[i + 2]);
      if (h >= 0 && l >= 0) {
        // For "%C3" this gives 12 × 16 + 3 = 195, one raw byte and not yet a character.
        octets += char(h * 16 + l);
        i += 2;
        continue;
      }
    }
    octets += texte[i];
  }
  // Done once all bytes are known, because one character can span several escapes: "%C3%A9" is a
  // single "é". A lone "%FF" becomes U+FFFD.
  return utf8_avec_remplacement(octets);
}

namespace {

// A file matches when octets appears exactly at offset decalage. The patterns use the sv suffix,
// which keeps their full length even when they contain zero bytes; a plain C string would end at
// the first one.
struct Signature {
  std::size_t decalage;
  std::string_view octets;
  std::string_view type;
};

using namespace std::string_view_literals;

// Tried in this order; the first match gives the type.
constexpr Signature kSignatures[] = {
    {0, "\x89PNG\r\n\x1A\n"sv, "image/png"},
    {0, "\xFF\xD8\xFF"sv, "image/jpeg"},
    {0, "GIF87a"sv, "image/gif"},
    {0, "GIF89a"sv, "image/gif"},
    {8, "WEBP"sv, "image/webp"},
    {0, "BM"sv, "image/bmp"},
    {0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"},
    {0, "II*\x00"sv, "image/tiff"},
    {0, "MM\x00*"sv, "image/tiff"},
    {4, "ftypavif"sv, "image/avif"},
    {4, "ftypheic"sv, "image/heif"},
    {4, "ftypmp4"sv, "video/mp4"},
    {4, "ftypisom"sv, "video/mp4"},
    {4, "ftypM4V"sv, "video/x-m4v"},
    {4, "ftypqt"sv, "video/quicktime"},
    {0, "\x1A\x45\xDF\xA3"sv, "video/webm"},
    {0, "FLV"sv, "video/x-flv"},
    {8, "AVI "sv, "video/x-msvideo"},
    {0, "ID3"sv, "audio/mpeg"},
    {0, "\xFF\xFB"sv, "audio/mpeg"},
    {0, "OggS"sv, "audio/ogg"},
    {0, "fLaC"sv, "audio/x-flac"},
    {8, "WAVE"sv, "audio/x-wav"},
    {4, "ftypM4A"sv, "audio/mp4"},
    {0, "MThd"sv, "audio/midi"},
    {0, "wOFF"sv, "application/font-woff"},
    {0, "wOF2"sv, "application/font-woff"},
    {0, "\x00\x01\x00\x00\x00"sv, "application/font-sfnt"},
    {0, "OTTO"sv, "application/font-sfnt"},
    {0, "%PDF"sv, "application/pdf"},
    {0, "{\\rtf"sv, "application/rtf"},
    {0, "PK\x03\x04"sv, "application/zip"},
    {0, "\x1F\x8B"sv, "application/gzip"},
    {0, "BZh"sv, "application/x-bzip2"},
    {0, "\xFD" "7zXZ\x00"sv, "application/x-xz"},
    {0, "7z\xBC\xAF\x27\x1C"sv, "application/x-7z-compressed"},
    {0, "Rar!\x1A\x07"sv, "application/vnd.rar"},
    {257, "ustar"sv, "application/x-tar"},
    {0, "\x28\xB5\x2F\xFD"sv, "application/zstd"},
    {0, "\x7F" "ELF"sv, "application/x-executable"},
    {0, "\x00" "asm"sv, "application/wasm"},
    {0, "SQLite format 3\x00"sv, "application/vnd.sqlite3"},
};

// Skips leading white space, then looks for a known opening tag without regard to case: the body
// is raised to upper case, so the entries of kBalises must be written in upper case.
bool commence_par_balise_html(std::string_view corps) {
  static constexpr std::string_view kBalises[] = {
      "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE",
      "<A", "<STYLE", "<TITLE", "<B", "<BODY", "<BR", "<P", "<!--"};
  std::size_t debut = 0;
  while (debut < corps.size() && std::isspace(static_cast<unsigned char>(corps[debut]))) ++debut;
  auto reste = corps.substr(debut);
  for (auto balise : kBalises) {
    // Requires at least one byte after the tag, since that byte is read below.
    if (reste.size() <= balise.size()) continue;
    bool egal = true;
    for (std::size_t i = 0; i < balise.size() && egal; ++i) {
      egal = std::toupper(static_cast<unsigned char>(reste[i])) == balise[i];
    }
    char apres = reste[balise.size()];
    // The byte after the tag must end its name, otherwise "<B" would also match "<BLOCKQUOTE>".
    if (egal && (apres == ' ' || apres == '>')) return true;
  }
  return false;
}

std::optional<std::string_view> type_par_signature(std::string_view corps) {
  for (const auto& s : kSignatures) {
    // The length test must come first, because substr throws when the offset is past the end. The
    // tar mark at 257 thus needs a body of at least 257 + 5 = 262 bytes.
    if (corps.size() >= s.decalage + s.octets.size() &&
        corps.substr(s.decalage, s.octets.size()) == s.octets) {
      return s.type;
    }
  }
  if (commence_par_balise_html(corps)) return "text/html";
  if (corps.starts_with("<?xml")) return "text/xml";
  if (corps.starts_with("#!")) return "text/x-shellscript";
  return std::nullopt;
}

}  // namespace

std::string type_media(std::string_view corps, std::string_view chemin) {
  // An SVG is typed by its extension alone, because one that starts with "<?xml" would otherwise
  // be reported as text/xml.
  if (!chemin.ends_with(".svg")) {
    auto type = type_par_signature(corps);
    if (type && *type != "text/plain") return std::string(*type);
  }
  auto point = chemin.rfind('.');
  // Without a dot the whole path serves as the extension, so "LISEZMOI" matches nothing and ends
  // as text/html.
  std::string_view extension = point == std::string_view::npos ? chemin : chemin.substr(point + 1);
  // Constant data with no destructor: page files are served from worker threads, which the
  // process does not wait for when it exits.
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"bin", "application/octet-stream"},
      {"css", "text/css"}, {"less", "text/css"}, {"sass", "text/css"}, {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"}, {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
  };
  auto it = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& t) { return t.first == extension; });
  return std::string(it == std::end(kTypes) ? "text/html" : it->second);
}

namespace {

// Returns a narrower view of the same text, empty when there is only white space. The casts to
// unsigned char are needed because isspace is undefined for negative values.
std::string_view rogner(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

// Splits the policy into directives, adds the hashes at the end of script-src and joins everything
// with "; ". With one hash H, "default-src 'self';script-src 'self'" becomes "default-src 'self';
// script-src 'self' H". Without a script-src directive the hashes are not used.
std::string politique_document(std::string_view politique, const std::vector<std::string>& empreintes) {
  // Directives keep the configured order; the page has no nonce placeholder.
  std::vector<std::pair<std::string, std::vector<std::string>>> directives;
  std::size_t debut = 0;
  while (debut <= politique.size()) {
    auto fin = politique.find(';', debut);
    if (fin == std::string_view::npos) fin = politique.size();
    auto directive = rogner(politique.substr(debut, fin - debut));
    // When no semicolon is left, fin is the text size, so this moves one past it and ends the
    // loop. A policy ending in ";" gives one more turn with an empty directive, which is skipped.
    debut = fin + 1;
    if (directive.empty()) continue;
    std::vector<std::string> mots;
    std::size_t p = 0;
    while (p < directive.size()) {
      auto q = directive.find(' ', p);
      if (q == std::string_view::npos) q = directive.size();
      // Drops the empty words that doubled spaces produce.
      if (q > p) mots.emplace_back(directive.substr(p, q - p));
      p = q + 1;
    }
    // There is always a first word, since the directive was trimmed and found not empty.
    std::string nom = mots.front();
    mots.erase(mots.begin());
    directives.emplace_back(std::move(nom), std::move(mots));
  }
  std::string sortie;
  for (auto& [nom, sources] : directives) {
    if (nom == "script-src") sources.insert(sources.end(), empreintes.begin(), empreintes.end());
    if (!sortie.empty()) sortie += "; ";
    sortie += nom;
    for (const auto& s : sources) sortie += ' ' + s;
  }
  return sortie;
}

ReponsePage servir_page(std::string_view chemin_url, const MagasinPage& magasin,
                        std::string_view politique) {
  // Removes a single slash, before decoding, so "/js/app.js/" finds the script.
  if (chemin_url.ends_with('/')) chemin_url.remove_suffix(1);
  std::string chemin = decoder_pourcent(chemin_url);
  // The table keys start with "/", which is put back for each candidate below. Here "/" and an
  // empty path both end up as index.html.
  if (chemin.starts_with('/')) chemin.erase(0, 1);
  if (chemin.empty()) chemin = "index.html";

  std::string cle;
  // The order matters: the exact file, then the name with ".html", then a folder's index, and last
  // the main page. An unknown path such as "/Sprites/bulbasaur.png" is therefore answered with the
  // main page and not with an error.
  for (std::string candidat : {chemin, chemin + ".html", chemin + "/index.html", std::string("index.html")}) {
    if (magasin.contient("/" + candidat)) {
      cle = "/" + candidat;
      break;
    }
  }

  ReponsePage reponse;
  // If the file cannot be found or decoded, the body is empty while statut keeps its 200.
  reponse.corps = magasin.lire(cle).value_or(std::string());
  // Receives the requested path, not the file chosen. The main page sent in place of a missing
  // .png is still typed text/html, because its doctype is recognised before the extension is
  // considered.
  reponse.entetes.emplace_back("Content-Type", type_media(reponse.corps, chemin));
  // Tests the file chosen, so the main page carries the policy even when it answers for another
  // path.
  if (cle.ends_with(".html") && !politique.empty()) {
    // The body is read as text only to look for nonce placeholders, which the page has none of.
    reponse.entetes.emplace_back("Content-Security-Policy",
                                 politique_document(politique, magasin.empreintes_politique(cle)));
  }
  return reponse;
}

}  // namespace hd
