/*
 * Checks how page files are stored, decoded, typed and served. Most tests work on a small
 * hand-made store compressed on the spot, which follows the same rules as the generated tables:
 * sorted paths, one stream per file, one hash per script. The last test compares the tables built
 * into the program with the page folder on disk, so it fails when the two drift apart.
 */
#include "application/fichiers_page.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "application/configuration.hpp"
#include "outils/empreinte.hpp"

namespace hd {
namespace {

std::string compresser(std::string_view octets) {
  std::string sortie(BrotliEncoderMaxCompressedSize(octets.size()) + 16, '\0');
  // Goes in as the room available and comes back as the length written, hence the resize
  // afterwards.
  size_t taille = sortie.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, octets.size(),
                        reinterpret_cast<const uint8_t*>(octets.data()), &taille,
                        reinterpret_cast<uint8_t*>(sortie.data()));
  sortie.resize(taille);
  return sortie;
}

const std::string kDocument = "<!DOCTYPE html>\n<html><body>accueil</body></html>\n";
const std::string kScript = "var x = 1;\r\n";
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "reste";
const std::string kWoff2 = "wOF2\x00\x01";

// A small store shaped like the real one.
struct MagasinDeTest {
  // Must stay in byte order, because the store searches by halves: capitals come before lower
  // case, and "." before letters, so "/Sprites/.gitkeep" precedes "/Sprites/shiny/.gitkeep".
  std::vector<std::pair<std::string, std::string>> contenu = {
      {"/Sprites/.gitkeep", ""},         {"/Sprites/shiny/.gitkeep", ""},
      {"/css/base.css", "body{}"},       {"/index.html", kDocument},
      {"/js/app.js", kScript},           {"/js/noyau.js", "var y;"},
      {"/polices/Outfit.woff2", kWoff2}, {"/types/feu.png", kPng},
  };
  std::vector<std::string> flux;
  std::vector<FichierPage> fichiers;
  std::vector<std::string> textes_empreintes = {empreinte_script(kScript), empreinte_script("var y;")};
  // Views into textes_empreintes, which must be declared first because members are initialised in
  // the order of declaration.
  std::vector<std::string_view> empreintes{textes_empreintes.begin(), textes_empreintes.end()};
  MagasinPage magasin{TablesPage{}};

