/*
 * Exercises installing, updating, removing and repairing the bridge mod against real files in
 * throwaway launcher folders. Environment variables point the launcher search at a temporary root;
 * helpers write instances there, the production functions act on them, and the folder listing is
 * then compared with what should remain. Most disk tests pass a small fake mod, while the last
 * ones use the mod the program carries. Failures and interleavings are produced by swapping the
 * flush and rename calls. The environment is shared by the whole process, so these tests cannot
 * run side by side in threads.
 */
#include "minecraft_installation/installation_mod.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "commandes/table_commandes.hpp"
#include "minecraft_installation/lanceurs.hpp"
#include "minecraft/pont.hpp"

namespace hd {
namespace {
namespace fs = std::filesystem;

// Its file name comes out as "hatcherydenbridge-1.0.0.jar", the name the tests spell out by hand.
// The view points at a literal, so the bytes outlive every test. They are 19 bytes long, which is
// also the most the state check will read from an installed jar.
const ModEmbarque kMod{"PK\x03\x04 le mod du pont", "1.0.0"};

// Creates missing parent folders and replaces earlier content. Binary mode keeps the bytes exact,
// which the hash comparison depends on.
void ecrire(const fs::path& p, std::string_view contenu) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << contenu;
}

// Builds the component list the instance scan reads. A null `forge` leaves the Forge component out
// altogether, which stands for an instance without Forge rather than one with an empty version.
std::string pack(const char* minecraft, const char* forge) {
  std::string composants = R"({"uid":"net.minecraft","version":")" + std::string(minecraft) + "\"}";
  if (forge) composants += R"(,{"uid":"net.minecraftforge","version":")" + std::string(forge) + "\"}";
  return R"({"formatVersion":1,"components":[)" + composants + "]}";
}

// Directory order is unspecified, so names are sorted before being compared with a literal list. A
// missing folder gives the same empty list as an empty one.
std::vector<std::string> noms(const fs::path& dossier) {
  std::vector<std::string> sortie;
  if (!fs::exists(dossier)) return sortie;
  for (auto& e : fs::directory_iterator(dossier)) sortie.push_back(e.path().filename().string());
  std::sort(sortie.begin(), sortie.end());
  return sortie;
}

// A user folder of its own for every test, with the launchers where Linux keeps them.
class Lanceurs : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the XXXXXX, so this has to be a writable array and not a
    // pointer to a literal.
    char modele[] = "/tmp/hd-lanceurs-XXXXXX";
    racine_ = ::mkdtemp(modele);
    ::setenv("HOME", racine_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (racine_ / "share").c_str(), 1);
    ::setenv("APPDATA", (racine_ / "config").c_str(), 1);
    // Only a path at this point: nothing is created, so a test that adds no instance sees a
    // machine with no launcher.
    prism_ = racine_ / "share" / "PrismLauncher";
  }
  void TearDown() override {
    // Rights come back on the root alone. A test that locks a folder further down has to unlock it
    // itself, or remove_all cannot empty it.
    fs::permissions(racine_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(racine_);
  }

  // The default versions are ones the scan accepts, so a test passes others only to have the
  // instance rejected. `dossier` is the folder on disk and `nom` the displayed name, which
  // selection looks at. Returns the mods folder, already created and empty.
  fs::path instance(const std::string& dossier, const std::string& nom, const char* forge = "36.2.39",
                    const char* minecraft = "1.16.5") {
    fs::path i = prism_ / "instances" / dossier;
    ecrire(i / "mmc-pack.json", pack(minecraft, forge));
    ecrire(i / "instance.cfg", "[General]\nname=" + nom + "\n");
    fs::create_directories(i / "minecraft" / "mods");
    return i / "minecraft" / "mods";
  }

  // Looks the roots up again on every call, so folders made since the last one are seen. It
  // bypasses analyser_lanceurs, and with it the one-time repair, which would otherwise tidy
  // leftovers before the action under test met them.
  Json rapport(GesteMod geste) { return parcourir_instances(geste, racines_lanceurs(), kMod); }

  fs::path racine_, prism_;
};

