/*
 * Turns launcher folders on disk into a filtered list of Minecraft instances. The usual chain is
 * racines_lanceurs for the roots, scanner_instances to read each entry of their instance folders,
 * then selectionner_instances to keep those an action applies to. Nothing is cached: each call
 * reads the disk again, and selecting with avec_les_autres lists mods folders once more. Files or
 * folders that can't be read count as absent, so one broken instance doesn't stop the scan.
 */
#include "minecraft_installation/lanceurs.hpp"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "outils/dossiers.hpp"
#include "outils/utf8.hpp"
#include "outils/lecture_json.hpp"

namespace hd {
namespace fs = std::filesystem;

namespace {

// A launcher's files are small; a FIFO or a huge file planted in their place is skipped.
std::optional<std::string> lire_fichier(const fs::path& chemin) { return lire_fichier_regulier(chemin, 4 << 20); }

// The result is a view into the caller's text, so it lives no longer than that text; a line of
// blanks gives an empty view.
std::string_view rogner(std::string_view s) {
  auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && blanc(s.front())) s.remove_prefix(1);
  while (!s.empty() && blanc(s.back())) s.remove_suffix(1);
  return s;
}

bool est_dossier(const fs::path& p) {
  // The error_code overload keeps a missing or forbidden path from throwing; it just gives false.
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Entries of a folder in the system's order; an unreadable folder gives none.
std::vector<fs::directory_entry> lister(const fs::path& dossier) {
  std::vector<fs::directory_entry> entrees;
  std::error_code ec;
  fs::directory_iterator it(dossier, ec), fin;
  // A failed increment sets ec and ends the loop, and the entries already read are kept.
  for (; !ec && it != fin; it.increment(ec)) entrees.push_back(*it);
  return entrees;
}

// The first cfg file with a non-empty InstanceDir decides; a missing file, a missing key or an
// empty value moves on to the next one, then to "instances" under the root.
fs::path dossier_instances(const fs::path& racine) {
  for (const char* cfg : {"prismlauncher.cfg", "polymc.cfg"}) {
    auto texte = lire_fichier(racine / cfg);
    if (!texte) continue;
    auto valeur = lire_cle_cfg(*texte, "InstanceDir");
    if (!valeur || valeur->empty()) continue;
    fs::path p(*valeur);
    // A relative InstanceDir is taken from the launcher's root, not from our working directory:
    // "jeux" under /a/PrismLauncher gives /a/PrismLauncher/jeux.
    return p.is_absolute() ? p : racine / p;
  }
  return racine / "instances";
}

bool marque_pixelmonworld(std::string_view texte) {
  return minuscules(texte).find("pixelmonworld") != std::string::npos;
}

// Only mmc-pack.json can rule an entry out. What follows the version test is optional detail:
// without instance.cfg the folder's name serves, and without servers.dat or a mods folder the
// fields keep their defaults.
std::optional<InstanceMinecraft> lire_instance(const fs::path& entree) {
  auto pack = lire_fichier(entree / "mmc-pack.json");
  if (!pack) return std::nullopt;
  auto json = lire_json_ou_rien(*pack);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto composants = json.find("components");
  if (composants == json.end() || !composants->is_array()) return std::nullopt;
  std::optional<std::string> minecraft, forge;
  for (const auto& c : *composants) {
    if (!c.is_object()) continue;
    auto uid = c.find("uid");
    if (uid == c.end() || !uid->is_string()) continue;
    auto v = c.find("version");
    // A component without a text version gives an empty string, which fails the version test below
    // just as a missing component does. If a uid is repeated, the last one wins.
    std::string version = v != c.end() && v->is_string() ? v->get<std::string>() : std::string();
    if (*uid == "net.minecraft") minecraft = version;
    if (*uid == "net.minecraftforge") forge = version;
  }
  // Minecraft must match exactly, while any Forge version starting with "36." passes: "36.2.39" is
  // kept, "36" and "37.0.1" are not.
  if (!minecraft || !forge || *minecraft != "1.16.5" || forge->size() < 3 || !forge->starts_with("36.")) {
    return std::nullopt;
  }

  InstanceMinecraft instance;
  instance.forge = *forge;
  std::optional<std::string> nom;
  if (auto cfg = lire_fichier(entree / "instance.cfg")) nom = lire_cle_cfg(*cfg, "name");
  instance.nom = nom ? *nom : texte_chemin(entree.filename());

  // ".minecraft" is used only when it exists and "minecraft" doesn't; with both or neither, the
  // path is "minecraft".
  fs::path jeu = est_dossier(entree / ".minecraft") && !est_dossier(entree / "minecraft") ? entree / ".minecraft"
                                                                                          : entree / "minecraft";
  instance.mods = jeu / "mods";

  // Keeping only ASCII letters and digits lets spacing and punctuation vary: "Pixelmon World !"
  // becomes "PixelmonWorld", which matches once in lower case.
  std::string alnum;
  for (char c : instance.nom) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) alnum += c;
  }
  instance.pixelmonworld = marque_pixelmonworld(alnum);
  if (!instance.pixelmonworld) {
    // The server list is searched as raw bytes, without parsing its format, and only when the name
    // didn't already match.
    if (auto serveurs = lire_fichier(jeu / "servers.dat")) instance.pixelmonworld = marque_pixelmonworld(*serveurs);
  }

