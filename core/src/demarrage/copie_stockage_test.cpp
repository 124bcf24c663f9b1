#include "demarrage/copie_stockage.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>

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

TEST(CopieStockage, GardeeAvantLaVueEtRelueSansSonIndex) {
  test::DossierTemporaire vue;
  EXPECT_EQ(garder_stockage_precedent(vue.chemin()), std::nullopt);  // first start: nothing to keep
  EXPECT_FALSE(fs::exists(vue.chemin() / std::string(kDossierCopies)));
  EXPECT_EQ(valeur_gardee(vue.chemin(), kCle), std::nullopt);

  // The last run ended without closing its database: the value is still in the log.
  BaseDeLaVue base(vue.chemin());
  base.poser("curioledger-langue-noms", u"fr");
  base.poser(kCle, u"{\"enAttente\":true,\"nom\":\"Év\U0001F600\",\"x\":\"\xD800\"}");
  ASSERT_EQ(garder_stockage_precedent(vue.chemin()), std::nullopt);
  fs::path premiere = vue.chemin() / std::string(kDossierCopies) / "1" / "hatcheryden_localhost_0.localstorage";
  EXPECT_EQ(droits(premiere), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(droits(fs::path(premiere.string() + "-wal")), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(droits(premiere.parent_path()), fs::perms::owner_all);
  EXPECT_EQ(valeur_gardee(vue.chemin(), kCle), "{\"enAttente\":true,\"nom\":\"Év😀\",\"x\":\"\xEF\xBF\xBD\"}");

  // Its index damaged, as the web view then finds it: a lookup by key fails, the rows still read.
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
  ASSERT_EQ(garder_stockage_precedent(vue.chemin()), std::nullopt);
  EXPECT_NE(valeur_gardee(vue.chemin(), kCle), std::nullopt);
}

TEST(CopieStockage, DeuxCopiesLaPlusAncienneSeulementQuandLaNouvelleEstIllisible) {
  test::DossierTemporaire vue;
  {
    BaseDeLaVue base(vue.chemin());
    base.poser(kCle, u"ancienne");
  }
  ASSERT_EQ(garder_stockage_precedent(vue.chemin()), std::nullopt);
  // The web view started over with an empty database, and the page wrote nothing yet.
  fs::remove(vue.chemin() / std::string(kBaseStockage));
  { BaseDeLaVue base(vue.chemin()); }
  ASSERT_EQ(garder_stockage_precedent(vue.chemin()), std::nullopt);
  EXPECT_EQ(valeur_gardee(vue.chemin(), kCle), std::nullopt) << "the newest copy reads and has no save";

  fs::path premiere = vue.chemin() / std::string(kDossierCopies) / "1" / "hatcheryden_localhost_0.localstorage";
  fs::remove(fs::path(premiere.string() + "-wal"));
  std::ofstream(premiere, std::ios::trunc) << "pas une base";
  EXPECT_EQ(valeur_gardee(vue.chemin(), kCle), "ancienne");
}

TEST(CopieStockage, UneBasePlanteeNeBloquePasLeDepart) {
  test::DossierTemporaire vue;
  fs::path base = vue.chemin() / std::string(kBaseStockage);
  fs::create_directories(base.parent_path());
  ASSERT_EQ(::mkfifo(base.c_str(), 0600), 0);
  EXPECT_EQ(garder_stockage_precedent(vue.chemin()), std::nullopt);
  EXPECT_EQ(valeur_gardee(vue.chemin(), kCle), std::nullopt);
}

}  // namespace
}  // namespace hd
