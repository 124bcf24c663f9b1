#include "demarrage/copie_stockage.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "outils/dossiers.hpp"
#include "outils/environnement_test.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;

const std::string kCle = "living-dex-progress";

// A database laid out as the web view lays out its local storage: values in UTF-16LE, WAL mode.
class BaseDeLaVue {
 public:
  explicit BaseDeLaVue(const fs::path& dossier_vue) : chemin_(dossier_vue / std::string(kBaseStockage)) {
    fs::create_directories(chemin_.parent_path());
    sqlite3_open(chemin_.c_str(), &bd_);
    executer("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
    executer("CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB NOT NULL ON CONFLICT FAIL)");
  }
  ~BaseDeLaVue() { fermer(); }
  void poser(const std::string& cle, const std::u16string& valeur) {
    sqlite3_stmt* r = nullptr;
    sqlite3_prepare_v2(bd_, "INSERT INTO ItemTable VALUES (?, ?)", -1, &r, nullptr);
    sqlite3_bind_text(r, 1, cle.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(r, 2, valeur.data(), int(valeur.size() * 2), SQLITE_TRANSIENT);
    sqlite3_step(r);
    sqlite3_finalize(r);
  }
  void executer(const char* sql) { sqlite3_exec(bd_, sql, nullptr, nullptr, nullptr); }
  void fermer() {
    if (bd_) sqlite3_close(bd_);
    bd_ = nullptr;
  }
  const fs::path& chemin() const { return chemin_; }

 private:
  fs::path chemin_;
  sqlite3* bd_ = nullptr;
};

fs::perms droits(const fs::path& p) { return fs::status(p).permissions(); }

fs::path premiere_copie(const test::DossierTemporaire& vue) {
  return vue.chemin() / std::string(kDossierCopies) / "1" / "hatcheryden_localhost_0.localstorage";
}

using Valeurs = std::map<std::string, std::string>;

TEST(CopieStockage, GardeeAvantLaVueEtRelueSansSonIndex) {
  test::DossierTemporaire vue;
  auto premiere = garder_stockage_precedent(vue.chemin());  // first start: nothing to keep
  EXPECT_EQ(premiere.echec, std::nullopt);
  EXPECT_FALSE(premiere.abime);
  EXPECT_FALSE(fs::exists(vue.chemin() / std::string(kDossierCopies)));
  EXPECT_EQ(valeurs_gardees(vue.chemin()), std::nullopt);

  // The last run ended without closing its database: the values are still in the log.
  BaseDeLaVue base(vue.chemin());
  base.poser("curioledger-langue-noms", u"fr");
  base.poser(kCle, u"{\"enAttente\":true,\"nom\":\"Év\U0001F600\",\"x\":\"\xD800\"}");
  auto saine = garder_stockage_precedent(vue.chemin());
  ASSERT_EQ(saine.echec, std::nullopt);
  EXPECT_FALSE(saine.abime);
  EXPECT_EQ(droits(premiere_copie(vue)), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(droits(premiere_copie(vue).parent_path()), fs::perms::owner_all);
  const Valeurs attendues = {{"curioledger-langue-noms", "fr"},
                             {kCle, "{\"enAttente\":true,\"nom\":\"Év😀\",\"x\":\"\xEF\xBF\xBD\"}"}};
  EXPECT_EQ(valeurs_gardees(vue.chemin()), attendues);

  // Its index damaged, as the web view then finds it: a lookup by key fails, the rows still read,
  // and that copy, the newest, is the one read back.
  base.executer("PRAGMA wal_checkpoint(TRUNCATE)");
  base.fermer();
  {
    std::fstream f(base.chemin(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(2 * 4096);  // page 3, the key index's root
    f << std::string(4096, '\xA5');
  }
  sqlite3* bd = nullptr;
  sqlite3_open(base.chemin().c_str(), &bd);
  EXPECT_NE(sqlite3_exec(bd, "SELECT value FROM ItemTable WHERE key = 'living-dex-progress'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(bd);
  auto abimee = garder_stockage_precedent(vue.chemin());
  ASSERT_EQ(abimee.echec, std::nullopt);
  EXPECT_TRUE(abimee.abime);
  EXPECT_EQ(valeurs_gardees(vue.chemin()), attendues);
}

// A database that does not read at all never pushes the last good copy out: the start after it
// still brings everything back.
TEST(CopieStockage, UneBaseIllisibleNePrendAucunePlace) {
  const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> degats = {
      {"en-tête à zéro",
       [](const fs::path& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f << std::string(100, '\0');
       }},
      {"coupée", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 3); }},
      {"vide", [](const fs::path& p) { fs::resize_file(p, 0); }},
  };
  for (const auto& [nom, abimer] : degats) {
    test::DossierTemporaire vue;
    Valeurs attendues;
    {
      BaseDeLaVue base(vue.chemin());
      // Rows over several pages, as a real storage holds.
      for (int i = 0; i < 40; ++i) {
        std::string cle = "cle-" + std::to_string(i);
        base.poser(cle, std::u16string(300, u'a' + char16_t(i % 26)));
        attendues[cle] = std::string(300, char('a' + i % 26));
      }
      base.executer("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    ASSERT_FALSE(garder_stockage_precedent(vue.chemin()).abime) << nom;
    abimer(vue.chemin() / std::string(kBaseStockage));
    auto garde = garder_stockage_precedent(vue.chemin());
    EXPECT_EQ(garde.echec, std::nullopt) << nom;
    EXPECT_TRUE(garde.abime) << nom;
    EXPECT_EQ(valeurs_gardees(vue.chemin()), attendues) << nom;
    EXPECT_FALSE(fs::exists(premiere_copie(vue).parent_path().parent_path() / "0" / premiere_copie(vue).filename()))
        << nom;
    // The same damage found again at the next start: still the good copy.
    EXPECT_TRUE(garder_stockage_precedent(vue.chemin()).abime) << nom;
    EXPECT_EQ(valeurs_gardees(vue.chemin()), attendues) << nom;
  }
}

TEST(CopieStockage, DeuxCopiesLaPlusAncienneSeulementQuandLaNouvelleEstIllisible) {
  test::DossierTemporaire vue;
  {
    BaseDeLaVue base(vue.chemin());
    base.poser(kCle, u"ancienne");
  }
  ASSERT_EQ(garder_stockage_precedent(vue.chemin()).echec, std::nullopt);
  // The web view started over with an empty database, and the page wrote nothing yet.
  fs::remove(vue.chemin() / std::string(kBaseStockage));
  { BaseDeLaVue base(vue.chemin()); }
  auto vide = garder_stockage_precedent(vue.chemin());
  ASSERT_EQ(vide.echec, std::nullopt);
  EXPECT_FALSE(vide.abime);
  EXPECT_EQ(valeurs_gardees(vue.chemin()), Valeurs{}) << "the newest copy reads and holds nothing";

  fs::remove(fs::path(premiere_copie(vue).string() + "-wal"));
  std::ofstream(premiere_copie(vue), std::ios::trunc) << "pas une base";
  EXPECT_EQ(valeurs_gardees(vue.chemin()), (Valeurs{{kCle, "ancienne"}}));
}

TEST(CopieStockage, UneBasePlanteeNeBloquePasLeDepart) {
  test::DossierTemporaire vue;
  fs::path base = vue.chemin() / std::string(kBaseStockage);
  fs::create_directories(base.parent_path());
  ASSERT_EQ(::mkfifo(base.c_str(), 0600), 0);
  auto garde = garder_stockage_precedent(vue.chemin());
  EXPECT_EQ(garde.echec, std::nullopt);
  EXPECT_FALSE(garde.abime);
  EXPECT_EQ(valeurs_gardees(vue.chemin()), std::nullopt);
}

// What cannot be set aside stops the start with what it is, why it goes, and the system's own
// reason; nothing is deleted, and once the way is clear it goes aside.
TEST(CopieStockage, CeQuiNePeutEtreMisDeCoteDitPourquoi) {
  test::DossierTemporaire vue;
  fs::path base = vue.chemin() / std::string(kBaseStockage);
  fs::create_directories(base.parent_path());
  ASSERT_EQ(::mkfifo(base.c_str(), 0600), 0);
  const fs::path en_travers = vue.chemin() / "mis-de-cote";
  std::ofstream(en_travers) << "à moi";
  auto bilan = ecarter_stockage_douteux(vue.chemin());
  ASSERT_NE(bilan.echec, std::nullopt);
  EXPECT_EQ(*bilan.echec, "Le stockage de la page n'a pas pu être mis à l'abri des autres utilisateurs : " + base.string() +
                              " doit être mis de côté, car ce n'est pas un fichier ordinaire, mais le dossier " +
                              en_travers.string() + " n'a pas pu être créé : un fichier se trouve à la place d'un dossier. "
                              "HatcheryDen n'y garde pas les données de cet ordinateur. Supprime ce fichier ou rends-le à "
                              "ton compte, puis relance HatcheryDen. Rien n'a été effacé.");
  EXPECT_TRUE(fs::is_fifo(base));
  EXPECT_EQ(fs::file_size(en_travers), std::string("à moi").size());

  fs::remove(en_travers);
  bilan = ecarter_stockage_douteux(vue.chemin());
  EXPECT_EQ(bilan.echec, std::nullopt);
  ASSERT_EQ(bilan.lignes.size(), 1u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(base)));
  EXPECT_TRUE(fs::is_fifo(en_travers / "localstorage%hatcheryden_localhost_0.localstorage"));
}

TEST(CopieStockage, LeScriptDeRepriseMetLaSauvegardeDAbord) {
  auto script = script_de_reprise({{"a-theme", "light"}, {kCle, "{\"x\":\"</script>\\u2028\"}"}, {"z", "1"}});
  auto debut = script.find("const valeurs = ");
  ASSERT_NE(debut, std::string::npos);
  EXPECT_EQ(script.substr(debut, script.find(";\n", debut) - debut),
            "const valeurs = {\"living-dex-progress\":\"{\\\"x\\\":\\\"</script>\\\\u2028\\\"}\",\"a-theme\":\"light\","
            "\"z\":\"1\"}");
  EXPECT_NE(script.find("stockage.length !== 0) return;"), std::string::npos);
}

}  // namespace
}  // namespace hd