  for (const auto& e : lister(instance.mods)) {
    std::string nom_fichier = e.path().filename().string();
    std::string bas = minuscules(nom_fichier);
    // The bridge's own jar is excluded so that a bridge file with "pixelmon" in its name doesn't
    // pass for Pixelmon itself.
    if (bas.find("pixelmon") != std::string::npos && bas.ends_with(".jar") && !nom_jar_pont(nom_fichier)) {
      instance.pixelmon = texte_chemin(e.path().filename());
      break;
    }
  }
  return instance;
}

// Partial files don't count: a folder holding only a ".jar.partiel" has no bridge here.
bool jar_pont_present(const fs::path& mods) {
  auto jars = lister_jars_pont(mods);
  return !jars.actifs.empty() || !jars.desactives.empty();
}

}  // namespace

std::string texte_chemin(const fs::path& chemin) { return utf8_avec_remplacement(chemin.native()); }

std::optional<fs::path> dossier_env(const char* nom) {
  const char* valeur = std::getenv(nom);
  if (!valeur || !*valeur) return std::nullopt;
  fs::path p(valeur);
  // A relative value would depend on the working directory, so it is treated like an unset
  // variable.
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::vector<fs::path> racines_lanceurs() {
  auto home = dossier_env("HOME");
  auto absolu = [](std::optional<fs::path> p) { return p && p->is_absolute() ? p : std::nullopt; };
  auto appdata = absolu(dossier_donnees_itinerantes());
  auto local = absolu(dossier_donnees_locales());

  std::vector<fs::path> candidats;
  if (appdata) {
    candidats.push_back(*appdata / "PrismLauncher");
    candidats.push_back(*appdata / "PolyMC");
  }
  if (local) {
    candidats.push_back(*local / "Programs" / "PrismLauncher");
    candidats.push_back(*local / "PrismLauncher");
    candidats.push_back(*local / "PolyMC");
  }
  if (home) {
    candidats.push_back(*home / ".var/app/org.prismlauncher.PrismLauncher/data/PrismLauncher");
    candidats.push_back(*home / ".var/app/org.polymc.PolyMC/data/PolyMC");
    candidats.push_back(*home / "scoop" / "persist" / "prismlauncher");
  }

  // Comparing canonical paths makes two candidates that reach one folder through a symlink count
  // once. If the path can't be resolved, the candidate is kept as written rather than lost.
  std::vector<fs::path> racines;
  for (const auto& c : candidats) {
    if (!est_dossier(c)) continue;
    std::error_code ec;
    fs::path canonique = fs::canonical(c, ec);
    if (ec) canonique = c;
    if (std::find(racines.begin(), racines.end(), canonique) == racines.end()) racines.push_back(canonique);
  }
  return racines;
}

// The first line whose trimmed key equals cle exactly, case included, gives the value; lines
// without "=" are skipped, section headers among them. Only the first "=" splits, so `name =
// "a=b"` gives a=b. A key with nothing after it gives an empty string, not nullopt.
std::optional<std::string> lire_cle_cfg(std::string_view texte, std::string_view cle) {
  std::size_t debut = 0;
  // The last line may lack a line feed: fin then becomes the text's size and debut goes one past
  // it, which ends the loop.
  while (debut <= texte.size()) {
    auto fin = texte.find('\n', debut);
    if (fin == std::string_view::npos) fin = texte.size();
    std::string_view ligne = texte.substr(debut, fin - debut);
    debut = fin + 1;
    if (ligne.ends_with('\r')) ligne.remove_suffix(1);
    auto egal = ligne.find('=');
    if (egal == std::string_view::npos) continue;
    if (rogner(ligne.substr(0, egal)) != cle) continue;
    std::string_view valeur = rogner(ligne.substr(egal + 1));
    while (!valeur.empty() && valeur.front() == '"') valeur.remove_prefix(1);
    while (!valeur.empty() && valeur.back() == '"') valeur.remove_suffix(1);
    return std::string(valeur);
  }
  return std::nullopt;
}

bool nom_jar_pont(std::string_view nom) {
  std::string bas = minuscules(nom);
  // 17 is the length of the prefix. Only the start of the name is tested, so callers must check
  // the extension themselves.
  return bas.size() >= 17 && bas.starts_with("hatcherydenbridge");
}

JarsPont lister_jars_pont(const fs::path& mods) {
  JarsPont jars;
  for (const auto& e : lister(mods)) {
    std::string nom = e.path().filename().string();
    if (!nom_jar_pont(nom)) continue;
    std::string bas = minuscules(nom);
    // A name can match only one of these endings, since ".jar.disabled" doesn't end in ".jar".
    // Bridge files with another ending, such as ".jar.bak", are left out.
    if (bas.ends_with(".jar")) {
      jars.actifs.push_back(e.path());
    } else if (bas.ends_with(".jar.disabled")) {
      jars.desactives.push_back(e.path());
    } else if (bas.ends_with(".jar.partiel")) {
      jars.partiels.push_back(e.path());
    }
  }
  return jars;
}

std::vector<InstanceMinecraft> scanner_instances(const std::vector<fs::path>& racines) {
  std::vector<InstanceMinecraft> instances;
  for (const auto& racine : racines) {
    for (const auto& entree : lister(dossier_instances(racine))) {
      if (auto instance = lire_instance(entree.path())) instances.push_back(std::move(*instance));
    }
  }
  return instances;
}

std::vector<InstanceMinecraft> selectionner_instances(const std::vector<InstanceMinecraft>& instances,
                                                      bool avec_les_autres) {
  std::vector<InstanceMinecraft> choisies;
  for (const auto& i : instances) {
    if (i.pixelmonworld) choisies.push_back(i);
  }
  bool une_avec_pixelmon = std::any_of(choisies.begin(), choisies.end(), [](const auto& i) { return i.pixelmon; });
  // This must come before the pass below, which compares against what is left. Say A and B are
  // both PixelmonWorld, only A has Pixelmon, and B holds a bridge jar: the result is A alone, or A
  // then B with avec_les_autres.
  if (une_avec_pixelmon) std::erase_if(choisies, [](const auto& i) { return !i.pixelmon; });
  if (avec_les_autres) {
    for (const auto& i : instances) {
      bool deja = std::any_of(choisies.begin(), choisies.end(), [&](const auto& c) { return c.mods == i.mods; });
      if (!deja && jar_pont_present(i.mods)) choisies.push_back(i);
    }
  }
  return choisies;
}

}  // namespace hd
