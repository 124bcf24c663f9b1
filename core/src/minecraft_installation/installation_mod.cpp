#include "minecraft_installation/installation_mod.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <mutex>

#include "outils/dossiers.hpp"
#include "outils/empreinte.hpp"
#include "outils/utf8.hpp"
#include "minecraft_installation/lanceurs.hpp"

namespace hd {
namespace fs = std::filesystem;

namespace {

bool supprimer(const fs::path& p) {
  std::error_code ec;
  return fs::remove(p, ec) && !ec;
}

// The temporary name is ours alone: whatever lies there (a link planted there included) is removed,
// never followed, and the file is created afresh, so nothing is ever written outside the folder.
bool ecrire_partiel(const fs::path& partiel, std::string_view octets, const AppelsFichiers& appels) {
  if (::unlink(partiel.c_str()) != 0 && errno != ENOENT) return false;
  int fd = ::open(partiel.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ecrit = true;
  for (std::size_t fait = 0; ecrit && fait < octets.size();) {
    ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n > 0) fait += std::size_t(n);
    else ecrit = n < 0 && errno == EINTR;
  }
  ecrit = ecrit && appels.synchroniser(fd) == 0;
  return ::close(fd) == 0 && ecrit;
}

// Never loaded by the game, only in the way: whatever else happens, they go.
void supprimer_partiels(const fs::path& mods) {
  for (const auto& p : lister_jars_pont(mods).partiels) supprimer(p);
}

// So that the rename reaches the disk before the old files go.
void synchroniser_dossier(const fs::path& dossier, const AppelsFichiers& appels) {
  int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  appels.synchroniser(fd);
  ::close(fd);
}

// The mods folders are outside the program: the one thing to guard is the program's own calls.
std::mutex& une_a_la_fois() {
  static std::mutex verrou;
  return verrou;
}

// What lies between "hatcherydenbridge-" and `fin` in a file name, letter case as it is.
std::optional<std::string_view> version_entre(std::string_view nom, std::string_view fin) {
  constexpr std::string_view prefixe = "hatcherydenbridge-";
  if (!nom.starts_with(prefixe) || !nom.ends_with(fin) || nom.size() < prefixe.size() + fin.size()) return std::nullopt;
  return nom.substr(prefixe.size(), nom.size() - prefixe.size() - fin.size());
}

// "hatcherydenbridge-<version>.jar" in any letter case: the names our builds give the mod. A jar
// that only begins like it ("hatcherydenbridgeplus.jar") may be another mod, and the repair never
// removes it.
std::optional<std::string> version_du_nom(const fs::path& jar) {
  const std::string nom = minuscules(texte_chemin(jar.filename()));
  auto version = version_entre(nom, ".jar");
  if (!version || version->empty()) return std::nullopt;
  return std::string(*version);
}

// "1.0.0" as numbers; nothing for "dev", "1.0-beta" or an empty part.
std::optional<std::vector<std::uint64_t>> numeros(std::string_view version) {
  std::vector<std::uint64_t> sortie;
  for (;;) {
    auto point = version.find('.');
    std::string_view part = version.substr(0, point);
    std::uint64_t n = 0;
    auto [p, err] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (part.empty() || err != std::errc() || p != part.data() + part.size()) return std::nullopt;
    sortie.push_back(n);
    if (point == std::string_view::npos) return sortie;
    version.remove_prefix(point + 1);
  }
}

// 1.0 and 1.0.0 are the same version.
int comparer_versions(std::vector<std::uint64_t> a, std::vector<std::uint64_t> b) {
  a.resize(std::max(a.size(), b.size()));
  b.resize(a.size());
  return a < b ? -1 : a > b ? 1 : 0;
}

struct JarCandidat {
  fs::path chemin;
  std::optional<std::vector<std::uint64_t>> version;
  fs::file_time_type ecrit;
};

// Newer version first, a readable version before none, then the latest written, then the name.
bool plus_recent(const JarCandidat& a, const JarCandidat& b) {
  if (a.version && b.version) {
    if (int c = comparer_versions(*a.version, *b.version)) return c > 0;
  } else if (a.version || b.version) {
    return bool(a.version);
  }
  if (a.ecrit != b.ecrit) return a.ecrit > b.ecrit;
  return a.chemin.filename() > b.chemin.filename();
}

void reparer_sans_verrou(const fs::path& mods) {
  JarsPont jars = lister_jars_pont(mods);
  for (const auto& p : jars.partiels) supprimer(p);
  std::vector<JarCandidat> candidats;
  for (const auto& actif : jars.actifs) {
    auto version = version_du_nom(actif);
    if (!version) continue;
    std::error_code ec;
    auto ecrit = fs::last_write_time(actif, ec);
    candidats.push_back({actif, numeros(*version), ec ? fs::file_time_type::min() : ecrit});
  }
  if (candidats.size() < 2) return;
  std::sort(candidats.begin(), candidats.end(), plus_recent);
  // A file that cannot go (held, read-only folder) stays; the next start tries again.
  for (std::size_t i = 1; i < candidats.size(); ++i) supprimer(candidats[i].chemin);
}

}  // namespace

std::optional<GesteMod> lire_geste_mod(std::string_view texte) {
  if (texte == "etat") return GesteMod::etat;
  if (texte == "installer") return GesteMod::installer;
  if (texte == "mettre-a-jour") return GesteMod::mettre_a_jour;
  if (texte == "retirer") return GesteMod::retirer;
  return std::nullopt;
}

std::string_view texte_etat_mod(EtatMod etat) {
  switch (etat) {
    case EtatMod::absent: return "absent";
    case EtatMod::a_jour: return "a-jour";
    case EtatMod::different: return "different";
    case EtatMod::installe: return "installe";
    case EtatMod::mis_a_jour: return "mis-a-jour";
    case EtatMod::retire: return "retire";
    case EtatMod::desactive: return "desactive";
    case EtatMod::occupe: return "occupe";
    case EtatMod::erreur: return "erreur";
  }
  return "erreur";
}

std::string en_hexa(std::string_view empreinte) {
  static constexpr char kChiffres[] = "0123456789abcdef";
  std::string sortie;
  for (unsigned char c : empreinte) {
    sortie += kChiffres[c >> 4];
    sortie += kChiffres[c & 15];
  }
  return sortie;
}

EtatMod etat_mod_instance(const fs::path& mods, const ModEmbarque& mod) {
  JarsPont jars = lister_jars_pont(mods);
  if (jars.actifs.empty()) return jars.desactives.empty() ? EtatMod::absent : EtatMod::desactive;
  if (jars.actifs.size() > 1 || jars.actifs[0].filename() != mod.nom_fichier()) return EtatMod::different;
  // Larger than ours, it cannot be ours: never read more than that.
  auto octets = lire_fichier_regulier(jars.actifs[0], mod.octets.size());
  if (!octets) return EtatMod::different;
  return en_hexa(sha256(*octets)) == en_hexa(sha256(mod.octets)) ? EtatMod::a_jour : EtatMod::different;
}

const AppelsFichiers& appels_systeme() {
  static const AppelsFichiers appels{[](int fd) { return ::fsync(fd); },
                                     [](const char* de, const char* vers) { return ::rename(de, vers); }};
  return appels;
}

EtatMod installer_mod(const fs::path& mods, const ModEmbarque& mod, bool seulement_si_present,
                      const AppelsFichiers& appels) {
  EtatMod etat = etat_mod_instance(mods, mod);
  supprimer_partiels(mods);
  if (etat == EtatMod::a_jour || etat == EtatMod::desactive) return etat;
  if (etat == EtatMod::absent && seulement_si_present) return EtatMod::absent;
  if (mod.octets.empty()) return EtatMod::erreur;  // a build without the mod carries nothing to write

  std::error_code ec;
  if (!fs::is_directory(mods, ec)) {
    fs::create_directories(mods, ec);
    if (ec) return EtatMod::erreur;
  }
  std::vector<fs::path> actifs = lister_jars_pont(mods).actifs;
  fs::path cible = mods / mod.nom_fichier();
  fs::path partiel = mods / (mod.nom_fichier() + ".partiel");
  if (!ecrire_partiel(partiel, mod.octets, appels) || appels.renommer(partiel.c_str(), cible.c_str()) != 0) {
    ::unlink(partiel.c_str());
    return EtatMod::erreur;
  }
  synchroniser_dossier(mods, appels);
  bool cible_remplacee = std::any_of(actifs.begin(), actifs.end(),
                                     [&](const fs::path& a) { return a.filename() == cible.filename(); });
  for (const auto& actif : actifs) {
    if (actif.filename() == cible.filename()) continue;
    if (!supprimer(actif)) {
      // An old file is held: leave the folder with the mod it had rather than two at once.
      if (!cible_remplacee) supprimer(cible);
      return EtatMod::occupe;
    }
  }
  return actifs.empty() ? EtatMod::installe : EtatMod::mis_a_jour;
}

EtatMod retirer_mod(const fs::path& mods) {
  supprimer_partiels(mods);
  JarsPont jars = lister_jars_pont(mods);
  if (jars.actifs.empty() && jars.desactives.empty()) return EtatMod::absent;
  for (const auto* liste : {&jars.actifs, &jars.desactives}) {
    for (const auto& f : *liste) {
      if (!supprimer(f)) return EtatMod::occupe;
    }
  }
  return EtatMod::retire;
}

Json version_installee(const fs::path& mods) {
  JarsPont jars = lister_jars_pont(mods);
  const fs::path* premier = !jars.actifs.empty() ? &jars.actifs[0]
                            : !jars.desactives.empty() ? &jars.desactives[0]
                                                       : nullptr;
  if (!premier) return nullptr;
  const std::string nom = texte_chemin(premier->filename());
  for (std::string_view fin : {".jar", ".jar.disabled"}) {
    if (auto version = version_entre(nom, fin)) return std::string(*version);
  }
  return "";
}

void reparer_dossier_mods(const fs::path& mods) {
  std::lock_guard<std::mutex> garde(une_a_la_fois());
  reparer_sans_verrou(mods);
}

void reparer_instances(const std::vector<fs::path>& racines) {
  std::lock_guard<std::mutex> garde(une_a_la_fois());
  for (const auto& i : scanner_instances(racines)) reparer_sans_verrou(i.mods);
}

Json parcourir_instances(GesteMod geste, const std::vector<fs::path>& racines, const ModEmbarque& mod,
                         const AppelsFichiers& appels) {
  std::lock_guard<std::mutex> garde(une_a_la_fois());
  auto instances = selectionner_instances(scanner_instances(racines), geste != GesteMod::installer);
  Json liste = Json::array();
  for (const auto& i : instances) {
    EtatMod etat = EtatMod::absent;
    switch (geste) {
      case GesteMod::etat: etat = etat_mod_instance(i.mods, mod); break;
      case GesteMod::installer: etat = installer_mod(i.mods, mod, false, appels); break;
      case GesteMod::mettre_a_jour: etat = installer_mod(i.mods, mod, true, appels); break;
      case GesteMod::retirer: etat = retirer_mod(i.mods); break;
    }
    liste.push_back(Json{{"action", texte_etat_mod(etat)},
                         {"forge", i.forge},
                         {"instance", i.nom},
                         {"mods", texte_chemin(i.mods)},
                         {"pixelmon", i.pixelmon ? Json(*i.pixelmon) : Json(nullptr)},
                         {"versionInstallee", version_installee(i.mods)}});
  }
  return Json{{"instances", liste}, {"prism", !racines.empty()}, {"version", mod.version}};
}

}  // namespace hd