// Pins the reading rules: spaces, quotes and a carriage return around the value are dropped, the
// first matching line wins even when empty, keys are case-sensitive, and only the first equals
// sign separates. An empty value differs from an absent key.
TEST(LireCleCfg, Formes) {
  EXPECT_EQ(lire_cle_cfg("a=1\r\nInstanceDir = \"Perso\"\n", "InstanceDir"), "Perso");
  EXPECT_EQ(lire_cle_cfg("InstanceDir=\nInstanceDir=B", "InstanceDir"), "");
  EXPECT_EQ(lire_cle_cfg("instancedir=B", "InstanceDir"), std::nullopt);
  EXPECT_EQ(lire_cle_cfg("name=a=b", "name"), "a=b");
  EXPECT_EQ(lire_cle_cfg("sans egal\n", "sans egal"), std::nullopt);
}

// Recognition goes by the beginning of the name in any letter case, extension or not. It is
// broader than the repair's own test, which also wants a dash, a version and ".jar".
TEST(JarsPont, ReconnusParLeurNom) {
  EXPECT_TRUE(nom_jar_pont("HatcheryDenBridge-0.9.0.JAR.disabled"));
  EXPECT_TRUE(nom_jar_pont("hatcherydenbridge"));
  EXPECT_FALSE(nom_jar_pont("hatcheryden.jar"));
  // 0x01 checks that the leading zero is kept. 0xAB is above 127, so it would index the digit
  // table negatively if bytes were read as signed: 0xAB >> 4 is 10, "a", and 0xAB & 15 is 11, "b".
  EXPECT_EQ(en_hexa("\x01\xAB"), "01ab");
}

TEST_F(Lanceurs, AucunLanceur) {
  // "prism" is false because no root was found, and the list is an empty array, not null, because
  // it is built as one before the loop.
  EXPECT_EQ(rapport(GesteMod::etat).dump(), R"({"instances":[],"prism":false,"version":"1.0.0"})");
}

TEST_F(Lanceurs, DossierDesInstancesSelonLaConfiguration) {
  fs::create_directories(prism_);
  fs::path ailleurs = racine_ / "Jeux" / "Instances" / "pw";
  ecrire(ailleurs / "mmc-pack.json", pack("1.16.5", "36.2.39"));
  ecrire(ailleurs / "instance.cfg", "name=PixelmonWorld\n");
  // An empty InstanceDir in the first file falls through to polymc.cfg. The relative value starts
  // from the launcher folder: share/PrismLauncher/../../Jeux/Instances is Jeux/Instances under the
  // root. With both empty, the instance is not found.
  struct Cas {
    std::string prism, polymc;
    std::size_t trouvees;
  } cas[] = {
      {"InstanceDir=" + (racine_ / "Jeux" / "Instances").string() + "\n", "", 1},
      {"InstanceDir=\n", "InstanceDir=../../Jeux/Instances\n", 1},
      {"InstanceDir=\n", "", 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.prism + c.polymc);
    ecrire(prism_ / "prismlauncher.cfg", c.prism);
    ecrire(prism_ / "polymc.cfg", c.polymc);
    EXPECT_EQ(scanner_instances(racines_lanceurs()).size(), c.trouvees);
  }
}

// Each instance but the first breaks one condition: Forge too old, a Forge version with no minor
// part, another game version, no Forge at all.
TEST_F(Lanceurs, VersionsDuJeuEtDeForge) {
  instance("a", "A", "36.2.39");
  instance("b", "B", "35.1.4");
  instance("c", "C", "36");
  instance("d", "D", "36.2.39", "1.16.4");
  instance("e", "E", nullptr);
  auto trouvees = scanner_instances(racines_lanceurs());
  ASSERT_EQ(trouvees.size(), 1u);
  EXPECT_EQ(trouvees[0].nom, "A");
}

