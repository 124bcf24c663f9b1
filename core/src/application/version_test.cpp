// The versions and ports the build writes are the ones the changelog and the mod declare.
#include "application/version.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "minecraft_installation/installation_mod.hpp"

namespace hd {
namespace {

std::string lire(const std::string& chemin) {
  std::ifstream f(chemin);
  EXPECT_TRUE(f) << chemin;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The first capture of `motif` in the file, or "" when nothing matches.
std::string premier(const std::string& chemin, const std::string& motif) {
  std::smatch m;
  const std::string texte = lire(chemin);
  return std::regex_search(texte, m, std::regex(motif)) ? m[1].str() : std::string();
}

const std::string kRacine = std::string(HD_PAGE_DIR) + "/..";

TEST(Versions, LeJournalDesNouveautesCommenceParLaVersionDuProgramme) {
  EXPECT_EQ(premier(kRacine + "/src/js/nouveautes.js", R"re(version:\s*'([^']+)')re"), kVersionProgramme);
}

TEST(Versions, LesDescripteursDuModEtLeModEmbarqueDisentLaVersionDuMod) {
  const std::string mod = kRacine + "/mod/src/main";
  EXPECT_EQ(premier(mod + "/resources/META-INF/mods.toml", R"re(\nversion="([^"]+)")re"), kVersionMod);
  EXPECT_EQ(premier(mod + "/resources/META-INF/MANIFEST.MF", R"re(Implementation-Version:\s*(\S+))re"), kVersionMod);
  EXPECT_EQ(premier(mod + "/java/fr/ardenvel/hatcherydenbridge/HatcherydenBridge.java",
                    R"re(String VERSION = "([^"]+)")re"),
            kVersionMod);
  EXPECT_EQ(mod_embarque().version, kVersionMod);
  EXPECT_LT(kPremierPortPont, kDernierPortPont);
}

}  // namespace
}  // namespace hd
