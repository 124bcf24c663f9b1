#include "minecraft_installation/installation_mod.hpp"

#include <fstream>
#include <sstream>

#include "lib/empreinte.hpp"
#include "minecraft_installation/lanceurs.hpp"

namespace hd {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> lire_fichier(const fs::path& chemin) {
  std::ifstream entree(chemin, std::ios::binary);
  if (!entree) return std::nullopt;
  std::ostringstream tampon;
  tampon << entree.rdbuf();
  if (entree.bad()) return std::nullopt;
  return tampon.str();
}

bool supprimer(const fs::path& p) {
  std::error_code ec;
  return fs::remove(p, ec) && !ec;
}

bool ecrire(const fs::path& chemin, std::string_view octets) {
  std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
  sortie.write(octets.data(), std::streamsize(octets.size()));
  sortie.close();
  return !sortie.fail();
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
  auto octets = lire_fichier(jars.actifs[0]);
  if (!octets) return EtatMod::different;
  return en_hexa(sha256(*octets)) == en_hexa(sha256(mod.octets)) ? EtatMod::a_jour : EtatMod::different;
}

EtatMod installer_mod(const fs::path& mods, const ModEmbarque& mod, bool seulement_si_present) {
  EtatMod etat = etat_mod_instance(mods, mod);
  if (etat == EtatMod::a_jour || etat == EtatMod::desactive) return etat;
  if (etat == EtatMod::absent && seulement_si_present) return EtatMod::absent;
  if (mod.octets.empty()) return EtatMod::erreur;  // a build without the mod carries nothing to write

  std::error_code ec;
  if (!fs::is_directory(mods, ec)) {
    fs::create_directories(mods, ec);
    if (ec) return EtatMod::erreur;
  }
  std::vector<fs::path> actifs = lister_jars_pont(mods).actifs;
  fs::path partiel = mods / (mod.nom_fichier() + ".partiel");
  if (!ecrire(partiel, mod.octets)) {
    supprimer(partiel);
    return EtatMod::erreur;
  }
  for (const auto& actif : actifs) {
    if (!supprimer(actif)) {
      supprimer(partiel);
      return EtatMod::occupe;
    }
  }
  fs::rename(partiel, mods / mod.nom_fichier(), ec);
  if (ec) {
    supprimer(partiel);
    return EtatMod::erreur;
  }
  return actifs.empty() ? EtatMod::installe : EtatMod::mis_a_jour;
}

EtatMod retirer_mod(const fs::path& mods) {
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
  std::string nom = texte_chemin(premier->filename());
  const std::string prefixe = "hatcherydenbridge-";
  for (std::string_view fin : {".jar", ".jar.disabled"}) {
    if (nom.starts_with(prefixe) && nom.ends_with(fin) && nom.size() >= prefixe.size() + fin.size()) {
      return nom.substr(prefixe.size(), nom.size() - prefixe.size() - fin.size());
    }
  }
  return "";
}

Json parcourir_instances(GesteMod geste, const std::vector<fs::path>& racines, const ModEmbarque& mod) {
  auto instances = selectionner_instances(scanner_instances(racines), geste != GesteMod::installer);
  Json liste = Json::array();
  for (const auto& i : instances) {
    EtatMod etat = EtatMod::absent;
    switch (geste) {
      case GesteMod::etat: etat = etat_mod_instance(i.mods, mod); break;
      case GesteMod::installer: etat = installer_mod(i.mods, mod, false); break;
      case GesteMod::mettre_a_jour: etat = installer_mod(i.mods, mod, true); break;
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