TEST_F(Lanceurs, SelectionPixelmonWorld) {
  auto premiere = instance("1", "Pixelmon World 2");
  auto seconde = instance("2", "Survie");
  // The length is given because the text holds a zero byte, which would otherwise end the string
  // after one character. This instance qualifies through its server list, not its name, in mixed
  // letter case.
  ecrire(seconde.parent_path() / "servers.dat", std::string("\x0A\x00nom PIXELMONworld.fr", 22));
  instance("3", "Autre");
  auto choisies = selectionner_instances(scanner_instances(racines_lanceurs()), false);
  ASSERT_EQ(choisies.size(), 2u);

  // A Pixelmon jar outweighs the other signs: once one candidate has it, the instance that matched
  // by name alone drops out.
  ecrire(seconde / "Pixelmon-1.16.5-9.1.jar", "");
  choisies = selectionner_instances(scanner_instances(racines_lanceurs()), false);
  ASSERT_EQ(choisies.size(), 1u);
  EXPECT_EQ(choisies[0].nom, "Survie");
  EXPECT_EQ(choisies[0].pixelmon, "Pixelmon-1.16.5-9.1.jar");
  (void)premiere;
}

// Instances that already carry the mod are included for every action except install, so an old
// copy can be updated or removed wherever it lies, while an install does not spread to instances
// that were not chosen.
TEST_F(Lanceurs, LesAutresInstancesPorteusesDuModSaufPourInstaller) {
  instance("1", "PixelmonWorld");
  auto autre = instance("2", "Survie");
  ecrire(autre / "hatcherydenbridge-0.9.0.jar", "ancien");
  auto etat = rapport(GesteMod::etat);
  ASSERT_EQ(etat["instances"].size(), 2u);
  EXPECT_EQ(etat["instances"][1]["instance"], "Survie");
  EXPECT_EQ(etat["instances"][1]["action"], "different");
  EXPECT_EQ(etat["instances"][1]["versionInstallee"], "0.9.0");
  EXPECT_EQ(rapport(GesteMod::installer)["instances"].size(), 1u);
}

TEST_F(Lanceurs, UnDossierAtteintParUnLienEstParcouruUneFois) {
  instance("1", "PixelmonWorld");
  fs::create_directories(racine_ / "config");
  // The same launcher folder is now reachable through two of the searched places; counted twice,
  // each of its instances would be handled and reported twice.
  fs::create_directory_symlink(prism_, racine_ / "config" / "PrismLauncher");
  EXPECT_EQ(racines_lanceurs().size(), 1u);
  EXPECT_EQ(rapport(GesteMod::etat)["prism"], true);
}

