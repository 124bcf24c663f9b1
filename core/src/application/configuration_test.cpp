/*
 * Pins down the values the application starts with: window, version, updater settings, security
 * policy, icon, injected scripts and number of granted commands. The tests that need a whole
 * context build it on an empty page store, since none of these values depends on page files. Exact
 * counts and orders are asserted, so a deliberate change to the configuration or to the grants has
 * to be matched here.
 */
#include "application/configuration.hpp"

#include <gtest/gtest.h>

namespace hd {
namespace {

TEST(Configuration, ReglagesUpdaterDansLOrdreDesCles) {
  // The first 14 characters of the compact dump are enough to prove that "endpoints" is written
  // first and holds an array.
  EXPECT_EQ(reglages_updater().dump().substr(0, 14), "{\"endpoints\":[");
  auto contexte = construire_contexte(MagasinPage(TablesPage{}));
  const Json* updater = contexte.configuration.service("updater");
  // Stops the test here on null, because the pointer is dereferenced below.
  ASSERT_NE(updater, nullptr);
  std::vector<std::string> cles;
  for (auto& [cle, valeur] : updater->items()) cles.push_back(cle);
  EXPECT_EQ(cles, (std::vector<std::string>{"endpoints", "pubkey", "windows"}));
  EXPECT_EQ((*updater)["windows"], (Json{{"installMode", "passive"}}));
  std::string adresse = (*updater)["endpoints"][0];
  EXPECT_TRUE(adresse.ends_with("/releases/latest/download/latest.json"));
  EXPECT_EQ(adresse.find('{'), std::string::npos);
  EXPECT_EQ((*updater)["pubkey"].get<std::string>().size(), 152u);
  // The process service has commands and permissions but no settings, so the lookup must give
  // null.
  EXPECT_EQ(contexte.configuration.service("process"), nullptr);
}

TEST(Configuration, IdentiteEtFenetre) {
  auto c = construire_contexte(MagasinPage(TablesPage{}));
  EXPECT_EQ(c.configuration.version, "0.47.0");
  EXPECT_EQ(c.configuration.identifiant, "fr.ardenvel.curioledger");
  ASSERT_EQ(c.configuration.fenetres.size(), 1u);
  const auto& f = c.configuration.fenetres[0];
  EXPECT_EQ(f.label, "main");
  EXPECT_EQ(f.titre, "HatcheryDen");
  EXPECT_EQ(f.largeur, 1100.0);
  EXPECT_EQ(f.hauteur, 800.0);
  EXPECT_EQ(f.largeur_min, 880.0);
  EXPECT_EQ(f.hauteur_min, 620.0);
  EXPECT_FALSE(f.taille_max);
  EXPECT_EQ(c.paquet.version.mineure, 47u);
  EXPECT_EQ(c.paquet.description, "HatcheryDen \u2014 suivi de collection Pokémon");
}

TEST(Configuration, PolitiqueEnSeptDirectives) {
  std::string p = politique_securite();
  EXPECT_TRUE(p.starts_with("default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self'; media-src 'self' https://"));
  // Six semicolons separate seven directives, and the last directive has none after it.
  EXPECT_EQ(std::count(p.begin(), p.end(), ';'), 6);
  EXPECT_NE(p.find("img-src 'self' data: https://"), std::string::npos);
  EXPECT_FALSE(p.ends_with(";"));
  // Hosts are bare HTTPS origins: no path, no port.
  for (std::size_t pos = p.find("https://"); pos != std::string::npos; pos = p.find("https://", pos + 1)) {
    auto fin = p.find_first_of(" ;", pos);
    auto hote = p.substr(pos + 8, fin == std::string::npos ? std::string::npos : fin - pos - 8);
    EXPECT_EQ(hote.find_first_of("/:"), std::string::npos) << hote;
  }
}

TEST(Configuration, IconeOpaque) {
  auto icone = icone_par_defaut();
  EXPECT_EQ(icone.rgba.size(), 1024u);
  // Starts at 3 and steps by 4 to visit only the alpha bytes. Each must be nonzero, which does not
  // demand 255.
  for (std::size_t i = 3; i < icone.rgba.size(); i += 4) EXPECT_GT(icone.rgba[i], 0);
}

TEST(Version, LectureEtOrdre) {
  // The sign is compared as an exact number, so the comparison must return -1, 0 or 1 for these
  // pairs. The beta.2 and beta.10 pair shows that numeric parts order as numbers; as text, "10"
  // would come before "2".
  struct Cas { const char* a; const char* b; int ordre; } cas[] = {
      {"0.47.0", "0.47.0", 0}, {"0.47.0", "0.48.0", -1}, {"1.0.0", "0.99.99", 1},
      {"0.47.0-beta.1", "0.47.0", -1}, {"0.47.0-beta.2", "0.47.0-beta.10", -1},
      {"0.47.0+build", "0.47.0", 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    auto a = lire_version(c.a), b = lire_version(c.b);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(comparer_versions(*a, *b), c.ordre);
  }
  // Covers missing parts, a part that is not a number, a leading zero, an empty pre-release after
  // the dash and a leading "v".
  for (const char* faux : {"", "1", "1.2", "1.2.x", "01.2.3", "1.2.3-", "v1.2.3"}) {
    EXPECT_FALSE(lire_version(faux)) << faux;
  }
}

}  // namespace
}  // namespace hd

namespace hd {
namespace {

TEST(Configuration, ScriptsGlobauxEtPermissionsDansLeContexte) {
  auto c = construire_contexte(MagasinPage(TablesPage{}));
  // One script for the global object plus one for each of the four members checked below. The
  // indexing further down relies on this count, hence the assertion that stops the test.
  ASSERT_EQ(c.scripts_globaux.size(), 5u);
  // The first creates the global object; the others only add their member to it.
  EXPECT_NE(c.scripts_globaux[0].find("'__HATCHERYDEN__'"), std::string_view::npos);
  const char* membres[] = {"hd.globalShortcut =", "hd.notification =", "hd.process =", "hd.updater ="};
  for (int i = 0; i < 4; ++i) EXPECT_NE(c.scripts_globaux[i + 1].find(membres[i]), std::string_view::npos) << membres[i];
  // The sum of the opened sets: 92 from the core services, 16 from notification, 4 from updater
  // and 1 for process restart. Adding a command to a service whose default set is "every command"
  // raises it.
  EXPECT_EQ(c.permissions.autorisations.size(), 113u);
}

}  // namespace
}  // namespace hd