  MagasinDeTest() {
    // All streams are compressed before the next loop takes views of them; growing flux afterwards
    // could move the strings and leave those views dangling.
    for (auto& [chemin, octets] : contenu) flux.push_back(compresser(octets));
    for (std::size_t i = 0; i < contenu.size(); ++i) fichiers.push_back({contenu[i].first, flux[i]});
    // The store only refers to the vectors of this object, and the empty third table means that no
    // document has hashes of its own.
    magasin = MagasinPage(TablesPage{fichiers, empreintes, {}});
  }
  // The store inside a copy would still point at the members of the original.
  MagasinDeTest(const MagasinDeTest&) = delete;
};

TEST(ServirPage, ChaqueCheminAboutitAUnFichier) {
  MagasinDeTest t;
  const std::string politique = "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'";
  // The last field is true exactly where an .html file is served. "/Sprites/.gitkeep" shows the
  // difference: its empty body and unknown extension give the type text/html, yet it gets no
  // policy because the file itself is not .html.
  struct Cas {
    const char* chemin;
    std::string corps;
    const char* type;
    bool politique;
  } cas[] = {
      {"/", kDocument, "text/html", true},
      {"", kDocument, "text/html", true},
      {"/index", kDocument, "text/html", true},
      {"/js/app.js", kScript, "text/javascript", false},
      {"/js/app.js/", kScript, "text/javascript", false},
      {"/JS/app.js", kDocument, "text/html", true},
      {"/Sprites/shiny/", kDocument, "text/html", true},
      {"/Sprites/bulbasaur.png", kDocument, "text/html", true},
      {"/Sprites/.gitkeep", "", "text/html", false},
      {"/css/base.css", "body{}", "text/css", false},
      {"/polices/Outfit.woff2", kWoff2, "application/font-woff", false},
      {"/types/feu.png", kPng, "image/png", false},
      {"/types/%66eu.png", kPng, "image/png", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.chemin);
    auto r = servir_page(c.chemin, t.magasin, politique);
    EXPECT_EQ(r.statut, 200);
    EXPECT_EQ(r.corps, c.corps);
    ASSERT_NE(r.entete("Content-Type"), nullptr);
    EXPECT_EQ(*r.entete("Content-Type"), c.type);
    EXPECT_EQ(r.entete("Content-Security-Policy") != nullptr, c.politique);
  }
}

TEST(ServirPage, LaPolitiqueDuDocumentPorteLesEmpreintesDesScripts) {
  MagasinDeTest t;
  auto r = servir_page("/", t.magasin, politique_securite());
  ASSERT_NE(r.entete("Content-Security-Policy"), nullptr);
  std::string attendu = politique_securite();
  // Finds the end of the script-src sources. The expected text holds only while 'self' is the last
  // source there, since the hashes are added after the existing ones.
  auto pos = attendu.find("script-src 'self'") + std::string("script-src 'self'").size();
  attendu.insert(pos, " " + t.textes_empreintes[0] + " " + t.textes_empreintes[1]);
  EXPECT_EQ(*r.entete("Content-Security-Policy"), attendu);
}

TEST(TypeMedia, SignatureAvantExtension) {
  // Content wins over the extension, except for .svg; the extension decides only when no signature
  // is found, as with the empty .ico below.
  EXPECT_EQ(type_media(kPng, "image.css"), "image/png");
  EXPECT_EQ(type_media("<svg/>", "logo.svg"), "image/svg+xml");
  EXPECT_EQ(type_media("abc", "donnees.json"), "application/json");
  EXPECT_EQ(type_media("abc", "LISEZMOI"), "text/html");
  EXPECT_EQ(type_media("<!DOCTYPE html><p>", "page.txt"), "text/html");
  EXPECT_EQ(type_media("", "icone.ico"), "image/vnd.microsoft.icon");
}

TEST(DecoderPourcent, OctetsInvalidesRemplaces) {
  EXPECT_EQ(decoder_pourcent("a%20b"), "a b");
  EXPECT_EQ(decoder_pourcent("%C3%A9t%C3%A9"), "été");
  // The three bytes are U+FFFD in UTF-8, which stands in for a byte that is not valid text.
  EXPECT_EQ(decoder_pourcent("%FF"), "\xEF\xBF\xBD");
  EXPECT_EQ(decoder_pourcent("100%"), "100%");
  EXPECT_EQ(decoder_pourcent("%zz"), "%zz");
}

TEST(EmpreinteScript, FinsDeLigneNormalisees) {
  std::string lf = "var a = 1;\nvar b = 2;\n";
  // CRLF, a lone CR and LF must all give the same hash, so the line endings of a checkout do not
  // change the policy.
  EXPECT_EQ(empreinte_script("var a = 1;\r\nvar b = 2;\r\n"), empreinte_script(lf));
  EXPECT_EQ(empreinte_script("var a = 1;\rvar b = 2;\r\n"), empreinte_script(lf));
  // 32 bytes of SHA-256 make 44 Base64 characters; with "sha256-" (7) and two quotes the total is
  // 53.
  EXPECT_EQ(empreinte_script(lf).size(), 53u);
  EXPECT_EQ(empreinte_script(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

TEST(MagasinPage, LectureExacteEtFluxDecodeAChaqueAppel) {
  MagasinDeTest t;
  EXPECT_EQ(t.magasin.lire("/js/app.js"), kScript);
  EXPECT_FALSE(t.magasin.lire("/js/absent.js"));
  // Keys are compared whole, so a path without its leading slash is not found.
  EXPECT_FALSE(t.magasin.lire("js/app.js"));
  EXPECT_EQ(t.magasin.empreintes_politique("/index.html").size(), 2u);
  EXPECT_FALSE(decompresser_brotli("pas du brotli"));
}

std::string lire_fichier(const std::filesystem::path& p) {
  // Binary mode stops Windows from turning CRLF into LF, which would break the exact comparison
  // with the store.
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The executable's store holds exactly the page folder, and its hashes follow the scripts.
TEST(PageEmbarquee, ReflèteLeDossierDeLaPage) {
  namespace fs = std::filesystem;
  MagasinPage magasin(tables_page_embarquees());
  fs::path page = HD_PAGE_DIR;
  std::size_t nombre = 0;
  std::vector<std::pair<std::string, std::string>> scripts;
  for (const auto& e : fs::recursive_directory_iterator(page)) {
    if (!e.is_regular_file()) continue;
    ++nombre;
    // generic_string writes "/" on each platform, as the keys of the table do.
    std::string chemin = "/" + fs::relative(e.path(), page).generic_string();
    EXPECT_EQ(magasin.lire(chemin), lire_fichier(e.path())) << chemin;
    if (chemin.starts_with("/js/")) {
      // Drops the 4 characters of "/js/", leaving the name by which the scripts are sorted below.
      scripts.emplace_back(chemin.substr(4), empreinte_script(lire_fichier(e.path())));
    }
  }
  // The loop proves that each file on disk is in the store with the same bytes; equal counts then
  // rule out entries whose file has gone.
  EXPECT_EQ(magasin.entrees().size(), nombre);
  // Directory iteration has no defined order, while the generated hashes follow the file names.
  std::sort(scripts.begin(), scripts.end());
  std::vector<std::string> attendues;
  for (auto& s : scripts) attendues.push_back(s.second);
  // The whole list must match, so this also requires that /index.html adds no hashes of its own.
  EXPECT_EQ(magasin.empreintes_politique("/index.html"), attendues);
}

}  // namespace
}  // namespace hd