TEST_F(Lanceurs, CyclesDInstallation) {
  auto mods = instance("1", "PixelmonWorld");
  auto action = [&](GesteMod g) { return rapport(g)["instances"][0]; };

  // An update stops at "absent" before writing anything, so it cannot turn into a first install.
  EXPECT_EQ(action(GesteMod::mettre_a_jour)["action"], "absent");
  EXPECT_EQ(noms(mods), std::vector<std::string>{});
  // The install has to create the mods folder itself, and the scan has to keep an instance that
  // lacks one.
  fs::remove_all(mods);
  auto installe = action(GesteMod::installer);
  EXPECT_EQ(installe["action"], "installe");
  EXPECT_EQ(installe["versionInstallee"], "1.0.0");
  EXPECT_EQ(installe["pixelmon"], nullptr);
  EXPECT_EQ(noms(mods), std::vector<std::string>{"hatcherydenbridge-1.0.0.jar"});
  for (auto g : {GesteMod::etat, GesteMod::installer, GesteMod::mettre_a_jour}) EXPECT_EQ(action(g)["action"], "a-jour");

  // Right name, wrong bytes: only the hash comparison can tell this from the current mod. Since a
  // jar was there before, the result is an update, not an install.
  ecrire(mods / "hatcherydenbridge-1.0.0.jar", "autre contenu");
  EXPECT_EQ(action(GesteMod::etat)["action"], "different");
  EXPECT_EQ(action(GesteMod::mettre_a_jour)["action"], "mis-a-jour");
  EXPECT_EQ(action(GesteMod::etat)["action"], "a-jour");

  fs::remove(mods / "hatcherydenbridge-1.0.0.jar");
  ecrire(mods / "hatcherydenbridge-0.9.0.jar", "ancien");
  EXPECT_EQ(action(GesteMod::installer)["action"], "mis-a-jour");
  EXPECT_EQ(noms(mods), std::vector<std::string>{"hatcherydenbridge-1.0.0.jar"});

  EXPECT_EQ(action(GesteMod::retirer)["action"], "retire");
  EXPECT_EQ(action(GesteMod::retirer)["action"], "absent");

  // A disabled jar is the player's choice, so install and update return before writing. Its
  // version is still reported, through the ".jar.disabled" ending.
  ecrire(mods / "hatcherydenbridge-1.0.0.jar.disabled", "désactivé");
  for (auto g : {GesteMod::etat, GesteMod::installer, GesteMod::mettre_a_jour}) {
    auto r = action(g);
    EXPECT_EQ(r["action"], "desactive");
    EXPECT_EQ(r["versionInstallee"], "1.0.0");
  }
  auto retire = action(GesteMod::retirer);
  EXPECT_EQ(retire["action"], "retire");
  // The version is read after the action, so a removal reports null and not the version just
  // removed.
  EXPECT_EQ(retire["versionInstallee"], nullptr);

  // Listing ignores letter case but the exact name comparison does not, hence "different". The
  // version is cut out with a case-sensitive prefix, so it comes back as an empty string: a jar is
  // there, its version is not readable.
  ecrire(mods / "HATCHERYDENBRIDGE-1.0.0.jar", "majuscules");
  auto majuscules = action(GesteMod::etat);
  EXPECT_EQ(majuscules["action"], "different");
  EXPECT_EQ(majuscules["versionInstallee"], "");
}

// A file that cannot be removed stands for the running game holding it.
TEST_F(Lanceurs, FichierRetenuDonneOccupeSansPartiel) {
  // Root passes over permission bits, so the locked folder below would not refuse anything.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  auto mods = instance("1", "PixelmonWorld");
  ecrire(mods / "hatcherydenbridge-0.9.0.jar", "ancien");
  // Read and execute still allow listing the jars, but without write nothing can be deleted or
  // created. A removal thus fails on the old jar ("occupe"), and an install fails earlier, at the
  // temporary file ("erreur").
  fs::permissions(mods, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(rapport(GesteMod::retirer)["instances"][0]["action"], "occupe");
  EXPECT_EQ(rapport(GesteMod::installer)["instances"][0]["action"], "erreur");
  fs::permissions(mods, fs::perms::owner_all);
  EXPECT_EQ(noms(mods), std::vector<std::string>{"hatcherydenbridge-0.9.0.jar"});
}

std::string contenu(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Whatever step fails, the folder keeps the mod it had; on success the new file was whole on disk
// before it took the name, and the old one was still there when it did.
TEST_F(Lanceurs, UneMiseAJourRateeGardeLeModPrecedent) {
  auto mods = instance("1", "PixelmonWorld");
  auto reel = appels_systeme();
  struct Cas {
    const char* nom;
    bool sync_echoue, renommage_echoue;
  } cas[] = {{"rename fails", false, true}, {"fsync fails", true, false}};
  // The two old names take different paths: 0.9.0 is a separate file to delete afterwards, while
  // 1.0.0 is the very name the rename replaces.
  for (const char* ancien : {"hatcherydenbridge-0.9.0.jar", "hatcherydenbridge-1.0.0.jar"}) {
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(ancien) + ", " + c.nom);
      fs::remove_all(mods);
      ecrire(mods / ancien, "ancien");
      // The comma expression sets errno and yields -1, as the real call does on failure. A failed
      // flush must stop the install before the rename is reached.
      AppelsFichiers appels{[&](int fd) { return c.sync_echoue ? (errno = EIO, -1) : reel.synchroniser(fd); },
                            [&](const char* de, const char* vers) {
                              return c.renommage_echoue ? (errno = EBUSY, -1) : reel.renommer(de, vers);
                            }};
      EXPECT_EQ(installer_mod(mods, kMod, false, appels), EtatMod::erreur);
      // An exact listing, so it also proves that the temporary file was cleaned up.
      EXPECT_EQ(noms(mods), std::vector<std::string>{ancien});
      EXPECT_EQ(contenu(mods / ancien), "ancien");
    }
  }

  fs::remove_all(mods);
  ecrire(mods / "hatcherydenbridge-0.9.0.jar", "ancien");
  int synchros = 0;
  std::vector<std::string> au_renommage;
  AppelsFichiers suivi{[&](int fd) { return ++synchros, reel.synchroniser(fd); },
                       [&](const char* de, const char* vers) {
                         // The listing is taken before the real rename runs, so it shows the
                         // folder at the last moment the old mod is the only active one.
                         au_renommage = noms(mods);
                         au_renommage.push_back("synchros=" + std::to_string(synchros));
                         return reel.renommer(de, vers);
                       }};
  EXPECT_EQ(installer_mod(mods, kMod, false, suivi), EtatMod::mis_a_jour);
  // One flush by then: the temporary file's. The folder's own flush comes after the rename and is
  // not counted yet.
  EXPECT_EQ(au_renommage, (std::vector<std::string>{"hatcherydenbridge-0.9.0.jar", "hatcherydenbridge-1.0.0.jar.partiel",
                                                     "synchros=1"}));
  EXPECT_EQ(noms(mods), std::vector<std::string>{"hatcherydenbridge-1.0.0.jar"});
  EXPECT_EQ(contenu(mods / "hatcherydenbridge-1.0.0.jar"), kMod.octets);
}

