/*
 * Assembles the fixed settings the application starts with, and reads and ranks version numbers.
 * The table of outside hosts feeds the content security policy, which goes into the Configuration
 * along with the update settings. construire_contexte then joins that Configuration to the page
 * store, the drawn icon, the package details, the global scripts and the permission tables.
 * Version texts are parsed by lire_version before comparer_versions can order them. The host table
 * is the only state kept between calls.
 */
#include "application/configuration.hpp"

#include <charconv>
#include <string_view>

#include "application/scripts_globaux.hpp"
#include "application/version.hpp"

namespace hd {

const HotesExterieurs& hotes_exterieurs() {
  // Filled by position, so the order here must follow the fields' declaration in HotesExterieurs.
  // Built on the first call, then shared by reference.
  static const HotesExterieurs hotes{
      "https://raw.githubusercontent.com", "https://pokeapi.co",
      "https://cdn.discordapp.com",        "https://play.pokemonshowdown.com",
      "https://s3.pokeos.com",             "https://pixelmonworld.fr",
  };
  return hotes;
}

// A host in the table is reachable only under the directives that name it here: the raw-files host
// is listed for media, connections and images, the Pokémon API for connections alone. Kinds of
// resource without a directive fall back to 'self'. Inline styles are allowed, inline scripts are
// not.
std::string politique_securite() {
  const auto& h = hotes_exterieurs();
  return "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
         "font-src 'self'; media-src 'self' " + h.fichiers_bruts +
         "; connect-src 'self' " + h.api_pokemon + " " + h.fichiers_bruts +
         "; img-src 'self' data: " + h.images_discord + " " + h.fichiers_bruts + " " +
         h.sprites_combat + " " + h.rendus + " " + h.pixelmonworld;
}

Json reglages_updater() {
  Json reglages = Json::object();  // sorted keys
  reglages["endpoints"] = Json::array(
      {"https://github.com/ardenvel/hatcheryden/releases/latest/download/latest.json"});
  // Two lines, each ended by a line feed: the comment, then the minisign key.
  reglages["pubkey"] =
      "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRjNFMkQ4MUQyQkZEODg5MgpSV1NTaVAwckhkamk4"
      "ODg0cU1zZWJya2lZSkRYUEg2REhRUzJPVE5LVFJRM3VFa0Rpd0xVSnNRVwo=";
  reglages["windows"] = Json{{"installMode", "passive"}};
  return reglages;
}

IconeFenetre icone_par_defaut() {
  // A handheld index device: red upper half with its lens and three lights,
  // dark hinge, white lower half with a red bar.
  static constexpr const char* kDessin[16] = {
      "kRRRRRRRRRRRRRRk",
      "RRwwwwRRRRRRRRRR",
      "RwbBBbwRRoRgRyRR",
      "RwBllBwRRRRRRRRR",
      "RwBllBwRRRRRRRRR",
      "RwbBBbwRRRRRRRRR",
      "RRwwwwRRRRRRRRRR",
      "RRRRRRRRRRRRRRRr",
      "dddddddddddddddd",
      "WWWWWWWWWWWWWWWW",
      "WWWWWWWWWWWWWWWW",
      "WWWrrrrrWWWWWWWW",
      "WWWWWWWWWWWWWWWW",
      "WWWWWWWWWWWWWWWW",
      "WWWWWWWWWWWWWWWW",
      "kWWWWWWWWWWWWWWk",
  };
  auto couleur = [](char c) -> std::array<std::uint8_t, 4> {
    switch (c) {
      case 'R': return {0xD7, 0x26, 0x2E, 0xFF};
      case 'r': return {0xA8, 0x1A, 0x22, 0xFF};
      case 'w': return {0xF4, 0xF4, 0xF4, 0xFF};
      case 'B': return {0x2F, 0x8C, 0xE8, 0xFF};
      case 'b': return {0x1C, 0x5E, 0xB0, 0xFF};
      case 'l': return {0x9E, 0xD8, 0xFF, 0xFF};
      case 'o': return {0xFF, 0x5A, 0x4E, 0xFF};
      case 'g': return {0x4C, 0xD9, 0x64, 0xFF};
      case 'y': return {0xFF, 0xD8, 0x3A, 0xFF};
      case 'd': return {0x2B, 0x2B, 0x33, 0xFF};
      case 'W': return {0xEC, 0xEC, 0xEE, 0xFF};
      // The letter k has no case of its own and lands here, the one colour that is not opaque.
      default: return {0x40, 0x40, 0x48, 0x70};  // softened corners
    }
  };
  IconeFenetre icone{};
  for (int y = 0; y < IconeFenetre::kCote; ++y) {
    for (int x = 0; x < IconeFenetre::kCote; ++x) {
      auto c = couleur(kDessin[y][x]);
      // Four bytes per pixel, row after row. The drawing is 16 by 16, so kCote can't exceed 16.
      for (int k = 0; k < 4; ++k) icone.rgba[(y * IconeFenetre::kCote + x) * 4 + k] = c[k];
    }
  }
  return icone;
}

std::optional<VersionSemantique> lire_version(std::string_view texte) {
  VersionSemantique v;
  // The build part is cut before the hyphen is sought, since it may hold hyphens itself: 1.2.3+a-b
  // has no pre-release.
  auto plus = texte.find('+');
  if (plus != std::string_view::npos) {
    v.construction = std::string(texte.substr(plus + 1));
    if (v.construction.empty()) return std::nullopt;
    texte = texte.substr(0, plus);
  }
  auto tiret = texte.find('-');
  if (tiret != std::string_view::npos) {
    v.pre_version = std::string(texte.substr(tiret + 1));
    if (v.pre_version.empty()) return std::nullopt;
    texte = texte.substr(0, tiret);
  }
  std::uint64_t* parts[3] = {&v.majeure, &v.mineure, &v.correctif};
  for (int i = 0; i < 3; ++i) {
    auto point = i < 2 ? texte.find('.') : texte.size();
    if (point == std::string_view::npos) return std::nullopt;
    auto morceau = texte.substr(0, point);
    // A lone 0 passes, 01 does not.
    if (morceau.empty() || (morceau.size() > 1 && morceau[0] == '0')) return std::nullopt;
    auto [fin, err] = std::from_chars(morceau.data(), morceau.data() + morceau.size(), *parts[i]);
    // Also refuses a number too large for 64 bits.
    if (err != std::errc() || fin != morceau.data() + morceau.size()) return std::nullopt;
    texte = i < 2 ? texte.substr(point + 1) : std::string_view();
  }
  return v;
}

// Returns -1, 0 or 1. The build part is not compared: 1.0.0+a equals 1.0.0+b.
int comparer_versions(const VersionSemantique& a, const VersionSemantique& b) {
  auto cmp = [](std::uint64_t x, std::uint64_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
  if (int c = cmp(a.majeure, b.majeure)) return c;
  if (int c = cmp(a.mineure, b.mineure)) return c;
  if (int c = cmp(a.correctif, b.correctif)) return c;
  // A pre-release ranks below its release; identifiers compare numerically when both are numbers.
  if (a.pre_version.empty() || b.pre_version.empty()) {
    return a.pre_version.empty() == b.pre_version.empty() ? 0 : (a.pre_version.empty() ? 1 : -1);
  }
  std::string_view x = a.pre_version, y = b.pre_version;
  while (!x.empty() && !y.empty()) {
    auto px = x.find('.'), py = y.find('.');
    auto ix = x.substr(0, px), iy = y.substr(0, py);
    bool nx = ix.find_first_not_of("0123456789") == std::string_view::npos;
    bool ny = iy.find_first_not_of("0123456789") == std::string_view::npos;
    int c;
    if (nx && ny) {
      // Numbers are ranked by length, then digit by digit, without conversion, so none can
      // overflow: 9 comes before 10.
      c = ix.size() != iy.size() ? (ix.size() < iy.size() ? -1 : 1) : ix.compare(iy);
    } else if (nx != ny) {
      // A numeric identifier ranks below a textual one.
      c = nx ? -1 : 1;
    } else {
      c = ix.compare(iy);
    }
    if (c != 0) return c < 0 ? -1 : 1;
    x = px == std::string_view::npos ? std::string_view() : x.substr(px + 1);
    y = py == std::string_view::npos ? std::string_view() : y.substr(py + 1);
  }
  // With all shared identifiers equal, the shorter list ranks lower: rc comes before rc.1.
  return x.empty() == y.empty() ? 0 : (x.empty() ? -1 : 1);
}

// Null when no service has that name; otherwise the pointer leads into this Configuration and must
// not outlive it.
const Json* Configuration::service(const std::string& nom) const {
  auto it = services.find(nom);
  return it == services.end() ? nullptr : &it->second;
}

ContexteApplication construire_contexte(MagasinPage magasin) {
  Configuration c;
  c.nom_produit = "HatcheryDen";
  c.version = std::string(kVersionProgramme);
  c.identifiant = "fr.ardenvel.curioledger";
  c.fenetres.push_back(ConfigFenetre{});
  c.politique = politique_securite();
  c.emballage.icones = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                        "icons/icon.ico"};
  c.services["updater"] = reglages_updater();

  // Reads c.version, so it must come before c is moved below. The result is dereferenced directly:
  // kVersionProgramme has to be a text lire_version accepts.
  InfosPaquet paquet{"HatcheryDen", *lire_version(c.version), "Ardenvel_",
                     "HatcheryDen \u2014 suivi de collection Pokémon", "hatcheryden"};
  return ContexteApplication{std::move(c),    magasin,           icone_par_defaut(),
                             std::move(paquet), scripts_globaux(), construire_permissions()};
}

}  // namespace hd