// What a kill leaves in the folder: both mods after the rename, or a cut temporary file (of this
// version or an older program's). The next start's update, an install or a removal leaves exactly
// the right files.
TEST_F(Lanceurs, LesRestesDUneInstallationTueeSontReparees) {
  auto mods = instance("1", "PixelmonWorld");
  const std::string neuf = "hatcherydenbridge-1.0.0.jar";
  struct Cas {
    const char* nom;
    std::vector<std::pair<std::string, std::string>> restes;
  } cas[] = {
      {"killed between rename and removal", {{"hatcherydenbridge-0.9.0.jar", "ancien"}, {neuf, std::string(kMod.octets)}}},
      {"killed during the write", {{"hatcherydenbridge-0.9.0.jar", "ancien"}, {neuf + ".partiel", "PK\x03"}}},
      {"partial beside the current mod", {{neuf, std::string(kMod.octets)}, {neuf + ".partiel", "PK"}}},
      {"an older program's partial", {{neuf, std::string(kMod.octets)}, {"hatcherydenbridge-0.8.0.jar.partiel", "PK"}}},
      {"killed during a first install", {{neuf + ".partiel", "PK\x03"}}},
  };
  struct Geste {
    const char* nom;
    GesteMod geste;
    std::vector<std::string> reste;
  } gestes[] = {
      {"update", GesteMod::mettre_a_jour, {neuf}},
      {"install", GesteMod::installer, {neuf}},
      {"removal", GesteMod::retirer, {}},
  };
  for (const auto& c : cas) {
    for (const auto& g : gestes) {
      SCOPED_TRACE(std::string(c.nom) + ", " + g.nom);
      fs::remove_all(mods);
      fs::create_directories(mods);
      ecrire(mods / "Pixelmon-1.16.5-9.1.jar", "pixelmon");
      for (const auto& [nom, octets] : c.restes) ecrire(mods / nom, octets);
      // ".jar.partiel" does not end with ".jar", so a lone temporary file does not count as a mod.
      // In the "first install" case, an update must therefore leave only the Pixelmon jar.
      bool avait_un_jar = std::any_of(c.restes.begin(), c.restes.end(), [](auto& r) { return r.first.ends_with(".jar"); });
      rapport(g.geste);
      auto attendu = g.reste;
      // An update never installs where no mod was.
      if (g.geste == GesteMod::mettre_a_jour && !avait_un_jar) attendu.clear();
      // Putting it first keeps the list sorted, as uppercase "P" comes before lowercase "h" in
      // byte order.
      attendu.insert(attendu.begin(), "Pixelmon-1.16.5-9.1.jar");
      EXPECT_EQ(noms(mods), attendu);
      if (!g.reste.empty() && fs::exists(mods / neuf)) {
        EXPECT_EQ(contenu(mods / neuf), kMod.octets);
      }
    }
  }
}

// What a start finds after a killed update, in any instance the scan knows, PixelmonWorld or not:
// the newest bridge jar stays, alone; temporary files go; other mods and disabled files stay.
TEST_F(Lanceurs, LeDemarrageNeLaisseQueLeJarLePlusRecent) {
  struct Cas {
    const char* nom;
    std::vector<std::string> avant, apres;  // oldest written first
  } cas[] = {
      {"killed between rename and removal", {"hatcherydenbridge-0.9.0.jar", "hatcherydenbridge-1.0.0.jar"},
       {"hatcherydenbridge-1.0.0.jar"}},
      {"newest by version, not by date", {"hatcherydenbridge-1.0.0.jar", "hatcherydenbridge-0.9.0.jar"},
       {"hatcherydenbridge-1.0.0.jar"}},
      {"three jars and a partial",
       {"hatcherydenbridge-0.8.0.jar", "hatcherydenbridge-0.10.0.jar", "HatcheryDenBridge-0.9.0.JAR",
        "hatcherydenbridge-1.0.0.jar.partiel"},
       {"hatcherydenbridge-0.10.0.jar"}},
      {"a partial alone", {"hatcherydenbridge-1.0.0.jar.partiel"}, {}},
      {"a partial beside one jar", {"hatcherydenbridge-0.9.0.jar", "hatcherydenbridge-1.0.0.jar.partiel"},
       {"hatcherydenbridge-0.9.0.jar"}},
      {"one jar alone is left as it is", {"hatcherydenbridge-dev.jar"}, {"hatcherydenbridge-dev.jar"}},
      {"a readable version before none", {"hatcherydenbridge-1.0.0.jar", "hatcherydenbridge-dev.jar"},
       {"hatcherydenbridge-1.0.0.jar"}},
      {"no readable version: the latest written", {"hatcherydenbridge-dev.jar", "hatcherydenbridge-1.0-beta.jar"},
       {"hatcherydenbridge-1.0-beta.jar"}},
      {"1.0 and 1.0.0 are one version: the latest written", {"hatcherydenbridge-1.0.0.jar", "hatcherydenbridge-1.0.jar"},
       {"hatcherydenbridge-1.0.jar"}},
      {"other mods with a like name and disabled files stay",
       {"hatcherydenbridge-0.9.0.jar.disabled", "hatcherydenbridgeplus-2.0.jar", "hatcheryden-bridge-3.0.jar",
        "hatcherydenbridge-0.9.0.jar", "hatcherydenbridge-1.0.0.jar"},
       {"hatcheryden-bridge-3.0.jar", "hatcherydenbridge-0.9.0.jar.disabled", "hatcherydenbridge-1.0.0.jar",
        "hatcherydenbridgeplus-2.0.jar"}},
  };
  // "Survie" matches no selection sign by name: the repair goes through every scanned instance
  // without selecting.
  auto mods = instance("1", "Survie");
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::remove_all(mods);
    fs::create_directories(mods);
    ecrire(mods / "Pixelmon-1.16.5-9.1.jar", "pixelmon");
    // Dates are set by hand, one minute apart, so the order in `avant` decides the age whatever
    // the file system's clock precision. Versions compare as numbers first, so 0.10.0 beats 0.9.0
    // although it sorts lower as text; 1.0 is padded to 1.0.0, a tie that the date settles.
    auto date = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& nom : c.avant) {
      ecrire(mods / nom, "PK");
      fs::last_write_time(mods / nom, date += std::chrono::minutes(1));
    }
    reparer_instances(racines_lanceurs());
    auto attendu = c.apres;
    attendu.push_back("Pixelmon-1.16.5-9.1.jar");
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(noms(mods), attendu);
  }
}

// A folder the scan does not know as an instance that can run the mod is never touched.
TEST_F(Lanceurs, LaReparationNeToucheQueLesInstancesConnues) {
  // One is in a launcher but has the wrong game version, the other lies outside any launcher.
  std::vector<fs::path> inconnues = {instance("a", "PixelmonWorld", "36.2.39", "1.16.4"), racine_ / "ailleurs" / "mods"};
  fs::create_directories(inconnues[1]);
  // Kept in sorted order, because it is compared directly with what `noms` returns.
  const std::vector<std::string> restes = {"hatcherydenbridge-0.9.0.jar", "hatcherydenbridge-1.0.0.jar",
                                           "hatcherydenbridge-1.0.0.jar.partiel"};
  for (const auto& mods : inconnues) {
    for (const auto& nom : restes) ecrire(mods / nom, "PK");
  }
  reparer_instances(racines_lanceurs());
  for (const auto& mods : inconnues) EXPECT_EQ(noms(mods), restes);
}

// A link left under the temporary name is replaced, never followed.
TEST_F(Lanceurs, UnLienPartielNeFaitRienEcrireAilleurs) {
  auto mods = instance("1", "PixelmonWorld");
  ecrire(racine_ / "dehors.txt", "intact");
  // An existing target would be overwritten if the link were followed, and a missing one would be
  // created; both are tried.
  for (const fs::path& vise : {racine_ / "dehors.txt", racine_ / "cree.txt"}) {
    SCOPED_TRACE(vise.string());
    fs::remove_all(mods);
    fs::create_directories(mods);
    fs::create_symlink(vise, mods / "hatcherydenbridge-1.0.0.jar.partiel");
    EXPECT_EQ(rapport(GesteMod::installer)["instances"][0]["action"], "installe");
    EXPECT_EQ(contenu(racine_ / "dehors.txt"), "intact");
    EXPECT_FALSE(fs::exists(racine_ / "cree.txt"));
    EXPECT_EQ(noms(mods), std::vector<std::string>{"hatcherydenbridge-1.0.0.jar"});
    // symlink_status looks at the entry itself. A plain status would follow a link and accept one
    // pointing to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(mods / "hatcherydenbridge-1.0.0.jar")));
    EXPECT_EQ(contenu(mods / "hatcherydenbridge-1.0.0.jar"), kMod.octets);
  }
}

// A second call waits for the first to finish: it never works on a folder halfway through.
TEST_F(Lanceurs, UneInstallationALaFois) {
  auto mods = instance("1", "PixelmonWorld");
  ecrire(mods / "hatcherydenbridge-0.9.0.jar", "ancien");
  auto reel = appels_systeme();
  std::mutex verrou;
  std::condition_variable signal;
  bool premier_au_renommage = false, relache = false, second_a_ecrit = false;
  // Holds the first call inside its rename, and so inside the program-wide lock, until the test
  // releases it. Waiting on the condition gives up `verrou` meanwhile, so the test thread can go
  // on.
  AppelsFichiers premier{reel.synchroniser, [&](const char* de, const char* vers) {
                           std::unique_lock<std::mutex> g(verrou);
                           premier_au_renommage = true;
                           signal.notify_all();
                           signal.wait(g, [&] { return relache; });
                           return reel.renommer(de, vers);
                         }};
  // The flush is the second call's first sign of having written something, so it serves as the
  // alarm.
  AppelsFichiers second{[&](int fd) {
                          std::lock_guard<std::mutex> g(verrou);
                          second_a_ecrit = true;
                          signal.notify_all();
                          return reel.synchroniser(fd);
                        },
                        reel.renommer};
  Json rapport_premier, rapport_second;
  std::thread a([&] { rapport_premier = parcourir_instances(GesteMod::installer, racines_lanceurs(), kMod, premier); });
  {
    std::unique_lock<std::mutex> g(verrou);
    // The second thread starts only after this, which guarantees that the first already holds the
    // lock. The flag covers a notification sent before the wait began.
    signal.wait(g, [&] { return premier_au_renommage; });
  }
  std::thread b([&] { rapport_second = parcourir_instances(GesteMod::mettre_a_jour, racines_lanceurs(), kMod, second); });
  {
    std::unique_lock<std::mutex> g(verrou);
    // Room for the second call to go wrong, if it could; it passes whatever the timing.
    EXPECT_FALSE(signal.wait_for(g, std::chrono::milliseconds(300), [&] { return second_a_ecrit; }));
    // Must be reached even when the expectation above fails, hence EXPECT and not ASSERT: leaving
    // early would destroy threads not yet joined, which ends the whole process.
    relache = true;
    signal.notify_all();
  }
  a.join();
  b.join();
  EXPECT_EQ(rapport_premier["instances"][0]["action"], "mis-a-jour");
  // "a-jour" shows that the second call examined the folder only after the first had finished; had
  // it looked earlier, it would have met 0.9.0 and reported an update.
  EXPECT_EQ(rapport_second["instances"][0]["action"], "a-jour");
  EXPECT_EQ(noms(mods), std::vector<std::string>{"hatcherydenbridge-1.0.0.jar"});
}

// Through the command's row, as the page calls it.
TEST_F(Lanceurs, LaCommande) {
  auto lignes = lignes_installation_mod();
  ASSERT_EQ(lignes.size(), 1u);
  auto etats = std::make_shared<EtatsPartages>();
  auto pont = std::make_shared<Pont>("jeton");
  etats->gerer(pont);
  // `recue` is returned as soon as executer_ligne comes back, so the row must answer within that
  // call.
  auto executer = [&](Json arguments) {
    Reponse recue;
    AppelCommande appel{"pont_minecraft_mod", std::move(arguments),
                        std::make_shared<PoigneeReponse>([&](const Reponse& r) { recue = r; }), etats};
    executer_ligne(lignes[0], appel);
    return recue;
  };
  auto inconnu = executer({{"action", "Etat"}});
  EXPECT_FALSE(inconnu.reussie);
  EXPECT_EQ(inconnu.valeur, "geste inconnu");
  auto vide = executer({{"action", "etat"}});
  EXPECT_TRUE(vide.reussie);
  // This goes through the carried mod, not kMod, so the expected version has to follow the one
  // built into the program. There is no "pont" key while no bridge failure is recorded.
  EXPECT_EQ(vide.valeur.dump(), R"({"instances":[],"prism":false,"version":"1.0.0"})");
  // The action is a required argument, so leaving it out must fail instead of falling back to a
  // default.
  EXPECT_FALSE(executer(Json::object()).reussie);
  **pont->panne.prendre() = "Minecraft ne trouvera pas HatcheryDen : …";
  EXPECT_EQ(executer({{"action", "etat"}}).valeur["pont"], "Minecraft ne trouvera pas HatcheryDen : …");
}

TEST(ModEmbarque, LeJarDuModOctetPourOctet) {
  std::ifstream jar(HD_MOD_JAR, std::ios::binary);
  std::string octets((std::istreambuf_iterator<char>(jar)), {});
  // An unreadable jar would give empty bytes, which would match a program built without the mod;
  // this stops the test from passing that way.
  ASSERT_FALSE(octets.empty());
  EXPECT_EQ(mod_embarque().octets, octets);
  // Ties the separately embedded version text to the jar's real name; a line ending left on the
  // version would show up here.
  EXPECT_EQ(mod_embarque().nom_fichier(), fs::path(HD_MOD_JAR).filename().string());
}

// Action words are matched exactly, letter case included, with no nearest guess.
TEST(GesteMod, TexteExact) {
  EXPECT_EQ(lire_geste_mod("mettre-a-jour"), GesteMod::mettre_a_jour);
  EXPECT_EQ(lire_geste_mod("Etat"), std::nullopt);
}

}  // namespace
}  // namespace hd
